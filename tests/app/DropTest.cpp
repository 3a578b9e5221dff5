// Files and folders dropped on the main window: a file opens in the viewer, a folder goes into
// "Paths:" or becomes the current directory, according to where it is dropped.
#include "FrameFixture.h"

#include "app/optionsbar/DropTarget.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/status/StatWnd.h"
#include "platform/Paths.h"
#include "results/ListWnd.h"
#include "results/SearchPane.h"
#include "ui/CommandIds.h"
#include "viewer/FileView.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <fstream>
#include <sys/stat.h>

namespace {

// The program keeps paths as bytes, Qt as Unicode text; encodeName is the conversion Qt itself
// uses for file names.
std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

TEST(PathListWithFirst, PutsTheFolderFirstAndOnlyOnce)
{
    struct Case {
        const char* name;
        const char* list;
        const char* folder;
        const char* expected;
    };
    // Semicolon, comma and bar all separate items on the way in, while the result is joined with
    // semicolons. In "/b/,/a;/c" the item /a counts as the same folder as /a/ and is dropped from
    // its old place; the others keep their spelling, which gives "/a/;/b/;/c".
    const Case cases[] = {
        {"empty list", "", "/a/", "/a/"},
        {"before the others", "/b/;/c/", "/a/", "/a/;/b/;/c/"},
        {"moved up, with or without its slash", "/b/,/a;/c", "/a/", "/a/;/b/;/c"},
        {"a name with a separator is quoted", "/b/", "/x;y/", "\"/x;y/\";/b/"},
        {"quoted items stay whole", "\"/q,r/\"|/s", "/a/", "/a/;\"/q,r/\";/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::PathListWithFirst(c.list, c.folder), c.expected);
    }
}

TEST(LocalPaths, TakesRegularFilesAndFoldersThatExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("notes.txt");
    // Opening for writing creates the file, and the temporary closes it again at the end of the
    // line.
    QFile(file).open(QIODevice::WriteOnly);
    const QString folder = dir.filePath("sub");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir.filePath("pipe");
    // A pipe exists but is neither a regular file nor a folder, so a mere test for existence would
    // let it through.
    ASSERT_EQ(::mkfifo(Bytes(fifo).c_str(), 0600), 0);
    QMimeData data;
    // Only the last two survive: the pipe is no regular file, gone.txt does not exist, and the
    // third is not a local address.
    data.setUrls({QUrl::fromLocalFile(fifo), QUrl::fromLocalFile(dir.filePath("gone.txt")),
        QUrl(QStringLiteral("https://example.org/a.txt")), QUrl::fromLocalFile(folder),
        QUrl::fromLocalFile(file)});
    const app::DroppedPaths paths = app::LocalPaths(data);
    EXPECT_EQ(paths.files, std::vector<std::string>{Bytes(file)});
    EXPECT_EQ(paths.folders, std::vector<std::string>{Bytes(folder)});
}

// A file manager names the files of a drag by their URLs, any byte percent-encoded: a name that
// is no UTF-8 is taken as its bytes.
TEST(LocalPaths, TakesANameThatIsNoUtf8AsItsBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = Bytes(dir.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // The n after \xfe is no hex digit and so ends the escape; a letter from a to f there would be
    // drawn into it.
    const std::string file = folder + "/bad\xff\xfename.txt";
    std::ofstream(file) << "text\n";
    QMimeData data;
    // The list is written by hand to keep control of the bytes. It has a comment line, an empty
    // host and localhost, both taken as this machine, and %E9 in either case of letters. The last
    // line names another host and must be left out, although /tmp is there on this machine too.
    data.setData(QStringLiteral("text/uri-list"),
        "# dragged\r\nfile://" + QUrl::toPercentEncoding(dir.path(), "/") + "/caf%E9\r\n"
            "file://localhost" + QUrl::toPercentEncoding(dir.path(), "/")
            + "/caf%e9/bad%FF%FEname.txt\r\nfile://elsewhere/tmp\r\n");
    const app::DroppedPaths paths = app::LocalPaths(data);
    EXPECT_EQ(paths.files, std::vector<std::string>{file});
    EXPECT_EQ(paths.folders, std::vector<std::string>{folder});
}

// Gives each test a window that starts without stored settings, a file of two lines and an empty
// folder with a blank in its name. Drops are played by sending the events straight to a widget, so
// no mouse or file manager is needed.
class DropTest : public FrameTest {
protected:
    void SetUp() override
    {
        // Must come before the base SetUp, so that the window does not start from settings left by
        // an earlier test.
        QFile::remove(app::SettingsStore().FilePath());
        ASSERT_TRUE(dir.isValid());
        FrameTest::SetUp();
        file = dir.filePath("notes.txt");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("one\ntwo\n");
        out.close();
        folder = dir.filePath("a folder");
        ASSERT_TRUE(QDir().mkdir(folder));
    }
    void TearDown() override
    {
        // The window goes before the settings file is removed, so nothing it might still write is
        // left over. The process leaves the temporary folder before dir, destroyed after this,
        // deletes it.
        frame.reset();
        platform::ChangeDirectory(started);
        QFile::remove(app::SettingsStore().FilePath());
    }

    // Drags the paths over the widget's centre and drops them there, as a file manager offers
    // them (a move, or a copy); true when the window took the drop.
    bool DropOn(QWidget* widget, const QStringList& paths, Qt::DropAction proposed = Qt::MoveAction)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // Widgets that take drops themselves are told directly; the others through the window.
        QWidget* receiver = widget->acceptDrops() ? widget : frame.get();
        // The event carries a position in the receiver's coordinates, so the widget's centre is
        // converted when the window receives it in the widget's place.
        const QPointF at = widget->mapTo(receiver, widget->rect().center());
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // A drag goes through enter, move and drop, and a refusal at either of the first two ends
        // it, as no drop would follow then.
        QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, {});
        // The event works out an action of its own from those offered; this sets the one the
        // source proposes in its place.
        enter.setDropAction(proposed);
        QCoreApplication::sendEvent(receiver, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at.toPoint(), offered, &data, Qt::LeftButton, {});
        move.setDropAction(proposed);
        QCoreApplication::sendEvent(receiver, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(at, offered, &data, Qt::LeftButton, {});
        drop.setDropAction(proposed);
        QCoreApplication::sendEvent(receiver, &drop);
        // Set only when a drop was really sent. After a refused enter or move it still holds the
        // value of the drop before.
        lastAction = drop.dropAction();
        return drop.isAccepted();
    }

    QComboBox* Paths() const { return frame->GetOptionsBar()->Combo(ui::id::kPaths); }

    std::string started = platform::CurrentDirectory();
    QTemporaryDir dir;
    QString file;
    QString folder;
    Qt::DropAction lastAction = Qt::IgnoreAction;
};

TEST_F(DropTest, AFileDroppedOnTheViewerOrAnyPaneOpensAsACopy)
{
    const std::string path = Bytes(QFileInfo(file).absoluteFilePath());
    for (QWidget* place : std::initializer_list<QWidget*>{frame->GetFileView()->viewport(),
             frame->GetSearchPane(), frame->GetDirPane(), Paths()->lineEdit(),
             frame->GetOptionsBar()->Combo(ui::id::kSearchText)->lineEdit()}) {
        SCOPED_TRACE(place->metaObject()->className());
        frame->Open({{}});
        const QString pathsBefore = Paths()->currentText();
        ASSERT_TRUE(DropOn(place, {file}));
        EXPECT_EQ(lastAction, Qt::CopyAction); // the source must not delete it
        EXPECT_EQ(frame->GetLastFile(), path);
        EXPECT_EQ(frame->GetFileView()->GetLineCount(), 2);
        // "Paths:" is one of the places tried. A file dropped there opens as anywhere else and
        // leaves the list as it was.
        EXPECT_EQ(Paths()->currentText(), pathsBefore);
    }
    // Nor does the search text take the file's address as typed text, although a line edit accepts
    // dropped text.
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kSearchText)->currentText(), QString());
}

TEST_F(DropTest, SeveralFilesOpenInTheirOrderTheLastShown)
{
    const QString other = dir.filePath("other.txt");
    QFile(other).open(QIODevice::WriteOnly);
    frame->Open({Bytes(other)});
    ASSERT_TRUE(DropOn(frame->GetFileView()->viewport(), {file, other}));
    EXPECT_EQ(frame->GetLastFile(), Bytes(other));
    // other is left for file, then file for other, and the records stand in that order. other
    // keeps its record although it is on show again.
    ASSERT_EQ(frame->GetFileHistory().Records().size(), 2u);
    EXPECT_EQ(frame->GetFileHistory().Records()[0].path, Bytes(other));
    EXPECT_EQ(frame->GetFileHistory().Records()[1].path, Bytes(QFileInfo(file).absoluteFilePath()));
}

TEST_F(DropTest, FoldersDroppedOnPathsGoFirstInItsList)
{
    // The separator in the name forces quotes around this item; without them the list would read
    // as two folders.
    const QString second = dir.filePath("b;c");
    ASSERT_TRUE(QDir().mkdir(second));
    Paths()->setEditText(QStringLiteral("/srv/;/opt/"));
    const QString current = QDir::currentPath();
    // Both folders go in front of the old entries in the order they were dragged, not reversed as
    // they would be if each were put first in turn.
    ASSERT_TRUE(DropOn(Paths()->lineEdit(), {folder, second}));
    EXPECT_EQ(lastAction, Qt::CopyAction);
    EXPECT_EQ(Paths()->currentText(), folder + "/;\"" + second + "/\";/srv/;/opt/");
    // On this field a folder only changes where to search; the current directory stays.
    EXPECT_EQ(QDir::currentPath(), current);
    EXPECT_TRUE(frame->GetLastFile().empty());
}

TEST_F(DropTest, AFolderDroppedOnTheDirectoryPaneBecomesTheCurrentDirectory)
{
    for (QWidget* place : std::initializer_list<QWidget*>{frame->GetDirPane(), frame->GetMessagePane()}) {
        SCOPED_TRACE(place->metaObject()->className());
        // The first round leaves the process in the dropped folder. Without going back, the second
        // could pass the check of the current directory without its drop doing anything.
        ASSERT_TRUE(platform::ChangeDirectory(started));
        ASSERT_TRUE(DropOn(place, {folder}));
        EXPECT_EQ(frame->GetCurrentPath(), Bytes(folder) + "/");
        EXPECT_EQ(platform::CurrentDirectory(), Bytes(folder));
        EXPECT_EQ(Paths()->currentText(), folder + "/");
        EXPECT_EQ(frame->GetMessagePane()->GetText(), folder + "/");
    }
}

TEST_F(DropTest, AFolderIsRefusedWhereItHasNoUse)
{
    const QString current = QDir::currentPath();
    const QString paths = Paths()->currentText();
    // False may come from any of the three events; what counts is that the window did not take the
    // drop, and that neither the directory nor the list moved.
    EXPECT_FALSE(DropOn(frame->GetFileView()->viewport(), {folder}));
    EXPECT_FALSE(DropOn(frame->GetSearchPane(), {folder}));
    EXPECT_EQ(QDir::currentPath(), current);
    EXPECT_EQ(Paths()->currentText(), paths);
}

TEST_F(DropTest, TextDroppedOnAFieldIsTheFieldsOwn)
{
    QLineEdit* edit = frame->GetOptionsBar()->Combo(ui::id::kSearchText)->lineEdit();
    // Built here because DropOn carries only addresses. The drag holds plain text and goes
    // straight to the line edit, whose own handling must still work although the same field also
    // takes files.
    QMimeData data;
    data.setText(QStringLiteral("needle"));
    const QPoint at = edit->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(edit, &drop);
    EXPECT_EQ(edit->text(), QStringLiteral("needle"));
}

} // namespace
