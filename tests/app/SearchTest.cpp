// Searches started from the main window: the progress window, the end of a search, the kept
// searches and the window's refusal to close while one runs.
#include "FrameFixture.h"

#include "app/optionsbar/OptionsBar.h"
#include "app/settings/SettingsRecord.h"
#include "app/settings/SettingsStore.h"
#include "app/status/StsMtr.h"
#include "guisupport/ModalAnswer.h"
#include "results/FoundModel.h"
#include "results/FoundView.h"
#include "results/ListWnd.h"
#include "results/SearchPane.h"
#include "results/SearchingDlg.h"
#include "search/SearchThd.h"
#include "ui/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>

#include <algorithm>

namespace {

// Gives each test an empty folder of its own to search. A test lays out files with Write, fills
// the options bar with SetCriteria, starts the search by executing a command on the frame's
// router, runs WaitForSearchesToEnd and then compares SearchPaneLines with the paths that Write
// returned. The results are not settled before that wait, so checks made earlier concern the
// running search.
class SearchTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // without a folder.
        ASSERT_TRUE(root.isValid());
    }

    // Returns the full path in the form SearchPaneLines gives, so the two can be compared
    // directly. The file is closed when the function returns, which puts the bytes on disk before
    // a search reads them.
    QString Write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = root.filePath(relative);
        // mkpath also succeeds for a folder that exists, so several files can go into one folder
        // and a bare name goes straight into root.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // Not an ASSERT, because those need a function that returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Changes what the fields show without touching the lists below them, which matters to the
    // tests that look at the order of those lists. Check Case and Regular Expression are left as
    // they are; a test that needs them sets them itself.
    void SetCriteria(const QString& text, const QString& paths, const QString& specs, bool deep)
    {
        app::OptionsBar* bar = frame->GetOptionsBar();
        bar->Combo(ui::id::kSearchText)->setEditText(text);
        bar->Combo(ui::id::kPaths)->setEditText(paths);
        bar->Combo(ui::id::kFileSpecs)->setEditText(specs);
        frame->GetOptionsBar()->CheckBox(ui::id::kDeepSearch)->setChecked(deep);
    }

    // Returns false when the limit runs out, so callers wrap it in ASSERT_TRUE and do not go on
    // with a search still running. When nothing was started the condition holds from the outset,
    // and tests may call it without knowing whether a search began.
    bool WaitForSearchesToEnd()
    {
        return guisupport::WaitFor([this] { return frame->Session().Running() == 0; }, 20000);
    }

    // The pane holds file names as bytes; decodeName turns them into the text form of the expected
    // paths. The rows come from top to bottom, so comparing with a list checks their order too.
    QStringList SearchPaneLines() const
    {
        const results::SearchPane* pane = frame->GetSearchPane();
        QStringList lines;
        for (int i = 0; i < pane->GetCount(); ++i)
            lines << QFile::decodeName(QByteArray::fromStdString(pane->GetText(i)));
        return lines;
    }

    // The number the options bar shows counts from 1, while ShownIndex counts from 0: the first
    // search is "1" here and 0 there.
    QString SearchId() const { return frame->GetOptionsBar()->SearchId()->text(); }

    // A file that takes a while to scan (sparse, so it costs no disk), in a directory walked
    // before the one that holds the matches.
    void MakeSlowTree()
    {
        QDir().mkpath(root.filePath("first"));
        QFile big(root.filePath("first/big.txt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // 256 << 20 is 268435456 bytes, 256 MiB. They read as zeros, so the text is never found
        // and the scan has to go through the whole file.
        ASSERT_TRUE(big.resize(qint64(256) << 20));
        big.close();
        // The one match lies behind the big file, so a search cancelled during the first folder
        // has found nothing.
        Write("second/hit.txt", "a needle here");
        SetCriteria("needle", root.filePath("first") + ";" + root.filePath("second"), ".txt",
            false);
    }

    // Removed with its contents when the fixture goes. The framework builds a new fixture for each
    // test, so files never carry over from one test to the next.
    QTemporaryDir root;
};

// Of the five files three must be found: the text is matched without regard to case (NEEDLE), the
// deep search reaches b/deep, a/none.txt lacks the text and a/skip.dat has another extension.
TEST_F(SearchTest, SearchEndToEndFillsThePaneAndPutsItsCriteriaBack)
{
    const QString deep = Write("b/deep/z.txt", "the needle");
    const QString second = Write("b/y.txt", "needle");
    const QString first = Write("a/x.txt", "one NEEDLE two");
    Write("a/none.txt", "nothing");
    Write("a/skip.dat", "needle");
    SetCriteria("needle", root.path(), ".TXT", true);

    EXPECT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
    // Read straight after Execute with no wait between: the search must count as running however
    // small the tree is. Its end is dealt with later, during the wait.
    EXPECT_EQ(frame->Session().Running(), 1);
    EXPECT_EQ(frame->Session().Started(), 1);
    EXPECT_FALSE(frame->Router().QueryState(ui::id::kNextSearch).enabled);
    // What the user types meanwhile gives way to the search's criteria when it ends.
    SetCriteria("typed", "/elsewhere", ".c", false);
    ASSERT_TRUE(WaitForSearchesToEnd());

    // In the search's order, and by name after a click on the Name column's header.
    QStringList found;
    // The test does not assume in which order the files are found, so the expected rows come from
    // the search thread itself.
    for (const std::string& path : frame->Session().At(0).thread->Found())
        found << QFile::decodeName(QByteArray::fromStdString(path));
    EXPECT_EQ(SearchPaneLines(), found);
    QHeaderView* header = frame->GetSearchPane()->View()->header();
    // The position is in the header viewport's coordinates; the 4 pixels put the click inside the
    // Name section instead of on its edge.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(results::FoundModel::kName) + 4, header->height() / 2));
    // The file names x, y, z decide the order. Sorting by whole path would put b/deep/z.txt before
    // b/y.txt, so this list tells the two orders apart.
    EXPECT_EQ(SearchPaneLines(), (QStringList{first, second, deep}));
    app::OptionsBar* bar = frame->GetOptionsBar();
    EXPECT_EQ(bar->Combo(ui::id::kSearchText)->currentText(), QStringLiteral("needle"));
    EXPECT_EQ(bar->Combo(ui::id::kPaths)->currentText(), root.path());
    // Typed as ".TXT", the specification comes back in lower case.
    EXPECT_EQ(bar->Combo(ui::id::kFileSpecs)->currentText(), QStringLiteral(".txt"));
    EXPECT_TRUE(frame->GetOptionsBar()->CheckBox(ui::id::kDeepSearch)->isChecked());
    EXPECT_EQ(SearchId(), QStringLiteral("1"));
    EXPECT_EQ(frame->Session().ShownIndex(), 0);
    // Enabled again with a single search kept; what disabled it above was the running search.
    EXPECT_TRUE(frame->Router().QueryState(ui::id::kNextSearch).enabled);
    // findChildren also sees hidden windows, so an empty list means the progress window is gone
    // and not merely out of sight.
    EXPECT_TRUE(frame->findChildren<results::CSearchingDlg*>().isEmpty());
}

// In "KOBJ_OBJECT" the class [A-Z]+ takes KOBJ and the rest matches literally. "k_object" fails
// because case is checked. Taken as plain text the pattern occurs in neither file, so the hit
// shows that the syntax was used.
TEST_F(SearchTest, ARegularExpressionSearchIsKeptWithItsSyntax)
{
    const QString hit = Write("x.txt", "KOBJ_OBJECT here");
    Write("y.txt", "k_object");
    SetCriteria("[A-Z]+_OBJECT", root.path(), ".txt", false);
    app::OptionsBar* bar = frame->GetOptionsBar();
    bar->CheckBox(ui::id::kCheckCase)->setChecked(true);
    ASSERT_EQ(bar->CheckBox(ui::id::kRegex)->text(), "&Regular Expression"); // Alt+R
    // click() toggles the box as a user would, so it relies on the box being clear at the start;
    // the session's criteria must follow at once.
    bar->CheckBox(ui::id::kRegex)->click();
    EXPECT_TRUE(frame->Session().Criteria().m_regex);

    ASSERT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
    bar->CheckBox(ui::id::kRegex)->setChecked(false); // the search's own box comes back
    ASSERT_TRUE(WaitForSearchesToEnd());
    EXPECT_EQ(SearchPaneLines(), QStringList{hit});
    EXPECT_TRUE(bar->CheckBox(ui::id::kRegex)->isChecked());
    EXPECT_EQ(frame->GetStatusBar()->GetIdleText(), "1 file found - regular expression");
}

// The pattern is checked whenever the field changes, and the tooltip carries the message. "ab("
// has three characters, so offset 3 is its end, where the closing parenthesis was still expected.
TEST_F(SearchTest, APatternThatDoesNotCompileIsSaidAsItIsTypedAndStartsNothing)
{
    app::OptionsBar* bar = frame->GetOptionsBar();
    bar->CheckBox(ui::id::kRegex)->setChecked(true);
    SetCriteria("ab(", root.path(), ".txt", false);
    QComboBox* text = bar->Combo(ui::id::kSearchText);
    EXPECT_EQ(text->toolTip(),
              "The regular expression does not compile: missing closing parenthesis at offset 3");
    // Execute returns true although no search starts: the command was handled, and its outcome is
    // the message in the status bar.
    EXPECT_TRUE(frame->Router().Execute(ui::id::kThreadedSearchDirList));
    EXPECT_EQ(frame->Session().Started(), 0);
    EXPECT_EQ(frame->GetStatusBar()->GetIdleText(), text->toolTip());
    // Correcting the pattern is enough to clear the tooltip; no search has to run.
    text->setEditText("ab(c)");
    EXPECT_TRUE(text->toolTip().isEmpty());
}

// F5 anywhere, and Ctrl+Return in an options-bar field (where Return alone moves the text to
// the top of its list), start Threaded Search Dir list.
TEST_F(SearchTest, F5CtrlReturnAndReturnStartASearch)
{
    // One small matching file is enough: this test counts started searches and does not look at
    // the results.
    Write("x.txt", "needle");
    SetCriteria("needle", root.path(), ".txt", false);
    frame->activateWindow();
    // Keys sent to a window that is not active may not reach the command, so each key press below
    // is preceded by this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QWidget* field = frame->GetOptionsBar()->Combo(ui::id::kSearchText)->lineEdit();
    field->setFocus();
    QWidget* focus = QApplication::focusWidget(); // the combo box: its field passes focus on
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Return, Qt::ControlModifier);
    // The key is handled inside keyClick, so the count can be read without a wait. Started only
    // grows, which is why the three presses expect 1, 2 and 3.
    EXPECT_EQ(frame->Session().Started(), 1);
    ASSERT_TRUE(WaitForSearchesToEnd());
    // The progress window took the activation; the offscreen platform gives it back to none.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The widget noted before the first search is used again; the frame and its options bar live
    // through the whole test, so the pointer stays valid.
    QTest::keyClick(focus, Qt::Key_F5);
    EXPECT_EQ(frame->Session().Started(), 2);
    ASSERT_TRUE(WaitForSearchesToEnd());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(frame->Session().Started(), 3) << "Return in a field searches too";
    ASSERT_TRUE(WaitForSearchesToEnd());
}

// Each row leaves out one thing a search needs. The rows share one frame and Started is a running
// total, so a search wrongly started by one row makes the rows after it fail as well; the first
// failing trace name is the one to look at.
TEST_F(SearchTest, MissingCriteriaStartNothing)
{
    Write("x.txt", "needle");
    struct Case {
        const char* name;
        int command;
        QString text, paths, specs;
    };
    // The last row has complete criteria but uses Threaded Search, which takes its folder from the
    // open file. The "Paths:" field does not stand in for it.
    const Case cases[] = {
        {"empty search text", ui::id::kThreadedSearchDirList, "", root.path(), ".txt"},
        {"empty specifications", ui::id::kThreadedSearchDirList, "needle", root.path(), ""},
        {"empty paths", ui::id::kThreadedSearchDirList, "needle", "", ".txt"},
        {"no open file", ui::id::kThreadedSearch, "needle", root.path(), ".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCriteria(c.text, c.paths, c.specs, false);
        frame->Router().Execute(c.command);
        EXPECT_EQ(frame->Session().Started(), 0);
    }
    // With no search kept there is nothing to step to, so both commands are disabled.
    EXPECT_FALSE(frame->Router().QueryState(ui::id::kNextSearch).enabled);
    EXPECT_FALSE(frame->Router().QueryState(ui::id::kPriorSearch).enabled);
}

// Each text occurs in one file, so the single row in the pane tells which search is shown.
TEST_F(SearchTest, NextAndPriorStepThroughTheKeptSearchesInACircle)
{
    Write("one.txt", "alpha");
    Write("two.txt", "beta");
    Write("three.txt", "gamma");
    const char* texts[] = {"alpha", "beta", "gamma"};
    for (const char* text : texts) {
        SetCriteria(text, root.path(), ".txt", false);
        frame->Router().Execute(ui::id::kThreadedSearchDirList);
        // Waiting inside the loop runs the searches one after another, so alpha, beta and gamma
        // get the numbers 1, 2 and 3.
        ASSERT_TRUE(WaitForSearchesToEnd());
    }
    ASSERT_EQ(frame->Session().Count(), 3);
    EXPECT_EQ(SearchId(), QStringLiteral("3"));

    struct Step {
        int command;
        const char* id;
        const char* text;
    };
    // The steps build on each other, starting from search 3: Next wraps to 1, Prior wraps back to
    // 3, Prior goes to 2 and Next returns to 3. Reordering the rows changes what each must expect.
    const Step steps[] = {{ui::id::kNextSearch, "1", "alpha"}, {ui::id::kPriorSearch, "3", "gamma"},
        {ui::id::kPriorSearch, "2", "beta"}, {ui::id::kNextSearch, "3", "gamma"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        EXPECT_TRUE(frame->Router().Execute(step.command));
        EXPECT_EQ(SearchId(), QString::fromLatin1(step.id));
        EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kSearchText)->currentText(),
            QString::fromLatin1(step.text));
        // text is a plain character pointer, so one side is made a std::string to compare the
        // characters and not the addresses.
        EXPECT_EQ(SearchPaneLines(), QStringList{root.filePath(QStringLiteral("%1.txt").arg(
                                          step.text == std::string("alpha") ? "one"
                                              : step.text == std::string("beta") ? "two"
                                                                                 : "three"))});
    }
    // Stepping puts kept results back and starts no search.
    EXPECT_EQ(frame->Session().Running(), 0);
}

// Beyond the searches a window keeps, the oldest go; each keeps its number.
TEST_F(SearchTest, TheOldestSearchesGoBeyondTheKeptNumber)
{
    // The default store's path is the file the frame itself reads, so the limit is written there
    // directly.
    QFile settings(app::SettingsStore().FilePath());
    QDir().mkpath(QFileInfo(settings).path());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\nKeptSearches=2\n");
    // The text must be on disk before LoadSettings reads it. The frame exists already, so without
    // that call it would keep the limit it had.
    settings.close();
    frame->LoadSettings();
    Write("one.txt", "alpha");
    Write("two.txt", "beta");
    Write("three.txt", "gamma");
    for (const char* text : {"alpha", "beta", "gamma"}) {
        SetCriteria(text, root.path(), ".txt", false);
        frame->Router().Execute(ui::id::kThreadedSearchDirList);
        ASSERT_TRUE(WaitForSearchesToEnd());
    }
    // The third search pushes out number 1, leaving 2 and 3.
    EXPECT_EQ(frame->Session().Count(), 2);
    EXPECT_EQ(SearchId(), QStringLiteral("3"));
    // Number 3 is the last kept, so Next wraps to the first kept, which is now 2. A second Next
    // returns to 3.
    EXPECT_TRUE(frame->Router().Execute(ui::id::kNextSearch));
    EXPECT_EQ(SearchId(), QStringLiteral("2"));
    EXPECT_EQ(SearchPaneLines(), QStringList{root.filePath(QStringLiteral("two.txt"))});
    EXPECT_TRUE(frame->Router().Execute(ui::id::kNextSearch));
    EXPECT_EQ(SearchId(), QStringLiteral("3"));
}

// In a circle of one, the next and the prior search are the one shown: the commands still run and
// report success, and the index stays 0.
TEST_F(SearchTest, OneKeptSearchLetsTheStepsRunWithoutEffect)
{
    Write("one.txt", "alpha");
    SetCriteria("alpha", root.path(), ".txt", false);
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    ASSERT_TRUE(WaitForSearchesToEnd());
    EXPECT_TRUE(frame->Router().Execute(ui::id::kNextSearch));
    EXPECT_TRUE(frame->Router().Execute(ui::id::kPriorSearch));
    EXPECT_EQ(frame->Session().ShownIndex(), 0);
}

TEST_F(SearchTest, EscapeInTheProgressWindowCancelsAndShowsWhatWasFound)
{
    MakeSlowTree();
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    // The progress window is there as soon as Execute returns, so it can be looked up without a
    // wait.
    const QList<results::CSearchingDlg*> windows = frame->findChildren<results::CSearchingDlg*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("Searching..."));
    QTest::keyClick(windows[0], Qt::Key_Escape);
    ASSERT_TRUE(WaitForSearchesToEnd());
    EXPECT_TRUE(SearchPaneLines().isEmpty()); // the walk stopped before the second directory
    // A cancelled search is kept and numbered like a finished one, even with nothing found.
    EXPECT_EQ(frame->Session().Count(), 1);
    EXPECT_EQ(SearchId(), QStringLiteral("1"));
    // The window may outlast the count of running searches, so its removal is waited for
    // separately.
    EXPECT_TRUE(guisupport::WaitFor([this] { return frame->findChildren<results::CSearchingDlg*>().isEmpty(); }));
}

// A search within the results tests the files the pane lists (after a removal) and no other,
// whatever the file specifications; its files are shown below the folder first searched.
TEST_F(SearchTest, SearchWithinResultsTestsTheListedFilesOnly)
{
    // The first search lists the three .txt files under sub. Of these kept and removed also hold
    // "second", other does not, and unfound.dat holds it without ever being listed.
    const QString kept = Write("sub/kept.txt", "needle second");
    const QString removed = Write("sub/removed.txt", "needle second");
    Write("sub/other.txt", "needle first");
    Write("sub/unfound.dat", "second");
    SetCriteria("needle", root.path(), ".txt", true);
    // Disabled until a search has left something to search within.
    ASSERT_FALSE(frame->Router().QueryState(ui::id::kSearchWithinResults).enabled);
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    ASSERT_TRUE(WaitForSearchesToEnd());
    results::SearchPane* pane = frame->GetSearchPane();
    ASSERT_EQ(pane->GetCount(), 3);
    // The row is looked up because the order of the found files is not assumed.
    pane->SetCurSel(static_cast<int>(SearchPaneLines().indexOf(removed)));
    ASSERT_TRUE(frame->Router().Execute(ui::id::kRemoveFromResults));
    EXPECT_EQ(frame->GetStatusBar()->GetIdleText(), QStringLiteral("2 files found"));

    // Neither value may count: "/elsewhere" holds none of the files, and ".dat" would shut out
    // kept.txt and let in unfound.dat.
    SetCriteria("second", "/elsewhere", ".dat", false);
    ASSERT_TRUE(frame->Router().Execute(ui::id::kSearchWithinResults));
    ASSERT_TRUE(WaitForSearchesToEnd());
    // removed.txt is still on disk and holds the text, so its absence shows that the list was
    // taken after the removal.
    EXPECT_EQ(SearchPaneLines(), QStringList{kept});
    EXPECT_EQ(SearchId(), QStringLiteral("2"));
    // The field gets the folder of the first search back, not the "/elsewhere" typed before the
    // second.
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kPaths)->currentText(), root.path());
    // The Folder column is relative to that folder: root/sub/kept.txt shows "sub".
    EXPECT_EQ(pane->Model()->index(0, results::FoundModel::kFolder).data().toString(), "sub");
}

// A file found before a long walk shows in the pane while the search still runs: on one
// thread, the walk scans many large files after it (and stops between them when cancelled).
TEST_F(SearchTest, FoundFilesShowInThePaneWhileTheSearchRuns)
{
    // A record not read from the file holds the defaults, so the thread count is the one setting
    // changed. It must be stored before LoadSettings.
    app::SettingsRecord record;
    record.settings.SetInt("Threads", 1);
    ASSERT_TRUE(app::SettingsStore().Write(record));
    frame->LoadSettings();
    const QString hit = Write("first/hit.txt", "a needle here");
    QDir().mkpath(root.filePath("second"));
    // 64 files of 128 MiB make 8 GiB to scan, long enough for the checks below to come while the
    // search still runs.
    for (int i = 0; i < 64; ++i) {
        QFile big(root.filePath(QStringLiteral("second/big%1.txt").arg(i)));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(128) << 20));
    }
    SetCriteria("needle", root.filePath("first") + ";" + root.filePath("second"), ".txt", false);
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    // Waits for the row and not for the end. The Running check after it proves that the row came
    // before the end.
    ASSERT_TRUE(guisupport::WaitFor([this] { return frame->GetSearchPane()->GetCount() == 1; }));
    EXPECT_EQ(frame->Session().Running(), 1);
    EXPECT_EQ(SearchPaneLines(), QStringList{hit});
    frame->Session().StopAll();
    ASSERT_TRUE(WaitForSearchesToEnd());
    // The end of the search must not list the file a second time, nor drop it because the search
    // was stopped.
    EXPECT_EQ(SearchPaneLines(), QStringList{hit});
}

TEST_F(SearchTest, SearchesRunningAtOnceCascadeTheirProgressWindows)
{
    MakeSlowTree();
    for (int i = 0; i < 3; ++i)
        frame->Router().Execute(ui::id::kThreadedSearchDirList);
    // Three windows are expected at once, so each scan has to last until they have been looked at;
    // that is what the slow tree is for.
    EXPECT_EQ(frame->Session().Running(), 3);
    const QList<results::CSearchingDlg*> windows = frame->findChildren<results::CSearchingDlg*>();
    ASSERT_EQ(windows.size(), 3);
    // The cascade starts at the client area's corner, below the toolbar and its search button.
    const QPoint origin = frame->centralWidget()->mapToGlobal(QPoint(0, 0));
    // Both rectangles are in screen coordinates: the toolbar's corner is mapped, and frameGeometry
    // of a top-level window already is.
    const QRect toolbar(frame->GetToolBar()->mapToGlobal(QPoint(0, 0)), frame->GetToolBar()->size());
    for (const results::CSearchingDlg* window : windows)
        EXPECT_FALSE(window->frameGeometry().intersects(toolbar));
    QList<QPoint> places;
    // Taken relative to the client area, so the result does not depend on where the frame stands
    // on the screen.
    for (const results::CSearchingDlg* window : windows)
        places << window->frameGeometry().topLeft() - origin;
    // The order in which findChildren returns the windows is not relied on; the horizontal places
    // differ, so sorting by x gives the cascade's order.
    std::sort(places.begin(), places.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    // Run n stands at 30n across and 40(n + 1) down: run 2 is at 60, 120.
    EXPECT_EQ(places, (QList<QPoint>{{30, 80}, {60, 120}, {90, 160}}));
    EXPECT_FALSE(frame->Router().QueryState(ui::id::kNextSearch).enabled);
    for (results::CSearchingDlg* window : windows)
        window->OnCancel();
    ASSERT_TRUE(WaitForSearchesToEnd());
    EXPECT_EQ(frame->Session().Count(), 3);

    // With none running, the next search is run number 1 again, while its index goes on.
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    const QList<results::CSearchingDlg*> next = frame->findChildren<results::CSearchingDlg*>();
    ASSERT_FALSE(next.isEmpty());
    // Windows of the cancelled searches may still be among the children, so the last one is taken
    // as the newest. It stands at the place of run 1 again.
    EXPECT_EQ(next.last()->frameGeometry().topLeft() - origin, QPoint(30, 80));
    next.last()->OnCancel();
    ASSERT_TRUE(WaitForSearchesToEnd());
    // The three cancelled searches are kept, so this one is number 4 although its window is in the
    // first place.
    EXPECT_EQ(SearchId(), QStringLiteral("4"));
}

// Closing while a search runs asks; No keeps the window and the search, Yes stops the searches
// and closes.
TEST_F(SearchTest, CloseWhileASearchRunsAsksToStopIt)
{
    MakeSlowTree();
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    ASSERT_EQ(frame->Session().Running(), 1);
    // The question is modal and holds up close() until it is answered, so the answer has to be set
    // up before close() is called.
    const auto answer = [](QMessageBox::StandardButton button) {
        guisupport::AnswerNextModal([button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Ends just this callback when the modal is no message box; the test itself goes on.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Stop the running searches and exit?");
            // No is the default, so pressing Enter by habit loses neither the search nor the
            // window.
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            box->button(button)->click();
        });
    };
    answer(QMessageBox::No);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    // The scan must still be going after the first answer, or the second close() would have
    // nothing to ask about.
    EXPECT_EQ(frame->Session().Running(), 1);
    answer(QMessageBox::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(SearchTest, TheStatusBarTellsWhatASearchDid)
{
    Write("here/a.txt", "needle");
    Write("here/b.txt", "needle");
    app::CStsMtr* bar = frame->GetStatusBar();
    const QString missing = root.filePath("gone");
    // said is the whole text expected in the status bar, and started is how many searches the row
    // adds, 0 or 1.
    struct Case {
        const char* name;
        QString text, paths;
        QString said;
        int started;
    };
    // A file given as a path counts as a missing folder. With one missing and one good folder the
    // search runs, and the complaint stands before the count, joined by " - ".
    const Case cases[] = {
        {"no search text", "", root.filePath("here"), "Type a search text first", 0},
        {"only a missing folder", "needle", missing, "No such folder: " + missing, 0},
        {"two found", "needle", root.filePath("here"), "2 files found", 1},
        {"a file is no folder", "needle", root.filePath("here/a.txt"), "No such folder: "
            + root.filePath("here/a.txt"), 0},
        {"a missing folder and a good one", "needle", missing + ";" + root.filePath("here"),
            "No such folder: " + missing + " - 2 files found", 1},
    };
    int started = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCriteria(c.text, c.paths, ".txt", false);
        frame->Router().Execute(ui::id::kThreadedSearchDirList);
        // Started counts over the life of the frame, so the expected values add up to 0, 0, 1, 1,
        // 2 down the table.
        started += c.started;
        EXPECT_EQ(frame->Session().Started(), started);
        // Rows that start nothing pass at once, and their message is already in place.
        ASSERT_TRUE(WaitForSearchesToEnd());
        EXPECT_EQ(bar->GetIdleText(), c.said);
    }

    // Also replaces the criteria of the last row with those of the slow search.
    MakeSlowTree();
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    EXPECT_EQ(bar->GetIdleText(), "2 searches running");
    for (results::CSearchingDlg* window : frame->findChildren<results::CSearchingDlg*>())
        window->OnCancel();
    ASSERT_TRUE(WaitForSearchesToEnd());
    // How the text goes on after the dash is left open, so just its beginning is compared.
    EXPECT_TRUE(bar->GetIdleText().startsWith("Search cancelled - ")) << bar->GetIdleText().toStdString();
}

// Starting a search puts its text, paths and specifications at the top of their lists, as
// Enter does, without a second entry for a text that differs only in case.
TEST_F(SearchTest, StartingASearchMovesItsCriteriaToTheTopOfTheirLists)
{
    Write("x.txt", "needle");
    app::OptionsBar* bar = frame->GetOptionsBar();
    bar->Combo(ui::id::kSearchText)->clear();
    // The stored entry differs from the typed text in case alone, and stands second so that a move
    // to the top can be seen.
    bar->Combo(ui::id::kSearchText)->addItems({"other", "NEEDLE"});
    SetCriteria("needle", root.path(), ".txt", false);
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    ASSERT_TRUE(WaitForSearchesToEnd());
    // The spelling typed last wins over the stored "NEEDLE".
    EXPECT_EQ(bar->Combo(ui::id::kSearchText)->itemText(0), "needle");
    QStringList texts;
    for (int i = 0; i < bar->Combo(ui::id::kSearchText)->count(); ++i)
        texts << bar->Combo(ui::id::kSearchText)->itemText(i).toLower();
    // Counted in lower case, so a leftover "NEEDLE" would make this 2.
    EXPECT_EQ(texts.count("needle"), 1);
    EXPECT_EQ(bar->Combo(ui::id::kPaths)->itemText(0), root.path());
    EXPECT_EQ(bar->Combo(ui::id::kFileSpecs)->itemText(0), ".txt");
}

// Enter in any of the three fields searches the "Paths:" directories, as F5 does, and still
// moves that field's text to the top of its list.
TEST_F(SearchTest, EnterInAFieldSearchesThePaths)
{
    const QString hit = Write("x.txt", "needle");
    app::OptionsBar* bar = frame->GetOptionsBar();
    int searches = 0;
    // The fields are taken in turn on one frame, and the criteria are set anew each time because
    // the end of a search rewrites them.
    for (const int id : {ui::id::kSearchText, ui::id::kPaths, ui::id::kFileSpecs}) {
        SCOPED_TRACE(id);
        SetCriteria("needle", root.path(), ".txt", false);
        // The progress window of the search before had the keys.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        bar->Combo(id)->lineEdit()->setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(WaitForSearchesToEnd());
        EXPECT_EQ(frame->Session().Started(), ++searches);
        EXPECT_EQ(SearchPaneLines(), QStringList{hit});
        // Compared with what the field shows now, whichever of the three it is.
        EXPECT_EQ(bar->Combo(id)->itemText(0), bar->Combo(id)->currentText());
    }
}

TEST_F(SearchTest, ThreadedSearchLooksInTheOpenFilesDirectory)
{
    // One match lies beside the open file and one in another folder. "/nowhere" in the "Paths:"
    // field must have no effect on this command.
    const QString hit = Write("dir/hit.txt", "needle");
    Write("other/miss.txt", "needle");
    SetCriteria("needle", "/nowhere", ".txt", false);
    Write("dir/open.txt", "x");
    // Open takes names as bytes, hence encodeName. open.txt itself holds no match and stays out of
    // the results.
    frame->Open({QFile::encodeName(root.filePath("dir/open.txt")).toStdString()});
    frame->Router().Execute(ui::id::kThreadedSearch);
    ASSERT_TRUE(WaitForSearchesToEnd());
    EXPECT_EQ(SearchPaneLines(), QStringList{hit});
    // The field receives the folder that was searched, with a closing slash and a separator.
    EXPECT_EQ(frame->GetOptionsBar()->Combo(ui::id::kPaths)->currentText(),
        root.filePath("dir") + "/;");
}

// A folder whose name holds a list separator is searched whole by Threaded Search, and the
// "Paths:" field gets it back as a quoted item that Threaded Search Dir list searches again.
TEST_F(SearchTest, FoldersWithSeparatorsInTheirNamesAreSearchedWhole)
{
    // Each name holds a character that would otherwise split the list: searching "comma,dir"
    // unquoted would look for "comma" and "dir".
    for (const QString name : {"comma,dir", "semi;colon", "bar|dir"}) {
        SCOPED_TRACE(name.toStdString());
        const QString hit = Write(name + "/hit.txt", "needle");
        Write(name + "/open.txt", "x");
        SetCriteria("needle", "/nowhere", ".txt", false);
        frame->Open({QFile::encodeName(root.filePath(name + "/open.txt")).toStdString()});
        frame->Router().Execute(ui::id::kThreadedSearch);
        ASSERT_TRUE(WaitForSearchesToEnd());
        EXPECT_EQ(SearchPaneLines(), QStringList{hit});
        // For "comma,dir" this is the folder's path with its closing slash inside double quotes,
        // followed by a semicolon outside them.
        const QString quoted = '"' + root.filePath(name) + "/\";";
        QComboBox* paths = frame->GetOptionsBar()->Combo(ui::id::kPaths);
        EXPECT_EQ(paths->currentText(), quoted);

        // Takes the first results out of the pane, so the same row below can only come from the
        // second search.
        frame->GetSearchPane()->ShowResults(nullptr);
        frame->Router().Execute(ui::id::kThreadedSearchDirList);
        ASSERT_TRUE(WaitForSearchesToEnd());
        EXPECT_EQ(SearchPaneLines(), QStringList{hit});
    }
}

// A stored "Paths:" entry that quotes a folder with a comma comes back whole and searches it.
TEST_F(SearchTest, AStoredPathsEntryWithACommaSearchesThatFolder)
{
    const QString hit = Write("a,b/hit.txt", "needle");
    const QString other = Write("c/also.txt", "needle");
    // The first folder is quoted because of its comma; the second needs no quotes. The semicolon
    // between them is a real separator.
    const QString entry = '"' + root.filePath("a,b") + "\";" + root.filePath("c");
    {
        // Lives in a block of its own so that the file is closed, and its text written out, before
        // a new frame reads it.
        QFile store(app::SettingsStore().FilePath());
        QDir().mkpath(QFileInfo(store).path());
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(("[Paths]\nCount=1\nPath1=" + entry + "\n").toUtf8());
    }
    // The frame from SetUp was created before the entry was stored, so a new one is needed to pick
    // it up.
    frame = std::make_unique<app::CMainFrame>();
    ASSERT_TRUE(frame->Create());
    QComboBox* paths = frame->GetOptionsBar()->Combo(ui::id::kPaths);
    // One item: the entry is a whole list of folders and must not be taken apart when it is
    // loaded.
    ASSERT_EQ(paths->count(), 1);
    EXPECT_EQ(paths->itemText(0), entry);
    SetCriteria("needle", paths->itemText(0), ".txt", false);
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    ASSERT_TRUE(WaitForSearchesToEnd());
    EXPECT_EQ(SearchPaneLines(), (QStringList{hit, other}));
}

// The list is searched as typed, however long: the directory after 300 characters of other
// entries is walked too.
TEST_F(SearchTest, ALongPathListIsSearchedWhole)
{
    const QString hit = Write("far/hit.txt", "needle");
    QString list;
    // Entries 0 to 9 take 16 characters each and later ones 17, so the loop stops after 19 entries
    // with 313 characters.
    for (int i = 0; list.size() < 300; ++i)
        list += QStringLiteral("/nowhere/entry%1;").arg(i);
    SetCriteria("needle", list + root.filePath("far"), ".txt", false);
    frame->Router().Execute(ui::id::kThreadedSearchDirList);
    ASSERT_TRUE(WaitForSearchesToEnd());
    EXPECT_EQ(SearchPaneLines(), QStringList{hit});
}

// Tests the arithmetic alone, with no frame or search, so the screen and window sizes can be
// chosen freely.
TEST(SearchingDlg, ProgressWindowsCascade)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize window(300, 40);
    struct Case {
        int run;
        QPoint expected;
    };
    // Run 30 would stand at 900, 1240; the height is held to 1024 - 40 = 984. Run 50 would stand
    // at 1500 across and is held to 1280 - 300 = 980.
    const Case cases[] = {{1, {30, 80}}, {2, {60, 120}}, {3, {90, 160}},
        {30, {900, 984}}, {50, {980, 984}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        EXPECT_EQ(results::CSearchingDlg::CascadePosition(screen, QPoint(0, 0), window, c.run), c.expected);
    }
    // From a client area's corner, and held on the screen there too.
    const QPoint client(200, 150);
    // The same steps counted from 200, 150. Run 30 now reaches 1100 across and is held to 980,
    // which it was not from the screen's corner.
    const Case fromClient[] = {{1, {230, 230}}, {2, {260, 270}}, {30, {980, 984}}};
    for (const Case& c : fromClient) {
        SCOPED_TRACE(c.run);
        EXPECT_EQ(results::CSearchingDlg::CascadePosition(screen, client, window, c.run), c.expected);
    }
}

} // namespace
