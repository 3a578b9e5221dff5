// Saves pictures of the main window for a person to look at: runs only when
// TRAWLIX_SCREENSHOT_DIR names a folder (for example under Xvfb), and is skipped otherwise.
#include "app/config/ConfigSheet.h"
#include "app/MainFrame.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/status/StsMtr.h"
#include "guisupport/DarkPalette.h"
#include "guisupport/ModalAnswer.h"
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/ListWnd.h"
#include "results/SearchPane.h"
#include "results/SearchingDlg.h"
#include "ui/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds small sample trees in a temporary folder, drives a real main window through its options
// bar and command router, and grabs the screen at chosen moments. The pictures are not compared
// with anything; the tests only check that each one was saved. Searches run on after their command
// returns, so each test waits until the session has none running, then pauses briefly so that
// pending painting gets done before the grab. Within a test, later pictures build on the window
// state left by earlier ones.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Grabs the whole screen, as window id 0 asks for, so menus and dialogs that are windows of their
// own are in the picture too. The image format follows from the suffix of the name. False comes
// back if the file cannot be written, for instance when the folder does not exist.
bool SaveScreen(const QString& folder, const QString& name)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
}

TEST(Screenshot, MainWindowWithAFileAndASearch)
{
    const QString folder = qEnvironmentVariable("TRAWLIX_SCREENSHOT_DIR");
    // An unset variable and one set to nothing both read as empty, so both skip the test.
    if (folder.isEmpty())
        GTEST_SKIP() << "TRAWLIX_SCREENSHOT_DIR is not set";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QByteArray text;
    for (int i = 1; i <= 400; ++i)
        text += "Line " + QByteArray::number(i) + " of the sample:\tthe needle is here\n";
    const QString sample = root.filePath("project/notes.txt");
    Write(sample, text);
    Write(root.filePath("project/readme.txt"), "needle in a readme\n");
    Write(root.filePath("project/src/main.c"), "int needle;\n");
    Write(root.filePath("project/src/util.c"), "no match\n");
    // Four of the five files contain the word and util.c does not. Two of the four are in
    // subfolders, which is why the deep search box is checked below.
    Write(root.filePath("project/docs/guide.txt"), "a needle\n");

    // Declared after the temporary folder, so the window is destroyed before the folder and its
    // files are removed.
    app::CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(300);
    EXPECT_TRUE(SaveScreen(folder, "first-run.png")); // the store's default size and panes
    frame.resize(1200, 800);
    frame.move(20, 20);
    app::OptionsBar* bar = frame.GetOptionsBar();
    bar->Combo(ui::id::kSearchText)->setEditText("needle");
    bar->Combo(ui::id::kPaths)->setEditText(root.filePath("project"));
    bar->Combo(ui::id::kFileSpecs)->setEditText(".txt;.c");
    frame.GetOptionsBar()->CheckBox(ui::id::kDeepSearch)->setChecked(true);
    frame.RefreshDirPane();
    frame.Open({QFile::encodeName(sample).toStdString()});
    frame.Router().Execute(ui::id::kThreadedSearchDirList);
    ASSERT_TRUE(guisupport::WaitFor([&frame] { return frame.Session().Running() == 0; }, 20000));
    QTest::qWait(400);
    EXPECT_TRUE(SaveScreen(folder, "main-window.png"));

    for (const char* title : {"&File", "&Edit", "&View"}) {
        QAction* top = nullptr;
        for (QAction* candidate : frame.menuBar()->actions())
            if (candidate->text() == QString::fromLatin1(title))
                top = candidate;
        ASSERT_NE(top, nullptr);
        const QRect item = frame.menuBar()->actionGeometry(top);
        // popup() returns at once, where exec() would block until the menu closed and leave no
        // chance to take the picture.
        top->menu()->popup(frame.menuBar()->mapToGlobal(item.bottomLeft()));
        QTest::qWait(300);
        // The ampersand marks the shortcut letter and is dropped for the file name: "&File" gives
        // "file-menu.png".
        EXPECT_TRUE(SaveScreen(folder, QString::fromLatin1(title).remove(u'&').toLower() + "-menu.png"));
        top->menu()->close();
    }

    // A search held up by a large file after three found, so that its progress window shows.
    QFile big(root.filePath("slow/big.txt"));
    QDir().mkpath(root.filePath("slow"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets a length of 4 GiB without writing any data. The cast comes before the shift because 4
    // << 30 does not fit in a 32-bit int.
    ASSERT_TRUE(big.resize(qint64(4) << 30));
    big.close();
    for (const char* name : {"hits/one.txt", "hits/two.txt", "hits/three.txt"})
        Write(root.filePath(name), "a needle\n");
    // The folder with the three small hits is named ahead of the one with the large file, so that
    // there is something found while the large file is still being read.
    bar->Combo(ui::id::kPaths)->setEditText(root.filePath("hits") + ";" + root.filePath("slow"));
    frame.Router().Execute(ui::id::kThreadedSearchDirList);
    frame.Router().Execute(ui::id::kThreadedSearchDirList);
    QTest::qWait(400);
    EXPECT_TRUE(SaveScreen(folder, "searching.png"));
    // Cancels every progress window under the frame, however many the two commands above opened.
    // Cancelling does not end a search on the spot, hence the wait that follows.
    for (results::CSearchingDlg* progress : frame.findChildren<results::CSearchingDlg*>())
        progress->OnCancel();
    ASSERT_TRUE(guisupport::WaitFor([&frame] { return frame.Session().Running() == 0; }, 60000));

    // The sheet has the frame as its parent but lives on the stack. Being declared later it is
    // destroyed first and leaves the frame's children, so the frame does not delete it again.
    app::ConfigSheet sheet(frame.GetSettings(), &frame);
    sheet.show();
    QTest::qWait(300);
    EXPECT_TRUE(SaveScreen(folder, "configure-display.png"));
}

// The whole window under a dark desktop theme, a search listed and the meter running.
TEST(Screenshot, MainWindowUnderADarkTheme)
{
    const QString folder = qEnvironmentVariable("TRAWLIX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TRAWLIX_SCREENSHOT_DIR is not set";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QByteArray text;
    for (int i = 1; i <= 100; ++i)
        text += "Line " + QByteArray::number(i) + " of the sample: the needle is here\n";
    const QString sample = root.filePath("notes.txt");
    Write(sample, text);
    const QPalette light = QApplication::palette();
    // Set before the frame is built, so that its widgets are created under the dark colours. The
    // palette belongs to the whole application, so the light one is kept for putting back at the
    // end, after the inner block has destroyed the frame.
    QApplication::setPalette(guisupport::DarkPalette());
    {
        app::CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        frame.resize(1000, 600);
        frame.move(20, 20);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.GetOptionsBar()->Combo(ui::id::kSearchText)->setEditText("needle");
        frame.GetOptionsBar()->Combo(ui::id::kPaths)->setEditText(root.path());
        frame.RefreshDirPane();
        frame.Open({QFile::encodeName(sample).toStdString()});
        frame.Router().Execute(ui::id::kThreadedSearchDirList);
        ASSERT_TRUE(guisupport::WaitFor([&frame] { return frame.Session().Running() == 0; }, 20000));
        // The search is over by now, so the meter is set by hand to have something to show.
        frame.GetStatusBar()->SetMeter(40);
        QTest::qWait(300);
        EXPECT_TRUE(SaveScreen(folder, "main-window-dark.png"));
        frame.GetStatusBar()->SetMeter(0);
    }
    QApplication::setPalette(light);
}

TEST(Screenshot, SearchPaneWithMatchingLinesAndHighlights)
{
    const QString folder = qEnvironmentVariable("TRAWLIX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TRAWLIX_SCREENSHOT_DIR is not set";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QByteArray text;
    for (int i = 1; i <= 60; ++i)
        text += i % 7 == 3 ? "Line " + QByteArray::number(i) + ": a needle, another NEEDLE\r\n"
                           : "Line " + QByteArray::number(i) + " of the sample\r\n";
    Write(root.filePath("project/notes.txt"), text);
    Write(root.filePath("project/readme.txt"), "needle in a readme\nand\tone\tmore needle\n");
    Write(root.filePath("project/src/main.c"), "int needle;\n");

    app::CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.resize(1200, 800);
    frame.move(20, 20);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.Router().Execute(ui::id::kMatchingLines);
    frame.Router().Execute(ui::id::kHighlightMatches);
    app::OptionsBar* bar = frame.GetOptionsBar();
    bar->Combo(ui::id::kSearchText)->setEditText("needle");
    bar->Combo(ui::id::kPaths)->setEditText(root.filePath("project"));
    bar->Combo(ui::id::kFileSpecs)->setEditText(".txt;.c");
    frame.GetOptionsBar()->CheckBox(ui::id::kDeepSearch)->setChecked(true);
    frame.Router().Execute(ui::id::kThreadedSearchDirList);
    ASSERT_TRUE(guisupport::WaitFor([&frame] { return frame.Session().Running() == 0; }, 20000));
    // Rows count from zero, so this makes the fourth one current. It has to follow the search,
    // which fills the model.
    frame.GetSearchPane()->View()->setCurrentIndex(frame.GetSearchPane()->Model()->index(3, 0));
    QTest::qWait(400);
    EXPECT_TRUE(SaveScreen(folder, "matching-lines.png"));
}

} // namespace
