/*
 * Checks a real main window from outside: its splitters, options bar, focus keys and commands.
 * FrameTest makes a new window for each test, with no settings file and the keyboard active, so
 * the tests can rely on first-run state. Layout tests resize the window, let the event loop run
 * and read the sizes back. Command tests go through the router and compare its checked state with
 * what the window reports. A test that opens a modal dialog queues the answer before it runs the
 * command.
 */
#include "FrameFixture.h"

#include "app/FocusFrame.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/status/StatWnd.h"
#include "app/status/StsMtr.h"
#include "guisupport/ModalAnswer.h"
#include "results/ListWnd.h"
#include "results/SearchPane.h"
#include "viewer/FileView.h"
#include "ui/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

using FrameLayoutTest = FrameTest;

// Follows the widget tree from the central widget down: the left column beside the viewer, then
// the message pane above the lists, then the directory pane above the search pane. Each cast gives
// null for a widget of another type, so the assertions end the test before a wrong layout is
// dereferenced.
TEST_F(FrameLayoutTest, ThreeNestedSplittersHoldTheFourPanes)
{
    auto* outer = qobject_cast<QSplitter*>(frame->centralWidget());
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->count(), 2);
    EXPECT_EQ(outer->orientation(), Qt::Horizontal);
    EXPECT_EQ(outer->widget(1), frame->GetFileView());

    auto* left = qobject_cast<QSplitter*>(outer->widget(0));
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->count(), 2);
    EXPECT_EQ(left->orientation(), Qt::Vertical);
    auto* message = qobject_cast<app::CStatWnd*>(left->widget(0));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message, frame->GetMessagePane());
    EXPECT_EQ(message->GetControlId(), ui::id::kMessagePane);

    auto* lists = qobject_cast<QSplitter*>(left->widget(1));
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->count(), 2);
    EXPECT_EQ(lists->orientation(), Qt::Vertical);
    EXPECT_EQ(lists->widget(0), frame->GetDirPane());
    EXPECT_EQ(lists->widget(1), frame->GetSearchPane());
}

TEST_F(FrameLayoutTest, RowsKeepTheirSizesAndTheLastTakesTheRest)
{
    QWidget* message = frame->GetMessagePane();
    QWidget* dir = frame->GetDirPane();
    QWidget* search = frame->GetSearchPane();
    frame->resize(900, 700);
    // Runs the event loop so that the resize and the layout after it are done before any height is
    // read.
    QTest::qWait(50);
    const int messageHeight = message->height();
    const int dirHeight = dir->height();
    const int searchHeight = search->height();
    ASSERT_GT(messageHeight, 0);
    // The search pane has to be able to give up the whole 150 pixels lost below (700 to 550); were
    // it lower, the rows above would have to shrink too and the equal heights could not hold.
    ASSERT_GT(searchHeight, 150);
    frame->resize(900, 550);
    QTest::qWait(50);
    EXPECT_EQ(message->height(), messageHeight);
    EXPECT_EQ(dir->height(), dirHeight);
    EXPECT_EQ(search->height(), searchHeight - 150);
    // In a window too low for the lists the message pane still keeps its row.
    frame->resize(900, 250);
    QTest::qWait(50);
    EXPECT_EQ(message->height(), messageHeight);
}

// A narrower or wider window changes both columns in proportion, so the viewer keeps its part.
TEST_F(FrameLayoutTest, ColumnsShareAChangeOfWidthInProportion)
{
    auto* outer = qobject_cast<QSplitter*>(frame->centralWidget());
    frame->resize(1000, 700);
    QTest::qWait(50);
    // The sizes leave out the splitter's handle, so their sum is the width the two columns really
    // share.
    const int total = outer->sizes()[0] + outer->sizes()[1];
    // The second column is the remainder, so the integer division loses no pixel: a total of 995
    // gives 298 and 697.
    outer->setSizes({total * 3 / 10, total - total * 3 / 10});
    // Both widths are tried in turn on the same window, so the 30 percent share must survive
    // narrowing to 600 and then widening from there to 1200.
    for (const int width : {600, 1200}) {
        SCOPED_TRACE(width);
        frame->resize(width, 700);
        QTest::qWait(50);
        const QList<int> sizes = outer->sizes();
        // The tolerance takes up rounding to whole pixels; at a total near 600 it allows about 12
        // pixels either way.
        EXPECT_NEAR(static_cast<double>(sizes[0]) / (sizes[0] + sizes[1]), 0.3, 0.02);
    }
}

TEST_F(FrameLayoutTest, MessagePaneShowsTheCurrentDirectory)
{
    app::CStatWnd* message = frame->GetMessagePane();
    // QDir gives the directory without a closing slash while the pane and the frame keep one. The
    // pane holds text, the frame the bytes of the file name encoding, hence the two conversions.
    EXPECT_EQ(message->GetText(), QDir::currentPath() + u'/');
    EXPECT_EQ(frame->GetCurrentPath(), QFile::encodeName(QDir::currentPath() + u'/').toStdString());
}

TEST_F(FrameLayoutTest, CaptionBeforeAFileIsOpened)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("View - Trawlix"));
}

TEST_F(FrameLayoutTest, OptionsBarHoldsEveryControlWithItsLabel)
{
    app::OptionsBar* bar = frame->GetOptionsBar();
    for (int id : {ui::id::kSearchText, ui::id::kPaths, ui::id::kFileSpecs}) {
        SCOPED_TRACE(id);
        ASSERT_NE(bar->Combo(id), nullptr);
        EXPECT_TRUE(bar->Combo(id)->isEditable());
    }
    // The ampersands mark the shortcut letters and are part of the text the widgets return, so
    // they belong in the expected strings.
    const std::pair<int, const char*> boxes[] = {{ui::id::kCheckCase, "&Check Case"},
        {ui::id::kWholeWords, "&Whole Words"}, {ui::id::kDeepSearch, "&Deep Search"}};
    for (const auto& [id, text] : boxes) {
        SCOPED_TRACE(text);
        ASSERT_NE(bar->CheckBox(id), nullptr);
        EXPECT_EQ(bar->CheckBox(id)->text().toStdString(), text);
    }
    EXPECT_EQ(bar->SearchId()->text(), QStringLiteral("__"));
    QStringList labels;
    // The search for labels goes through all descendants, so a label may sit in a nested widget of
    // the bar and still be found.
    for (const QLabel* label : bar->findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"Search &Text", "&Paths:", "Fi&le Specs:", "Search ID"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
}

TEST_F(FrameLayoutTest, BarsAndTheirCommands)
{
    struct Case {
        int command;
        QWidget* bar;
    };
    const Case cases[] = {{ui::id::kViewToolbar, frame->GetToolBar()},
        {ui::id::kViewStatusBar, frame->GetStatusBar()},
        {ui::id::kOptionsBar, frame->GetOptionsBar()}};
    // Every bar starts shown and checked; the first run of its command hides it and the second
    // brings it back, so the check mark and the widget are compared in both states. isHidden()
    // tells whether the bar itself was hidden, whatever the state of its parents.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(frame->Router().QueryState(c.command).checked);
        EXPECT_TRUE(frame->Router().Execute(c.command));
        EXPECT_TRUE(c.bar->isHidden());
        EXPECT_FALSE(frame->Router().QueryState(c.command).checked);
        EXPECT_TRUE(frame->Router().Execute(c.command));
        EXPECT_FALSE(c.bar->isHidden());
    }
}

// The window opens ready for a search text to be typed.
TEST_F(FrameLayoutTest, TheKeysGoToTheSearchTextAtStartUp)
{
    QComboBox* combo = frame->GetOptionsBar()->Combo(ui::id::kSearchText);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // An editable combo box hands the focus to its line edit, so the focus may be on the combo or
    // on a child of it.
    EXPECT_TRUE(QApplication::focusWidget() == combo
                || combo->isAncestorOf(QApplication::focusWidget()));
    // The keys are sent to whatever has the focus and not to the combo, so the text arrives only
    // if the focus was right.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("needle"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("needle"));
}

TEST_F(FrameLayoutTest, EnterInAComboMovesItsTextToTheTopIgnoringCase)
{
    // Enter also searches: the paths name an empty folder.
    QTemporaryDir empty;
    frame->GetOptionsBar()->Combo(ui::id::kPaths)->setEditText(empty.path());
    QComboBox* combo = frame->GetOptionsBar()->Combo(ui::id::kSearchText);
    combo->addItems({"alpha", "Needle", "omega"});
    struct Case {
        const char* typed;
        QStringList expected;
    };
    // The cases share one combo and each starts from the list the one before left. Empty text adds
    // nothing; "NEEDLE" replaces "Needle" with the new spelling and goes to the top, still three
    // entries; "new" matches none and makes four.
    const Case cases[] = {
        {"", {"alpha", "Needle", "omega"}},
        {"NEEDLE", {"NEEDLE", "alpha", "omega"}},
        {"new", {"new", "NEEDLE", "alpha", "omega"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        combo->setEditText(QString::fromLatin1(c.typed));
        combo->lineEdit()->setFocus();
        // Keys go where the keyboard focus is, as a user's keys do.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, c.expected);
    }
}

TEST_F(FrameLayoutTest, TypingAPrefixOfAnEntryKeepsWhatWasTyped)
{
    QComboBox* combo = frame->GetOptionsBar()->Combo(ui::id::kPaths);
    combo->addItem(QStringLiteral("/home/user/projects"));
    // Adding an item to an empty combo box selects it and fills in its text, so the edit is
    // cleared before typing. Inline completion would then turn "/home" into the whole entry, which
    // the last check rules out.
    combo->setEditText(QString());
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("/home"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("/home"));
}

TEST_F(FrameLayoutTest, EnterOutsideTheCombosDoesNothing)
{
    QComboBox* combo = frame->GetOptionsBar()->Combo(ui::id::kPaths);
    const int before = combo->count();
    QCheckBox* box = frame->GetOptionsBar()->CheckBox(ui::id::kDeepSearch);
    // The check box is in the same bar as the combos, so this shows that Return adds an entry only
    // from a combo, not from any control of the bar.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(combo->count(), before);
}

TEST_F(FrameLayoutTest, TheOptionsBarEditsTheSessionsCriteria)
{
    app::OptionsBar* bar = frame->GetOptionsBar();
    bar->Combo(ui::id::kSearchText)->setEditText(QStringLiteral("abcdef"));
    bar->CheckBox(ui::id::kWholeWords)->setChecked(true);
    // A reference to the session's own criteria, so the later checks see each edit of the bar
    // without asking for it again.
    const search::CSearchCrit& criteria = frame->Session().Criteria();
    EXPECT_EQ(criteria.m_text, "abcdef");
    EXPECT_TRUE(criteria.m_wholeWords);
    EXPECT_FALSE(criteria.m_matchCase);
    // Longer text is cut: of the 600 characters typed, just kMaxCriteriaLength reach the criteria.
    bar->Combo(ui::id::kSearchText)->setEditText(QString(600, u'x'));
    EXPECT_EQ(criteria.m_text, std::string(search::kMaxCriteriaLength, 'x'));

    // Criteria set elsewhere, with bytes that are no UTF-8, show in the bar and keep their bytes.
    search::CSearchCrit shown = criteria;
    // A lone byte E9 is not valid UTF-8; the bar shows it as the letter é. If showing it wrote the
    // text back to the session, the byte would become the pair C3 A9, which the last check would
    // catch.
    shown.m_text = "caf\xe9";
    shown.m_paths = "/a;/b";
    shown.m_deep = true;
    frame->Session().SetCriteria(shown);
    EXPECT_EQ(bar->Combo(ui::id::kSearchText)->currentText(), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(bar->Combo(ui::id::kPaths)->currentText(), QStringLiteral("/a;/b"));
    EXPECT_TRUE(bar->CheckBox(ui::id::kDeepSearch)->isChecked());
    EXPECT_EQ(frame->Session().Criteria().m_text, "caf\xe9");
}

TEST_F(FrameLayoutTest, FunctionKeysMoveTheFocusRoundThePanes)
{
    QWidget* view = frame->GetFileView();
    QWidget* dir = frame->GetDirPane();
    QWidget* search = frame->GetSearchPane();
    // Gives every pane a policy that accepts the focus, so the moves below depend on the commands
    // alone.
    for (QWidget* pane : {view, dir, search})
        pane->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    frame->Router().Execute(ui::id::kNextPane);
    EXPECT_TRUE(dir->hasFocus() || dir->isAncestorOf(QApplication::focusWidget()));
    // From the directory pane the first step back reaches the viewer and the second goes round the
    // end to the search pane.
    frame->Router().Execute(ui::id::kPrevPane);
    frame->Router().Execute(ui::id::kPrevPane);
    EXPECT_TRUE(search->hasFocus() || search->isAncestorOf(QApplication::focusWidget()));
}

// The pane that has the keys shows a frame, the others none; F6 goes round them.
TEST_F(FrameLayoutTest, ThePaneWithTheFocusShowsAFrame)
{
    // The array must follow the order in which kNextPane visits the panes, since the outer loop
    // expects the next element to have the focus after each command.
    QWidget* panes[] = {frame->GetFileView(), frame->GetDirPane(), frame->GetSearchPane()};
    frame->GetFileView()->setFocus();
    for (QWidget* focused : panes) {
        SCOPED_TRACE(focused->objectName().toStdString());
        for (QWidget* pane : panes) {
            const auto* focusFrame = pane->findChild<app::FocusFrame*>();
            ASSERT_NE(focusFrame, nullptr);
            EXPECT_EQ(focusFrame->isVisible(), pane == focused);
        }
        frame->Router().Execute(ui::id::kNextPane);
    }
    // With the focus in the options bar no pane has the keys, so the last frame shown must go too.
    frame->GetOptionsBar()->Combo(ui::id::kSearchText)->setFocus();
    for (QWidget* pane : panes)
        EXPECT_FALSE(pane->findChild<app::FocusFrame*>()->isVisible());
}

} // namespace

namespace {

using FrameCommandsTest = FrameTest;

TEST_F(FrameCommandsTest, LineNumbersToggleAndShowTheirCheck)
{
    EXPECT_TRUE(frame->Router().QueryState(ui::id::kLineNumbers).checked);
    // The first run turns the numbers off and the second on again; the router's check has to
    // follow the frame's value of 0 or 1.
    EXPECT_TRUE(frame->Router().Execute(ui::id::kLineNumbers));
    EXPECT_EQ(frame->GetLineNumbers(), 0);
    EXPECT_FALSE(frame->Router().QueryState(ui::id::kLineNumbers).checked);
    EXPECT_TRUE(frame->Router().Execute(ui::id::kLineNumbers));
    EXPECT_EQ(frame->GetLineNumbers(), 1);
}

TEST_F(FrameCommandsTest, SetFontTakesTheChosenFontAndKeepsItOnCancel)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const QString family = families.last();
    // The command does not return while its dialog is open, so the answer is queued first. The
    // family is captured by value because the answer runs later, inside that dialog.
    guisupport::AnswerNextModal([family](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentFont(QFont(family));
        dialog->accept();
    });
    EXPECT_TRUE(frame->Router().Execute(ui::id::kSetFont));
    // Keeps a copy of the font, against which the frame's font is compared after the cancelled
    // dialog.
    const app::LogFont chosen = frame->GetLogFont();
    EXPECT_EQ(chosen.lfFaceName, family);
    EXPECT_GT(chosen.lfHeight, 0);

    guisupport::AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_TRUE(frame->Router().Execute(ui::id::kSetFont));
    EXPECT_EQ(frame->GetLogFont(), chosen);
}

} // namespace
