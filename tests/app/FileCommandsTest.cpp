// The file commands of the main window: Open, Close File, Delete, the file history, Change
// Directory, the configuration sheet, and the settings the window reads and writes.
#include "FrameFixture.h"

#include "app/settings/ProfileFormat.h"
#include "app/settings/WindowPlacement.h"
#include "app/files/ChangeDirDlg.h"
#include "app/config/ConfigSheet.h"
#include "app/files/HistoryDlg.h"
#include "app/status/StatWnd.h"
#include "app/status/StsMtr.h"
#include "app/settings/LogFont.h"
#include "app/optionsbar/OptionsBar.h"
#include "guisupport/ModalAnswer.h"
#include "platform/Paths.h"
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/ListWnd.h"
#include "results/SearchPane.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The window's paths are file-system bytes, while the tests build theirs as QString; this
// conversion makes the two comparable.
std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QStringList DirPaneLines(app::CMainFrame& frame)
{
    auto* pane = frame.GetDirPane();
    QStringList lines;
    for (int i = 0; pane && i < pane->GetCount(); ++i)
        lines << QFile::decodeName(QByteArray::fromStdString(pane->GetText(i)));
    return lines;
}

// Types the path into the dialog's name field and confirms it, as a user would; selectFile
// alone is not taken before the dialog has read the folder.
void ChooseInFileDialog(QFileDialog* dialog, const QString& path)
{
    // This is the object name of the name field in Qt's own file dialog; a native dialog has no
    // such child.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    // QFileDialog makes accept protected, while it is public in QDialog. The function is virtual,
    // so the call through the base class still runs the file dialog's version with its checks of
    // the typed name.
    static_cast<QDialog*>(dialog)->accept();
}

// Every test starts from an empty store and leaves none behind.
void RemoveStore()
{
    // When there is no store, remove just returns false, which is ignored.
    QFile::remove(app::SettingsStore().FilePath());
}

class FileCommandsTest : public FrameTest {
protected:
    void SetUp() override
    {
        // Comes before the base SetUp, so that what an earlier run saved is gone before the
        // fixture does its work.
        RemoveStore();
        FrameTest::SetUp();
    }
    void TearDown() override
    {
        // The window is destroyed before the directory changes back and the store is removed, so
        // nothing it does on its way out can leave a store behind. The process must also be out of
        // the temporary folder before dir deletes it.
        frame.reset();
        platform::ChangeDirectory(m_started);
        RemoveStore();
    }

    // Makes the file or replaces its contents, and returns its full path. A subfolder in the name
    // must exist already. The QFile closes at the end of the function, so the bytes are on disk
    // when the caller opens the path.
    QString Write(const QString& name, const QByteArray& bytes = "text\n")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // ASSERT needs a function that returns void, so EXPECT is used here.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A file made in the test's folder, by its full path as bytes.
    std::string File(const QString& name) { return Bytes(Write(name)); }

    // Open with the file dialog answered by choosing the path.
    void OpenThroughDialog(const QString& path)
    {
        // The answer must be arranged before the command runs: Execute does not return while the
        // modal dialog is open, so nothing placed after it could answer.
        guisupport::AnswerNextModal([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Select a File");
            ChooseInFileDialog(dialog, path);
        });
        ASSERT_TRUE(frame->Router().Execute(ui::id::kFileOpen));
    }

    bool Enabled(int command) { return frame->Router().QueryState(command).enabled; }

    std::vector<std::string> HistoryPaths() const
    {
        std::vector<std::string> paths;
        for (const app::CHistory& record : frame->GetFileHistory().Records())
            paths.push_back(record.path);
        return paths;
    }

    // Taken when the fixture is built, before a test changes directory; TearDown returns here.
    std::string m_started = platform::CurrentDirectory();
    QTemporaryDir dir;
};

TEST_F(FileCommandsTest, OpenRecordsTheReplacedFileAndMovesTheCurrentPathOnly)
{
    const QString first = Write("first.txt");
    QDir(dir.path()).mkdir("sub");
    const QString second = Write("sub/second.txt");

    OpenThroughDialog(first);
    EXPECT_EQ(frame->GetLastFile(), Bytes(first));
    // A file is recorded when another replaces it. Nothing was open before the first file, so the
    // history is still empty and Previous File is disabled.
    EXPECT_TRUE(HistoryPaths().empty());
    EXPECT_FALSE(Enabled(ui::id::kPreviousFile));

    OpenThroughDialog(second);
    EXPECT_EQ(frame->GetLastFile(), Bytes(second));
    EXPECT_EQ(HistoryPaths(), std::vector<std::string>{Bytes(first)});
    EXPECT_EQ(frame->GetCurrentPath(), Bytes(dir.filePath("sub/")));
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kPaths)->currentText(), dir.filePath("sub/"));
    EXPECT_EQ(platform::CurrentDirectory(), m_started) << "the process's directory stays";

    // Previous File takes the record out of the history and opens it. The second file is not
    // recorded in exchange, which leaves the history empty.
    ASSERT_TRUE(frame->Router().Execute(ui::id::kPreviousFile));
    EXPECT_EQ(frame->GetLastFile(), Bytes(first));
    EXPECT_TRUE(HistoryPaths().empty()) << "the file left is not recorded";
}

// The folder goes into "Paths:" as one quoted item, so that the field still names it.
TEST_F(FileCommandsTest, OpenInAFolderWithACommaQuotesItInThePaths)
{
    QDir(dir.path()).mkdir("comma,dir");
    const QString file = Write("comma,dir/a.txt");
    OpenThroughDialog(file);
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kPaths)->currentText(),
        '"' + dir.filePath("comma,dir/") + '"');
}

TEST_F(FileCommandsTest, ACancelledOpenChangesNothing)
{
    guisupport::AnswerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kFileOpen));
    EXPECT_TRUE(frame->GetLastFile().empty());
}

TEST_F(FileCommandsTest, SeventyOpeningsKeepTheSixtyThreeNewest)
{
    for (int i = 0; i < 70; ++i)
        frame->Open({File(QStringLiteral("f%1").arg(i))}, session::OpenFlag::PushHistory);
    ASSERT_EQ(frame->GetFileHistory().Size(), 63u);
    EXPECT_EQ(frame->GetFileHistory()[0].path, Bytes(dir.filePath("f6")));
    EXPECT_EQ(frame->GetFileHistory()[62].path, Bytes(dir.filePath("f68")));
}

TEST_F(FileCommandsTest, OpeningTheSameFileAgainRecordsItAgainAndCloseIsNotRecorded)
{
    const std::string a = File("a");
    frame->Open({a}, session::OpenFlag::PushHistory);
    frame->Open({a}, session::OpenFlag::PushHistory);
    EXPECT_EQ(HistoryPaths(), std::vector<std::string>{a});
    ASSERT_TRUE(frame->Router().Execute(ui::id::kCloseFile));
    EXPECT_TRUE(frame->GetLastFile().empty());
    EXPECT_EQ(HistoryPaths(), std::vector<std::string>{a});
    EXPECT_FALSE(Enabled(ui::id::kCloseFile));
    EXPECT_FALSE(Enabled(ui::id::kSaveAs));
    EXPECT_FALSE(Enabled(ui::id::kDeleteFile));
}

TEST_F(FileCommandsTest, HistoryListReopensTheChosenRecordAndKeepsIt)
{
    const std::string one = File("one");
    const std::string two = File("two");
    frame->Open({one}, session::OpenFlag::PushHistory);
    frame->Open({two}, session::OpenFlag::PushHistory);
    frame->Open({File("three")}, session::OpenFlag::PushHistory);
    guisupport::AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<app::CHistoryDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->List()->currentRow(), 1);
        dialog->List()->setCurrentRow(0);
        dialog->accept();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kHistoryList));
    EXPECT_EQ(frame->GetLastFile(), one);
    EXPECT_EQ(HistoryPaths(), (std::vector<std::string>{one, two}));
}

// The directory pane follows its folder while it shows it, keeping the selected file.
TEST_F(FileCommandsTest, TheDirectoryPaneShowsFilesMadeAndRemovedInItsFolder)
{
    OpenThroughDialog(Write("b.txt"));
    ASSERT_EQ(DirPaneLines(*frame), QStringList{"b.txt"});
    frame->GetDirPane()->SetCurSel(0);
    Write("a.txt");
    Write("c.txt");
    ASSERT_TRUE(guisupport::WaitFor(
        [this] { return DirPaneLines(*frame) == QStringList{"a.txt", "b.txt", "c.txt"}; }, 5000));
    EXPECT_EQ(frame->GetDirPane()->GetText(frame->GetDirPane()->GetCurSel()), "b.txt");
    ASSERT_TRUE(QFile::remove(dir.filePath("a.txt")));
    EXPECT_TRUE(guisupport::WaitFor(
        [this] { return DirPaneLines(*frame) == QStringList{"b.txt", "c.txt"}; }, 5000));
}

TEST_F(FileCommandsTest, DeleteAsksAndDeletesOnlyOnYes)
{
    const QString path = Write("doomed.txt");
    OpenThroughDialog(path);
    ASSERT_TRUE(Enabled(ui::id::kDeleteFile));
    ASSERT_EQ(DirPaneLines(*frame), QStringList{"doomed.txt"});

    QString asked;
    // Arranges the answer to one message box, so it is called again before each Delete. The text
    // goes out through asked, because the box is gone by the time Execute returns.
    const auto answer = [&asked](QMessageBox::StandardButton button) {
        guisupport::AnswerNextModal([&asked, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            asked = box->windowTitle() + "|" + box->text();
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << "No is the default";
            box->button(button)->click();
        });
    };
    answer(QMessageBox::No);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kDeleteFile));
    EXPECT_EQ(asked, "Delete File|Are you sure you want to delete " + path + "?");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(frame->GetLastFile(), Bytes(path));

    answer(QMessageBox::Yes);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kDeleteFile));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(frame->GetLastFile().empty());
    // The directory pane is read again after the deletion; doomed.txt was its single entry.
    EXPECT_TRUE(DirPaneLines(*frame).isEmpty());
    EXPECT_EQ(frame->windowTitle(), "View - Trawlix");
    // The idle update is run by hand, so that the position text read next reflects the closed
    // file.
    frame->UpdateIdleState();
    EXPECT_EQ(frame->GetPositionText(), QString());
}

// A name with a line break shows in one line in the caption and the position cell.
TEST_F(FileCommandsTest, ANameWithALineBreakShowsInOneLine)
{
    const std::string path = File(QStringLiteral("two\nlines.txt"));
    ASSERT_TRUE(frame->Open({path}));
    frame->UpdateIdleState();
    for (const QString& shown : {frame->windowTitle(), frame->GetPositionText()}) {
        SCOPED_TRACE(shown.toStdString());
        EXPECT_FALSE(shown.contains(u'\n'));
        EXPECT_TRUE(shown.contains(QStringLiteral("two\\nlines.txt")));
    }
}

// The command line may name a file relative to where the program started; the open file stays
// that file when the current directory moves on, and Delete removes it, not a namesake.
TEST_F(FileCommandsTest, AFileOpenedByARelativePathStaysThatFileWhenTheDirectoryMoves)
{
    QDir(dir.path()).mkpath("inner");
    const QString shown = Write("same.txt");
    const QString namesake = Write("inner/same.txt");
    ASSERT_TRUE(platform::ChangeDirectory(Bytes(dir.path())));
    frame->Open({"same.txt"});
    EXPECT_EQ(frame->GetLastFile(), platform::CurrentDirectory() + "/same.txt");
    ASSERT_TRUE(platform::ChangeDirectory("inner"));

    guisupport::AnswerNextModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kDeleteFile));
    EXPECT_FALSE(QFile::exists(shown));
    EXPECT_TRUE(QFile::exists(namesake));
}

TEST_F(FileCommandsTest, TheMarkerBesideTheProgramDisablesDelete)
{
    frame->Open({Bytes(Write("kept.txt"))}, session::OpenFlag::PushHistory);
    Write("nokill", "");
    frame->Store().SetProgramDirectory(Bytes(dir.path()));
    ASSERT_TRUE(Enabled(ui::id::kDeleteFile)) << "the marker is looked at when settings load";
    frame->ResetSearchData();
    EXPECT_FALSE(frame->IsDeleteAllowed());
    EXPECT_FALSE(Enabled(ui::id::kDeleteFile));
    EXPECT_FALSE(frame->Router().Execute(ui::id::kDeleteFile));
    EXPECT_TRUE(QFile::exists(dir.filePath("kept.txt")));
}

// Change Directory opens at the directory shown above the directory pane, not wherever the
// process happens to be.
TEST_F(FileCommandsTest, ChangeDirectoryOpensAtTheShownDirectory)
{
    QDir(dir.path()).mkpath("shown");
    OpenThroughDialog(Write("shown/a.txt"));
    // Makes sure that the shown directory and the process's differ; if they were the same, the
    // check below would prove nothing.
    ASSERT_NE(platform::CurrentDirectory(), Bytes(dir.filePath("shown")));
    QString opened;
    guisupport::AnswerNextModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<app::CChangeDirDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Read while the dialog is open: by then the process has been moved to the shown
        // directory.
        opened = QString::fromStdString(platform::CurrentDirectory());
        dialog->reject();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kChangeDirectory));
    // The canonical form resolves links in the temporary folder's path, so that both sides are
    // spelled alike.
    EXPECT_EQ(opened, QDir(dir.filePath("shown")).canonicalPath());
}

// Set Font opens on the font the view shows, with its face, weight and style.
TEST_F(FileCommandsTest, SetFontOpensOnTheCurrentFont)
{
    QFont dialogFont;
    guisupport::AnswerNextModal([&dialogFont](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialogFont = dialog->currentFont();
        dialog->reject();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kSetFont));
    // QFontInfo describes the font really used, which may be a substitute when the wanted face is
    // not installed. Comparing with the wanted face itself could fail on such a machine.
    const QFontInfo drawn(app::ToQFont(frame->GetLogFont()));
    EXPECT_EQ(dialogFont.family(), drawn.family());
    EXPECT_EQ(QFontInfo(dialogFont).styleName(), drawn.styleName());
    EXPECT_EQ(QFontInfo(dialogFont).bold(), drawn.bold());
    EXPECT_TRUE(drawn.bold()) << "the default font is bold";
}

// Cancel after moving into a subfolder changes nothing: the shown directory, Paths and the
// process's directory stay as they were.
TEST_F(FileCommandsTest, ChangeDirectoryCancelledInASubfolderChangesNothing)
{
    QDir(dir.path()).mkpath("inner");
    OpenThroughDialog(Write("here.txt")); // the dialog opens at the shown directory
    const std::string shown = frame->GetCurrentPath();
    const QString paths = frame->GetOptionsBar()->Combo(ui::id::kPaths)->currentText();
    const std::string process = platform::CurrentDirectory();
    ASSERT_NE(process + "/", shown);
    guisupport::AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<app::CChangeDirDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        QListWidget* list = dialog->Directories();
        const auto found = list->findItems("[inner]", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        emit list->itemDoubleClicked(found[0]);
        dialog->reject();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kChangeDirectory));
    EXPECT_EQ(frame->GetCurrentPath(), shown);
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kPaths)->currentText(), paths);
    EXPECT_EQ(platform::CurrentDirectory(), process);
}

TEST_F(FileCommandsTest, ChangeDirectoryAtTheRoot)
{
    guisupport::AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<app::CChangeDirDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        const int root = dialog->Drives()->findText("[-/-]");
        ASSERT_GE(root, 0);
        dialog->Drives()->setCurrentIndex(root);
        // Changing the index from code does not emit activated, which Qt sends for a user's
        // choice, so it is emitted here by hand.
        emit dialog->Drives()->activated(root);
        // The root has no parent, so the entry for going up must be missing from the list.
        EXPECT_TRUE(dialog->Directories()->findItems("[..]", Qt::MatchExactly).isEmpty());
        dialog->accept();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kChangeDirectory));
    // The root's own slash also serves as the closing one; the path must not become "//".
    EXPECT_EQ(frame->GetCurrentPath(), "/");
}

TEST_F(FileCommandsTest, ConfigureHandsOverOnlyOnOk)
{
    const auto setTabSize = [](const char* text, bool ok) {
        guisupport::AnswerNextModal([text, ok](QWidget* modal) {
            auto* sheet = qobject_cast<app::ConfigSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            sheet->Field("TabSize")->setText(text);
            sheet->Box("Autoload")->setChecked(true);
            ok ? sheet->accept() : sheet->reject();
        });
    };
    setTabSize("9", false);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kConfigure));
    EXPECT_FALSE(frame->GetFileView()->GetLineNumbers()) << "nothing handed to the view yet";
    frame->SaveSettings();
    QSettings stored(frame->Store().FilePath(), app::ProfileFormat::Format());
    EXPECT_EQ(stored.value("Settings/TabSize").toInt(), 2);
    EXPECT_EQ(stored.value("Settings/Autoload").toInt(), 0);

    setTabSize("9", true);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kConfigure));
    frame->SaveSettings();
    stored.sync();
    EXPECT_EQ(stored.value("Settings/TabSize").toInt(), 9);
    EXPECT_EQ(stored.value("Settings/Autoload").toInt(), 1);
    EXPECT_TRUE(frame->GetFileView()->GetLineNumbers()) << "the stored 2 handed to the view";
}

TEST_F(FileCommandsTest, FirstRunShowsTheDefaultsInTheOptionsBar)
{
    app::OptionsBar* bar = frame->GetOptionsBar();
    EXPECT_EQ(bar->Combo(ui::id::kPaths)->count(), 0);
    EXPECT_EQ(bar->Combo(ui::id::kSearchText)->count(), 0);
    EXPECT_EQ(bar->Combo(ui::id::kFileSpecs)->currentText(), ".*");
    EXPECT_EQ(Bytes(bar->Combo(ui::id::kPaths)->currentText()), frame->GetCurrentPath());
    EXPECT_TRUE(frame->GetOptionsBar()->CheckBox(ui::id::kDeepSearch)->isChecked());
    EXPECT_FALSE(frame->GetOptionsBar()->CheckBox(ui::id::kCheckCase)->isChecked());
    EXPECT_FALSE(frame->GetOptionsBar()->CheckBox(ui::id::kWholeWords)->isChecked());
    EXPECT_FALSE(bar->isHidden());
    // The desktop's fixed-width font, in which the columns of records line up.
    EXPECT_EQ(frame->GetLogFont().lfFaceName, "");
    const QFontMetrics viewFont(frame->GetFileView()->GetScreenFont());
    EXPECT_EQ(viewFont.horizontalAdvance('i'), viewFont.horizontalAdvance('W'));
    // Three quarters of the screen, centred, and every pane a few lines high.
    const QRect available = frame->screen()->availableGeometry();
    EXPECT_EQ(frame->size(), QSize(available.width() * 3 / 4, available.height() * 3 / 4)
                                 .expandedTo(frame->minimumSizeHint()));
    EXPECT_TRUE(available.contains(frame->geometry()));
    const int line = frame->fontMetrics().height();
    EXPECT_GE(frame->GetMessagePane()->height(), line);
    EXPECT_GE(frame->GetDirPane()->height(), 3 * line);
    EXPECT_GE(frame->GetSearchPane()->height(), 3 * line);
    EXPECT_GE(frame->GetFileView()->height(), 3 * line);
}

// A settings file that holds no window position (empty, damaged, or written by hand) places the
// window as a first run does, and the position written at closing is where it was.
TEST_F(FileCommandsTest, AFileWithoutAWindowPositionPlacesTheWindowAsAFirstRun)
{
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"damaged", "\xff\xfe[Settings\nLeft=\n"},
        {"edges_out_of_range", "[Settings]\nLeft=-2147483648\nTop=0\nRight=400\nBottom=300\n"},
        {"other_settings_only", "[Settings]\nTabSize=4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.reset();
        QFile file(app::SettingsStore().FilePath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        frame = std::make_unique<app::CMainFrame>();
        ASSERT_TRUE(frame->Create());
        const QRect available = frame->screen()->availableGeometry();
        EXPECT_EQ(frame->size(), QSize(available.width() * 3 / 4, available.height() * 3 / 4)
                                     .expandedTo(frame->minimumSizeHint()));
        EXPECT_EQ(frame->geometry().center(), available.center());
        const QRect placed = frame->geometry();
        frame->close();
        app::SettingsRecord record;
        app::SettingsStore().Read(record);
        EXPECT_EQ(app::StoredWindow(record.settings),
                  (app::WindowRect{placed.left(), placed.top(), placed.right() + 1,
                                   placed.bottom() + 1}));
    }
}

TEST_F(FileCommandsTest, TheWindowWritesAndRereadsItsSettings)
{
    app::OptionsBar* bar = frame->GetOptionsBar();
    QComboBox* paths = bar->Combo(ui::id::kPaths);
    for (int i = 1; i <= 25; ++i)
        paths->insertItem(0, QStringLiteral("/p%1").arg(i));
    frame->GetOptionsBar()->CheckBox(ui::id::kCheckCase)->setChecked(true);
    const QRect placed(5, 70, std::max(600, frame->minimumSizeHint().width()), 420);
    frame->setGeometry(placed);
    frame->close();

    QSettings stored(app::SettingsStore().FilePath(), app::ProfileFormat::Format());
    EXPECT_EQ(stored.value("Paths/Count").toInt(), 20);
    EXPECT_EQ(stored.value("Paths/Path1").toString(), "/p25");
    EXPECT_EQ(stored.value("Settings/LineNum").toInt(), 1);
    EXPECT_EQ(stored.value("Settings/LMargin").toString(), "0.000000");

    frame = std::make_unique<app::CMainFrame>();
    ASSERT_TRUE(frame->Create());
    paths = frame->GetOptionsBar()->Combo(ui::id::kPaths);
    ASSERT_EQ(paths->count(), 20);
    EXPECT_EQ(paths->itemText(0), "/p25");
    EXPECT_EQ(Bytes(paths->currentText()), frame->GetCurrentPath());
    EXPECT_TRUE(frame->GetOptionsBar()->CheckBox(ui::id::kCheckCase)->isChecked());
    EXPECT_EQ(frame->geometry(), placed);

    // A stored window off every screen comes back onto one.
    frame->setGeometry(QRect(QPoint(5000, 4000), placed.size()));
    frame->close();
    frame = std::make_unique<app::CMainFrame>();
    ASSERT_TRUE(frame->Create());
    EXPECT_TRUE(frame->screen()->availableGeometry().contains(frame->geometry()));
}

TEST_F(FileCommandsTest, PushComboHistoryIgnoresCaseOnTheStoredList)
{
    QSettings stored(app::SettingsStore().FilePath(), app::ProfileFormat::Format());
    stored.setValue("Searches/Count", 2);
    stored.setValue("Searches/Search1", "Alpha");
    stored.setValue("Searches/Search2", "beta");
    stored.sync();
    frame->ResetSearchData(); // forgets the lists, then reads the store again
    QComboBox* search = frame->GetOptionsBar()->Combo(ui::id::kSearchText);
    EXPECT_EQ(search->count(), 0);

    // The reset left no count in the store, but the two entries are still there, so writing the
    // count alone is enough to bring both back.
    stored.setValue("Searches/Count", 2);
    stored.sync();
    frame = std::make_unique<app::CMainFrame>();
    ASSERT_TRUE(frame->Create());
    search = frame->GetOptionsBar()->Combo(ui::id::kSearchText);
    ASSERT_EQ(search->count(), 2);
    EXPECT_EQ(search->currentText(), "Alpha");
    // "BETA" matches the stored "beta" without regard to case, so the old entry goes, the new
    // spelling moves to the front and the list stays at two.
    search->setEditText("BETA");
    frame->PushComboHistory(ui::id::kSearchText);
    ASSERT_EQ(search->count(), 2);
    EXPECT_EQ(search->itemText(0), "BETA");
    EXPECT_EQ(search->itemText(1), "Alpha");
}

TEST_F(FileCommandsTest, AutoloadReopensTheLastFileAtStartUp)
{
    const QString path = Write("last.txt");
    QSettings stored(app::SettingsStore().FilePath(), app::ProfileFormat::Format());
    stored.setValue("Settings/LastFile", path);
    stored.sync();
    frame = std::make_unique<app::CMainFrame>();
    ASSERT_TRUE(frame->Create());
    EXPECT_TRUE(frame->GetLastFile().empty()) << "Autoload is off";

    stored.setValue("Settings/Autoload", 1);
    stored.sync();
    frame = std::make_unique<app::CMainFrame>();
    ASSERT_TRUE(frame->Create());
    EXPECT_EQ(frame->GetLastFile(), Bytes(path));
    // While the window is open the store does not name the file: had its load brought the
    // program down, the next start would not try it again. Closing with it open names it.
    app::SettingsRecord record;
    app::SettingsStore().Read(record);
    EXPECT_TRUE(record.settings.Bytes("LastFile").empty());
    frame->close();
    app::SettingsStore().Read(record);
    EXPECT_EQ(record.settings.Bytes("LastFile"), Bytes(path));
}

// Answers every modal window that comes up while it lives: file dialogs get the path typed in,
// questions get Yes, and the program's own messages are recorded and closed.
// Chooses the path in the file dialog (replacing a file there without its question), gives
// the answer to every question and notes each question and message.
class ModalScript {
public:
    explicit ModalScript(QString path, QMessageBox::StandardButton answer = QMessageBox::Yes)
        : m_path(std::move(path)), m_answer(answer)
    {
        // The timer also fires inside the event loop that a modal window runs, so the answer
        // arrives while the command is still waiting in Execute. Unlike a single arranged answer,
        // it handles one window after another.
        m_timer.setInterval(10);
        // The lambda holds this. The timer is a member, so the connection ends with the script and
        // cannot call into a destroyed one.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start();
    }
    QStringList messages;
    QStringList questions;

private:
    void Answer()
    {
        // With no modal window this is null, both casts give null as well, and the tick does
        // nothing.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // A Yes button marks a question. Its text is noted before the click, which closes the
            // box; a box without Yes counts as a message and is just closed.
            if (box->button(QMessageBox::Yes) != nullptr) {
                questions.append(box->text());
                box->button(m_answer)->click();
            } else {
                messages.append(box->windowTitle() + "|" + box->text());
                box->close();
            }
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The dialog's own question whether to replace a file would come inside this
            // answer, where this timer cannot answer it.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            ChooseInFileDialog(dialog, m_path);
        }
    }

    QString m_path;
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file removed by another program meanwhile (and, for a user without the rights, a file in
// a folder that may not be changed) cannot be deleted: said with the system's reason, and the
// file stays open.
TEST_F(FileCommandsTest, ADeleteThatFailsSaysWhyAndKeepsTheFileOpen)
{
    const QString gone = Write("gone.txt");
    frame->Open({Bytes(gone)}, session::OpenFlag::PushHistory);
    QFile::remove(gone);
    ModalScript script({});
    ASSERT_TRUE(frame->Router().Execute(ui::id::kDeleteFile));
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0],
        "Trawlix|Cannot delete " + gone + ":\nNo such file or directory");
    EXPECT_EQ(frame->GetLastFile(), Bytes(gone));
    EXPECT_TRUE(Enabled(ui::id::kDeleteFile));

    if (::geteuid() == 0)
        return; // the rights on a folder do not hold back root
    QDir(dir.path()).mkdir("locked");
    const QString locked = Write("locked/kept.txt");
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked"),
        QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    frame->Open({Bytes(locked)}, session::OpenFlag::PushHistory);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kDeleteFile));
    QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner);
    ASSERT_EQ(script.messages.size(), 2);
    EXPECT_EQ(script.messages[1], "Trawlix|Cannot delete " + locked + ":\nPermission denied");
    EXPECT_TRUE(QFile::exists(locked));
    EXPECT_EQ(frame->GetLastFile(), Bytes(locked));
}

// "trawlix 'nonexistent file.txt'" and a file that vanished before a click in a pane opened it:
// said, and nothing opens (the file open before stays).
TEST_F(FileCommandsTest, AFileThatCannotBeOpenedIsReportedAndNothingOpens)
{
    const QString missing = dir.filePath("nonexistent file.txt");
    {
        ModalScript script({});
        EXPECT_FALSE(frame->Open({Bytes(missing)}));
        ASSERT_EQ(script.messages.size(), 1);
        EXPECT_EQ(script.messages[0],
            "Trawlix|Cannot open " + missing + ":\nNo such file or directory");
    }
    EXPECT_TRUE(frame->GetLastFile().empty());
    EXPECT_EQ(frame->windowTitle(), "View - Trawlix");
    frame->UpdateIdleState();
    EXPECT_EQ(frame->GetPositionText(), QString());
    EXPECT_FALSE(Enabled(ui::id::kDeleteFile));

    const QString kept = Write("kept.txt");
    const QString vanishing = Write("vanishing.txt");
    OpenThroughDialog(kept);
    ASSERT_EQ(DirPaneLines(*frame), (QStringList{"kept.txt", "vanishing.txt"}));
    QFile::remove(vanishing);
    ModalScript script({});
    frame->GetDirPane()->GetListBox()->setCurrentRow(1);
    ASSERT_TRUE(guisupport::WaitFor([&] { return !script.messages.isEmpty(); }));
    EXPECT_EQ(script.messages[0],
        "Trawlix|Cannot open " + vanishing + ":\nNo such file or directory");
    EXPECT_EQ(frame->GetLastFile(), Bytes(kept));
    EXPECT_TRUE(HistoryPaths().empty());
}

// A file deeper in its tree than a path can name whole: the search finds it, a click opens and
// shows it; a message naming such a path stays on the screen.
TEST_F(FileCommandsTest, AFileDeeperThanAPathCanNameOpensAndItsMessageFitsTheScreen)
{
    const testsupport::TempDir tree;
    const std::string bottom = tree.MakeDeepTree("level", 1000);
    ASSERT_GT(bottom.size(), std::size_t{PATH_MAX});
    app::OptionsBar* bar = frame->GetOptionsBar();
    bar->Combo(ui::id::kSearchText)->setEditText(QStringLiteral("bottom"));
    bar->Combo(ui::id::kPaths)->setEditText(QString::fromStdString(tree.Path()));
    bar->Combo(ui::id::kFileSpecs)->setEditText(QStringLiteral(".txt"));
    bar->CheckBox(ui::id::kDeepSearch)->setChecked(true);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
    ASSERT_TRUE(guisupport::WaitFor([this] { return frame->Session().Running() == 0; }, 20000));
    ASSERT_EQ(frame->GetSearchPane()->GetFiles(), std::vector<std::string>{bottom});
    {
        ModalScript script({});
        results::SearchPane* pane = frame->GetSearchPane();
        pane->View()->setCurrentIndex(pane->Model()->index(0, 0));
        QCoreApplication::processEvents();
        EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join('\n').left(300).toStdString();
    }
    EXPECT_EQ(frame->GetLastFile(), bottom);
    EXPECT_EQ(frame->GetFileView()->GetLineCount(), 1);

    QSize box;
    guisupport::AnswerNextModal([&box](QWidget* modal) {
        box = modal->frameGeometry().size();
        modal->close();
    });
    EXPECT_FALSE(frame->Open({bottom + ".gone"}));
    const QSize screen = frame->screen()->availableGeometry().size();
    EXPECT_TRUE(box.isValid());
    EXPECT_LE(box.height(), screen.height());
    EXPECT_LE(box.width(), screen.width());
}

// After Print Search List the viewer shows the list as the document "SrchList", a name that
// is never taken for a path: a file of that name in the working directory is never deleted,
// recorded, reopened at start-up or searched.
TEST_F(FileCommandsTest, TheSearchListIsShownAsADocumentAndNeverTakenForAFile)
{
    ASSERT_TRUE(platform::ChangeDirectory(Bytes(dir.path())));
    const QString namesake = Write("SrchList", "keep me\n");
    const std::string open = File("open.txt");
    frame->Open({open}, session::OpenFlag::PushHistory);
    const std::vector<std::string> found{Bytes(dir.filePath("x.txt")), Bytes(dir.filePath("y.txt"))};
    frame->GetSearchPane()->ShowFoundFiles(found);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kPrintSearchList));

    EXPECT_EQ(frame->windowTitle(), "SrchList - Trawlix");
    frame->UpdateIdleState();
    EXPECT_EQ(frame->GetPositionText(), "SrchList[1/2]");
    const std::vector<std::string_view>& shown = frame->GetFileView()->GetVisibleLines();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], found[0]);
    EXPECT_EQ(shown[1], found[1]);

    EXPECT_FALSE(Enabled(ui::id::kDeleteFile));
    {
        ModalScript script({});
        frame->Router().Execute(ui::id::kDeleteFile);
        QTest::qWait(50);
        EXPECT_TRUE(script.messages.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(namesake));

    frame->GetOptionsBar()->Combo(ui::id::kSearchText)->setEditText("keep");
    frame->Router().Execute(ui::id::kThreadedSearch);
    EXPECT_EQ(frame->Session().Started(), 0) << "the list has no folder";

    frame->SaveSettings();
    EXPECT_TRUE(QSettings(app::SettingsStore().FilePath(), app::ProfileFormat::Format())
                    .value("Settings/LastFile").toString().isEmpty());

    frame->Open({File("next.txt")}, session::OpenFlag::PushHistory);
    EXPECT_EQ(HistoryPaths(), std::vector<std::string>{open}) << "the list is not recorded";
}

// A click or an arrow key in a file pane opens the file and leaves the keys with the pane, so
// that Down opens the next one; Open gives them to the view.
TEST_F(FileCommandsTest, TheArrowKeysKeepWalkingAFilePane)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        Write(name);
    OpenThroughDialog(dir.filePath("a.txt"));
    // The offscreen platform leaves no window active once the dialog has gone.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    EXPECT_TRUE(frame->GetFileView()->hasFocus());
    QListWidget* list = frame->GetDirPane()->GetListBox();
    ASSERT_EQ(list->count(), 3);
    // Item views take the mouse on their viewport, and visualItemRect gives positions in it, so
    // the click goes there, at the height of the second row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
        QPoint(10, list->visualItemRect(list->item(1)).center().y()));
    ASSERT_TRUE(guisupport::WaitFor([&] { return frame->GetLastFile() == Bytes(dir.filePath("b.txt")); }));
    EXPECT_TRUE(list->hasFocus());
    // The key goes to whichever widget has the focus, not straight to the list. Had the opened
    // file pulled the focus to the view, Down would go there and c.txt would not open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(guisupport::WaitFor([&] { return frame->GetLastFile() == Bytes(dir.filePath("c.txt")); }));
    EXPECT_TRUE(list->hasFocus());
}

// Save As offers the line ends: as in the file (the default; an unchanged file comes back as
// it was), CR LF or LF after every line.
TEST_F(FileCommandsTest, SaveAsWritesTheLineEndsChosen)
{
    const struct {
        const char* name;
        int choice;
        QByteArray written;
    } cases[] = {
        {"as in the file", 0, "one\ntwo\nthree"},
        {"CR LF", 1, "one\r\ntwo\r\nthree\r\n"},
        {"LF", 2, "one\ntwo\nthree\n"},
    };
    const QString input = Write("in.txt", "one\ntwo\nthree");
    frame->Open({Bytes(input)}, session::OpenFlag::PushHistory);
    ASSERT_TRUE(frame->Router().QueryState(ui::id::kSaveAs).enabled);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.filePath("out.txt");
        QFile::remove(target);
        QString offered;
        guisupport::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* ends = dialog->findChild<QComboBox*>(QStringLiteral("LineEnds"));
            ASSERT_NE(ends, nullptr);
            offered = ends->currentText();
            ends->setCurrentIndex(c.choice);
            ChooseInFileDialog(dialog, target);
        });
        ASSERT_TRUE(frame->Router().Execute(ui::id::kSaveAs));
        EXPECT_EQ(offered, "As in the file (LF)");
        EXPECT_EQ(ReadAll(target), c.written);
    }
    EXPECT_EQ(frame->GetLastFile(), Bytes(input));
    EXPECT_FALSE(frame->IsBusy());
}

// A file shown as binary rows is saved as its bytes: control bytes stay, no line ends come in.
TEST_F(FileCommandsTest, SaveAsOfABinaryFileWritesItsBytes)
{
    QByteArray bytes;
    for (int i = 0; i < 10'240; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    const QString input = Write("data.bin", bytes);
    frame->Open({Bytes(input)}, session::OpenFlag::PushHistory);
    ASSERT_FALSE(frame->GetActiveDocument()->GetTextBuf()->IsText());
    const QString target = dir.filePath("copy.bin");
    ModalScript script(target);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kSaveAs));
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_EQ(ReadAll(target), bytes);
}

// A UTF-16 file shows as its text and Save As writes it back in its byte order behind its mark:
// an unchanged file written with CR LF comes back byte for byte.
TEST_F(FileCommandsTest, SaveAsWritesAUtf16FileBackInItsEncoding)
{
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const std::string bytes = testsupport::Utf16File(u"Größe 日本\r\n\r\nlast\r\n", bigEndian);
        const QString input = Write("wide.txt", QByteArray::fromStdString(bytes));
        frame->Open({Bytes(input)}, session::OpenFlag::PushHistory);
        EXPECT_EQ(frame->GetFileView()->GetLineCount(), 3);
        const QString target = dir.filePath("saved.txt");
        ModalScript script(target);
        ASSERT_TRUE(frame->Router().Execute(ui::id::kSaveAs));
        EXPECT_TRUE(script.messages.isEmpty());
        EXPECT_EQ(ReadAll(target).toStdString(), bytes);
    }
}

// A 0x1A at the start of a line ends the load: the status bar says where, and Save As over
// that file asks first, since what follows the mark would be lost. Another target is written
// without a question, and the next whole load takes the status text away.
TEST_F(FileCommandsTest, ALoadStoppedAtAnEndOfFileMarkIsToldAndWrittenOverOnlyOnYes)
{
    const QByteArray bytes("head\r\n\x1a\r\ntail\r\n");
    const QString marked = Write("marked.txt", bytes);
    frame->Open({Bytes(marked)}, session::OpenFlag::PushHistory);
    const QString stop("Load stopped at line 2, byte 6: end-of-file mark (0x1A)");
    EXPECT_EQ(frame->GetStatusBar()->GetIdleText(), stop);
    const QString question = "Only part of " + marked + " is loaded.\n" + stop
        + ".\n\nWriting over it keeps only the loaded lines; the rest of the file is lost. "
          "Write over it anyway?";

    const QString other = dir.filePath("other.txt");
    {
        ModalScript script(other, QMessageBox::No);
        ASSERT_TRUE(frame->Router().Execute(ui::id::kSaveAs));
        EXPECT_TRUE(script.questions.isEmpty());
        EXPECT_EQ(ReadAll(other), "head\r\n");
    }
    {
        ModalScript script(marked, QMessageBox::No);
        ASSERT_TRUE(frame->Router().Execute(ui::id::kSaveAs));
        EXPECT_EQ(script.questions, QStringList{question});
        EXPECT_EQ(ReadAll(marked), bytes);
    }
    {
        ModalScript script(marked, QMessageBox::Yes);
        ASSERT_TRUE(frame->Router().Execute(ui::id::kSaveAs));
        EXPECT_EQ(script.questions, QStringList{question});
        EXPECT_EQ(ReadAll(marked), "head\r\n");
    }
    EXPECT_FALSE(frame->IsBusy());

    frame->Open({Bytes(other)}, session::OpenFlag::PushHistory);
    EXPECT_EQ(frame->GetStatusBar()->GetIdleText(), "Ready");
}

TEST_F(FileCommandsTest, SaveAsToAFileThatCannotBeWrittenSaysWhy)
{
    const QString input = Write("in.txt", "one\n");
    frame->Open({Bytes(input)}, session::OpenFlag::PushHistory);
    // Nobody may create files in /sys; the system's reason depends on how it is mounted.
    const QString target = QStringLiteral("/sys/trawlix-save-test.txt");
    ModalScript script(target);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kSaveAs));
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(script.messages[0].startsWith("Trawlix|Cannot write " + target + ":\n"));
    EXPECT_GT(script.messages[0].size(), QString("Trawlix|Cannot write " + target + ":\n").size());
    EXPECT_EQ(frame->GetLastFile(), Bytes(input));
    EXPECT_FALSE(frame->IsBusy());
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A file whose name is no UTF-8 (nor is its folder's), found by a search: it opens from the
// search pane, comes back from the history, is remembered by the settings file and deleted, each
// time as the file of that name.
TEST_F(FileCommandsTest, ANameThatIsNoUtf8StaysItsFileThroughTheFileCommands)
{
    const std::string folder = Bytes(dir.path()) + "/caf\xe9";
    ASSERT_TRUE(platform::ChangeDirectory(Bytes(dir.path())));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("caf\u00e9")) && ::mkdir(folder.c_str(), 0700) == 0);
    const std::string file = folder + "/bad\xff\xfename.txt";
    std::ofstream(file) << "a needle here\n";
    app::OptionsBar* bar = frame->GetOptionsBar();
    bar->Combo(ui::id::kSearchText)->setEditText(QStringLiteral("needle"));
    bar->Combo(ui::id::kPaths)->setEditText(dir.path());
    bar->Combo(ui::id::kFileSpecs)->setEditText(QStringLiteral(".txt"));
    bar->CheckBox(ui::id::kDeepSearch)->setChecked(true);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
    ASSERT_TRUE(guisupport::WaitFor([this] { return frame->Session().Running() == 0; }, 20000));
    ASSERT_EQ(frame->GetSearchPane()->GetFiles(), std::vector<std::string>{file});

    results::SearchPane* pane = frame->GetSearchPane();
    pane->View()->setCurrentIndex(pane->Model()->index(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetLastFile(), file);
    EXPECT_EQ(frame->GetFileView()->GetLineCount(), 1);
    frame->Open({File("other.txt")}, session::OpenFlag::PushHistory);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kPreviousFile));
    EXPECT_EQ(frame->GetLastFile(), file);
    frame->SaveSettings();
    frame->LoadSettings();
    EXPECT_EQ(frame->GetSettings().Bytes("LastFile"), file);

    guisupport::AnswerNextModal([](QWidget* modal) {
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(frame->Router().Execute(ui::id::kDeleteFile));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("caf\u00e9"))) << "its namesake stays";
}

// The file dialog shows a name that is no UTF-8 with U+FFFD for its bytes; choosing it writes
// over that file, not over a new one of the name shown.
TEST_F(FileCommandsTest, SaveAsOverANameThatIsNoUtf8WritesThatFile)
{
    const std::string target = Bytes(dir.path()) + "/bad\xff\xfename.txt";
    std::ofstream(target) << "old\n";
    frame->Open({File("in.txt")}, session::OpenFlag::PushHistory);
    const QString shown = QFile::decodeName(QByteArray::fromStdString(target));
    ModalScript script(shown);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kSaveAs));
    EXPECT_TRUE(script.messages.isEmpty());
    std::ifstream written(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "text\n");
    const auto names = std::filesystem::directory_iterator(Bytes(dir.path()));
    EXPECT_EQ(std::distance(begin(names), end(names)), 2) << "no file of the name shown";
}

TEST_F(FileCommandsTest, PreviousFileAndHistoryListReturnToTheLineShownFirst)
{
    QByteArray lines;
    for (int i = 0; i < 500; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    const QString first = Write("long.txt", lines);
    frame->Open({Bytes(first)}, session::OpenFlag::PushHistory);
    frame->GetFileView()->ScrollLines(120);
    const long shown = static_cast<long>(frame->GetFileView()->GetFirstLine());
    ASSERT_GT(shown, 0);
    frame->Open({Bytes(Write("other.txt"))}, session::OpenFlag::PushHistory);
    ASSERT_EQ(frame->GetFileHistory().Size(), 1u);
    EXPECT_EQ(frame->GetFileHistory()[0].line, shown);

    ASSERT_TRUE(frame->Router().Execute(ui::id::kPreviousFile));
    EXPECT_EQ(frame->GetLastFile(), Bytes(first));
    EXPECT_EQ(frame->GetFileView()->GetFirstLine(), shown);
}

TEST_F(FileCommandsTest, ChoosingAFileSpecRefreshesTheDirectoryPaneUnlessTheFieldWasEmpty)
{
    Write("a.txt");
    Write("b.log");
    OpenThroughDialog(dir.filePath("a.txt"));
    QComboBox* specs = frame->GetOptionsBar()->Combo(ui::id::kFileSpecs);
    specs->addItems({"*.txt", "*.log"});
    const auto choose = [specs](int index) {
        QApplication::processEvents(); // the field's text before the choice is taken in
        // Sets the field's text as a choice would; activated, which Qt sends for a user's choice
        // and not for a change from code, is then emitted by hand.
        specs->setCurrentIndex(index);
        emit specs->activated(index);
    };
    choose(1);
    EXPECT_EQ(specs->currentText(), "*.log");
    EXPECT_EQ(DirPaneLines(*frame), QStringList{"b.log"});

    // The field is emptied before the choice. The new spec is taken into the field, but the pane
    // still lists b.log, although "*.txt" would show a.txt.
    specs->setEditText(QString());
    choose(0);
    EXPECT_EQ(specs->currentText(), "*.txt");
    EXPECT_EQ(DirPaneLines(*frame), QStringList{"b.log"}) << "not refreshed";
}

TEST_F(FileCommandsTest, ResetSearchDataEmptiesTheListsAndRereadsTheStore)
{
    app::OptionsBar* bar = frame->GetOptionsBar();
    bar->Combo(ui::id::kSearchText)->addItems({"one", "two"});
    bar->Combo(ui::id::kFileSpecs)->addItems({"*.c"});
    frame->GetOptionsBar()->CheckBox(ui::id::kDeepSearch)->setChecked(false);
    frame->Open({Bytes(Write("open.txt"))}, session::OpenFlag::PushHistory);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kResetSearchData));
    EXPECT_EQ(bar->Combo(ui::id::kSearchText)->count(), 0);
    EXPECT_EQ(bar->Combo(ui::id::kFileSpecs)->count(), 0);
    EXPECT_EQ(bar->Combo(ui::id::kFileSpecs)->currentText(), ".*");
    EXPECT_EQ(Bytes(bar->Combo(ui::id::kPaths)->currentText()), frame->GetCurrentPath());
    EXPECT_TRUE(frame->GetOptionsBar()->CheckBox(ui::id::kDeepSearch)->isChecked());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(frame->GetLastFile(), Bytes(dir.filePath("open.txt"))) << "the open file stays";
}

TEST_F(FileCommandsTest, AutoloadOfAFileThatFailedIsNotTriedAgain)
{
    QSettings stored(app::SettingsStore().FilePath(), app::ProfileFormat::Format());
    stored.setValue("Settings/LastFile", dir.filePath("gone.txt"));
    stored.setValue("Settings/Autoload", 1);
    stored.sync();
    frame = std::make_unique<app::CMainFrame>();
    ModalScript script({}); // the message that the file cannot be opened
    ASSERT_TRUE(frame->Create());
    EXPECT_TRUE(frame->GetLastFile().empty());
    frame->close();
    app::SettingsRecord record;
    app::SettingsStore().Read(record);
    EXPECT_TRUE(record.settings.Bytes("LastFile").empty());
}

} // namespace
