// The menus, the toolbar and every accelerator of the main window against the program's table
// of commands as the user sees them.
#include "FrameFixture.h"

#include "app/status/StsMtr.h"
#include "guisupport/DarkPalette.h"
#include "guisupport/ModalAnswer.h"
#include "ui/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// Compares the actions of the main window with tables of expected menus, keys and toolbar buttons.
// The tables give command ids as plain numbers, so a changed id fails a test, and they are matched
// by position, so their order counts. An action carries its id in data(), and the router finds the
// action for an id. Tests that press keys or change a command's state put their own handlers and
// rules into the view's command map. The palette and the icon theme belong to the whole
// application, so the tests that change them put the former ones back at their end.
struct Row {
    // Title of the menu that holds the item. It serves only to name the row when a check fails;
    // the titles themselves are compared in a list of their own.
    const char* menu;
    const char* text; // empty: a separator
    // Expected data() of the action. The menu test takes 0, not the empty text, as the sign of a
    // separator.
    int id;
    const char* prompt;
    // Expected tool tip, or empty for one that is left unchecked.
    const char* tip;
};

// Row i belongs to item i of all menus laid end to end, so a new menu item needs its row at the
// same place, and a separator needs one with id 0. Texts are compared character by character,
// including the ampersand of the mnemonic and the tab before the key.
const Row kMenuRows[] = {
    {"&File", "&Open...\tCtrl+O", 57601, "Open an existing document", "Open File (Ctrl+O)"},
    {"&File", "&Save As...", 32785, "Save current selection to a new file name", "Save As"},
    {"&File", "Close &File", 32780, "Close the open file", "Close File"},
    {"&File", "Open in &Editor\tCtrl+E", 32810,
        "Open the file in the editor set on the Display page, at the top line",
        "Open in Editor (Ctrl+E)"},
    {"&File", "", 0, "", ""},
    {"&File", "Translate &a file....", 32792, "Rewrite a file while changing selected characters", ""},
    {"&File", "", 0, "", ""},
    {"&File", "C&hange Directory", 32784, "Change drive/directory", "Change Drive/Dir"},
    {"&File", "", 0, "", ""},
    {"&File", "&Print...\tCtrl+P", 57607, "Print the active document", "Print"},
    {"&File", "Print Pre&view", 57608, "Display full pages", "Print Preview"},
    {"&File", "Print Set&up...", 57606, "Change the printer and printing options", ""},
    {"&File", "Print Search Lis&t...", 32790, "Print the list of files in the Search pane", ""},
    {"&File", "Save Results as Text, CSV or &JSON...", 32815,
     "Save the search pane's files and lines as text, CSV or JSON Lines", "Save Results As"},
    {"&File", "Print Selected &Lines", 32793, "Print only the selected lines", "Print Selected"},
    {"&File", "", 0, "", ""},
    {"&File", "&Configure...", 111, "Configure options....", ""},
    {"&File", "&Reset Search Data", 32779, "Reset search criteria history", "Clear Search"},
    {"&File", "", 0, "", ""},
    {"&File", "&Delete", 32775, "Deletes current file", "Delete File"},
    {"&File", "", 0, "", ""},
    {"&File", "E&xit\tCtrl+Q", 57665, "Quit the application; prompts to save documents", ""},
    {"&Edit", "&Undo\tCtrl+Z", 57643, "Undo the last action", "Undo (Ctrl+Z)"},
    {"&Edit", "&Redo\tCtrl+Shift+Z", 57644, "Redo the previously undone action",
     "Redo (Ctrl+Shift+Z)"},
    {"&Edit", "", 0, "", ""},
    {"&Edit", "Cu&t\tShft+Del", 57635, "Cut the selection and put it on the Clipboard",
     "Cut to Clipboard (Shift+Del)"},
    {"&Edit", "&Copy\tCtrl+C", 57634, "Copy the selection and put it on the Clipboard",
     "Copy Clipboard (Ctrl+C)"},
    {"&Edit", "&Append\tCtrl+A", 32782, "Append selection to clipboard",
     "Append Clipboard (Ctrl+A)"},
    {"&Edit", "&Paste\tCtrl+V", 57637, "Insert Clipboard contents", "Paste (Ctrl+V)"},
    {"&Edit", "&Delete\tCtrl+D", 57632, "Erase the selection", ""},
    {"&Edit", "Cl&ear Clipboard\tCtrl+R", 32783, "Empty clipboard", "Empty Clipboard"},
    {"&Edit", "", 0, "", ""},
    {"&Edit", "&Find First\tShift-F3", 32771, "Find first line which matches search text",
     "Find First"},
    {"&Edit", "Find &Next\tF3", 32772, "Find next line which matches search text", "Find Next (F3)"},
    {"&Edit", "&Goto Selection\tCtrl+F3", 32781, "Goto current selection", "Goto Selection"},
    {"&Edit", "", 0, "", ""},
    {"&Edit", "Find/Rep&lace...\tCtrl+F", 57641, "Replace specific text with different text", ""},
    {"&Edit", "F&ind/Delete...\tCtrl+I", 32787, "Find & delete all matching records", ""},
    {"&Edit", "Find/Replace Colun&m...\tCtrl+M", 32788, "Replace string at column x with a new one",
     ""},
    {"&Edit", "&Set Record Length...\tCtrl+L", 32786, "Pad/Truncate Record Length as needed",
     "Set LRECL"},
    {"&Search", "&Specified Directory(s)\tShift-F9", 32770, "Search all specified paths",
     "Search Paths"},
    {"&Search", "", 0, "", ""},
    {"&Search", "&History List", 32778, "Display recent file history", "Disp. History"},
    {"&Search", "&Threaded Search", 32795, "Threaded Search of Current Directgory", ""},
    {"&Search", "Threaded Search &Dir list\tF5", 32796, "Threaded search of dir.s in combo box",
     "Threaded Search of directories (F5)"},
    {"&Search", "", 0, "", ""},
    {"&Search", "Search &Within Results", 32811,
     "Search the files the search pane lists with the search text", "Search Within Results"},
    {"&Search", "&Remove From Results", 32812,
     "Drop the selected files and lines from the search pane", "Remove From Results"},
    {"&Search", "Replace &in Files...\tCtrl+Shift+H", 32840,
     "Replace the search text in the files the search pane lists, with a preview and a backup",
     "Replace in Files"},
    {"&Search", "&Undo Last Replace", 32841,
     "Put back the files the last Replace in Files changed", "Undo Last Replace"},
    {"&Search", "Next &Match\tF4", 32813,
     "Open the found file at the next match of the search pane's results", "Next Match"},
    {"&Search", "Pre&vious Match\tShift+F4", 32814,
     "Open the found file at the previous match of the search pane's results",
     "Previous Match"},
    {"&View", "&Toolbar", 59392, "Show or hide the toolbar", ""},
    {"&View", "&Status Bar", 59393, "Show or hide the status bar", ""},
    {"&View", "&Line Numbers", 120, "Toggle line numbers on/off", "Toggle Line #s"},
    {"&View", "&Options Bar", 32776, "Show or hide the options bar", "Toggle Options"},
    {"&View", "", 0, "", ""},
    {"&View", "Set &Font", 32774, "Changes font used to display file", "Change Font"},
    {"&View", "&Ruler", 32789, "Display a floating ruler", "Toggle Ruller"},
    {"&View", "", 0, "", ""},
    {"&View", "&Matching Lines", 32801,
     "Show the matching lines of each found file in the search pane", "Matching Lines"},
    {"&View", "&Highlight Matches", 32802,
     "Highlight every match of the search text in the file", "Highlight Matches"},
    {"&View", "Follo&w", 32803, "Keep the end of the file in view as lines are added to it",
     "Follow"},
    {"&View", "&Encoding", 32804, "Read the open file again in another encoding", "Encoding"},
    {"&View", "", 0, "", ""},
    {"&View", "&Next Search", 32797, "View next file search results", "View next search"},
    {"&View", "&Prior Search", 32798, "View prior file search results", "View prior search"},
    {"&Help", "&Index\tF1", 57666, "Help on Trawlix", "Help (F1)"},
    {"&Help", "&About \tAlt-F1", 57664,
     "Display program information, version number and copyright", ""},
};

// One key and the command it runs. Several entries may share an id.
struct Key {
    // Written in the form QKeySequence parses, which need not be the menu's wording: Shift+F3 here
    // is Shift-F3 in the menu item.
    const char* key;
    int id;
};

// Used in two ways: to tell which menu items must show a key, and to press every key in turn. A
// command can have several keys: 57644 is run by Ctrl+Shift+Z and Ctrl+Y, and 32796 by F5,
// Ctrl+Return and Ctrl+Enter. Commands that have a key but no menu item, such as 57680 on F6, have
// their prompts in kKeyOnly.
const Key kAccelerators[] = {
    {"Ctrl+A", 32782}, {"Ctrl+C", 57634}, {"Ctrl+D", 57632}, {"Ctrl+E", 32810},
    {"Ctrl+F", 57641},
    {"Ctrl+I", 32787}, {"Ctrl+L", 32786}, {"Ctrl+M", 32788}, {"Ctrl+N", 57600},
    {"Ctrl+O", 57601}, {"Ctrl+P", 57607}, {"Ctrl+R", 32783}, {"Ctrl+S", 57603},
    {"Ctrl+V", 57637}, {"Alt+Backspace", 32777}, {"Shift+Del", 57635}, {"F1", 57666},
    {"Alt+F1", 57664}, {"F3", 32772}, {"Ctrl+F3", 32781}, {"Shift+F3", 32771},
    {"F6", 57680}, {"Shift+F6", 57681}, {"F9", 32769}, {"Shift+F9", 32770},
    {"F4", 32813}, {"Shift+F4", 32814},
    {"Ctrl+Ins", 57634}, {"Shift+Ins", 57637}, {"Ctrl+X", 57635}, {"Ctrl+Z", 57643},
    {"Ctrl+Shift+Z", 57644}, {"Ctrl+Y", 57644},
    {"F5", 32796}, {"Ctrl+Return", 32796}, {"Ctrl+Enter", 32796}, {"Ctrl+Shift+H", 32840}, {"Ctrl+Q", 57665},
};

// Key-only commands and their prompts.
const Row kKeyOnly[] = {
    {"", "", 32777, "Display Previous File", "Display Prev. File"},
    {"", "", 57680, "Switch to the next window pane", ""},
    {"", "", 57681, "Switch back to the previous window pane", ""},
    {"", "", 57603, "Save the active document", ""},
    {"", "", 32769, "Searches directory of the current file", "Search Dir"},
    {"", "", 57600, "Create a new document", ""},
};

// Command ids from left to right, with 0 for a separator. Separators are actions of the toolbar
// too, so they count towards its size.
const int kToolbar[] = {57601, 32810, 32784, 57608, 32775, 0, 57635, 57634, 32782, 57637, 57643,
    57644, 0, 32772,
    32796, 32778, 32798, 32797, 0, 32776, 120, 32789, 32774, 0, 57666};

void ExpectPrompt(const QAction* action, const Row& row)
{
    EXPECT_EQ(action->statusTip().toStdString(), row.prompt);
    // An action with no tool tip of its own reports one made from its text, so toolTip() would not
    // be empty for such a row and the comparison is left out. The status tip has no such fallback
    // and is compared even when empty.
    if (*row.tip) {
        EXPECT_EQ(action->toolTip().toStdString(), row.tip);
    }
}

using MenuTest = FrameTest;

TEST_F(MenuTest, MenusHoldEveryItemInOrderWithItsPrompt)
{
    // Filled menu after menu, so that an index into this list is also an index into kMenuRows.
    std::vector<QAction*> items;
    std::vector<std::string> menus;
    for (QAction* top : frame->menuBar()->actions()) {
        menus.push_back(top->text().toStdString());
        for (QAction* item : top->menu()->actions())
            items.push_back(item);
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&Search", "&View", "&Help"}));
    // Has to end the test when the counts differ, because the loop uses the index of an item to
    // read the table and could run past its end.
    ASSERT_EQ(items.size(), std::size(kMenuRows));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Row& row = kMenuRows[i];
        SCOPED_TRACE(std::string(row.menu) + " " + row.text);
        if (row.id == 0) {
            EXPECT_TRUE(items[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(items[i]->text().toStdString(), row.text);
        EXPECT_EQ(items[i]->data().toInt(), row.id);
        // Keys are shown by the item text alone; none comes from a shortcut on the action.
        EXPECT_TRUE(items[i]->shortcut().isEmpty());
        ExpectPrompt(items[i], row);
    }
}

// A command with a key shows it in its menu item, and a toolbar button in its tip.
TEST_F(MenuTest, EveryCommandWithAKeyShowsItInItsMenuItem)
{
    // Finds menus at any depth below the menu bar, so the rule holds for submenus as well.
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) {
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            SCOPED_TRACE(action->text().toStdString());
            const int id = action->data().toInt();
            // The check works both ways: 32810 is in the table with Ctrl+E, so its text needs a
            // tab, while 32785 is not, so a tab there would fail. Which key follows the tab is
            // settled by the texts in kMenuRows.
            const bool hasKey = std::any_of(std::begin(kAccelerators), std::end(kAccelerators),
                [id](const Key& key) { return key.id == id; });
            EXPECT_EQ(action->text().contains(u'\t'), hasKey);
        }
    }
    // This command has three keys, and both the menu text and the tool tip name F5 alone.
    const QAction* search = frame->Router().Action(32796);
    EXPECT_EQ(search->text(), "Threaded Search &Dir list\tF5");
    EXPECT_EQ(search->toolTip(), "Threaded Search of directories (F5)");
}

TEST_F(MenuTest, KeyOnlyCommandsCarryTheirPrompts)
{
    // No menu holds these commands, so their actions are fetched from the router, which must have
    // one for each id.
    for (const Row& row : kKeyOnly) {
        SCOPED_TRACE(row.id);
        const QAction* action = frame->Router().Action(row.id);
        ASSERT_NE(action, nullptr);
        ExpectPrompt(action, row);
    }
}

// The share of an icon's ink (its pixels more opaque than not) whose lightness stands apart
// from the background's.
double InkThatStandsOut(const QIcon& icon, const QColor& background)
{
    const QImage image = icon.pixmap(QSize(22, 22)).toImage().convertToFormat(
        QImage::Format_ARGB32);
    int ink = 0;
    int apart = 0;
    // The loops go by the size of the image, since an icon may give a pixmap smaller than the one
    // asked for, or a larger one on a screen with a scale factor.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Alpha runs from 0 to 255, so this leaves out the clear background and the faint edge
            // pixels, which would blur the result.
            if (pixel.alpha() < 128)
                continue;
            ++ink;
            // Lightness also runs from 0 to 255. On a background of 240 a pixel of 60 differs by
            // 180 and counts; one of 210 differs by 30 and does not. A difference of exactly 40
            // does not count either.
            apart += std::abs(pixel.lightness() - background.lightness()) > 40;
        }
    }
    // An icon without ink yields 0.0 instead of a division by zero, and so fails the caller's
    // limit. With 120 of 300 ink pixels apart the share is 0.4. The cast keeps the division from
    // being done in integers.
    return ink == 0 ? 0.0 : static_cast<double>(apart) / ink;
}

// Each toolbar button, in a light and in a dark palette, shows a good part of its picture apart
// from the toolbar behind it (a dark glyph on a dark toolbar shows next to nothing).
TEST_F(MenuTest, ToolbarIconsShowInALightAndADarkPalette)
{
    // The palette the application has at this point serves as the light one, and is also what is
    // restored after the loop.
    const QPalette light = QApplication::palette();
    for (const QPalette& palette : {light, guisupport::DarkPalette()}) {
        // Set before the icons are read, so that an icon which follows the palette is measured in
        // the form that goes with this background.
        QApplication::setPalette(palette);
        const QColor background = palette.color(QPalette::Window);
        for (const QAction* action : frame->GetToolBar()->actions()) {
            if (action->isSeparator())
                continue;
            SCOPED_TRACE(action->toolTip().toStdString() + " on " + background.name().toStdString());
            // More than three in ten ink pixels must stand apart, so an icon may still have a
            // large part, such as shading, close to the background.
            EXPECT_GT(InkThatStandsOut(action->icon(), background), 0.3);
        }
    }
    QApplication::setPalette(light);
}

TEST_F(MenuTest, ToolbarHoldsItsButtonsAndSeparatorsInOrderWithIcons)
{
    const QList<QAction*> buttons = frame->GetToolBar()->actions();
    ASSERT_EQ(buttons.size(), static_cast<qsizetype>(std::size(kToolbar)));
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(kToolbar[i]);
        if (kToolbar[i] == 0) {
            EXPECT_TRUE(buttons[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(buttons[i]->data().toInt(), kToolbar[i]);
        EXPECT_FALSE(buttons[i]->icon().isNull());
        // An icon can be non-null and still have no picture, for example when its image file
        // cannot be loaded, so the pixmap is checked as well.
        EXPECT_FALSE(buttons[i]->icon().pixmap(22, 22).isNull());
        EXPECT_FALSE(buttons[i]->toolTip().isEmpty());
    }
}

TEST_F(MenuTest, EveryAcceleratorRunsItsCommand)
{
    std::vector<int> ran;
    for (const Key& key : kAccelerators) {
        ui::CommandMap& view = frame->Router().Map(app::Target::View);
        // The handler only notes the id, so pressing a key has a result that can be compared. An
        // id with two keys, such as 57634, is registered twice here, and the check below still
        // expects one run for each key press. The list is captured by reference and has to outlive
        // the key presses.
        view.On(key.id, [&ran, id = key.id] { ran.push_back(id); });
        // The view's rule comes first, so frame rules such as an empty file history do not
        // disable the key here.
        view.OnUpdate(key.id, [](ui::CmdUI& ui) { ui.Enable(true); });
    }
    // A widget that uses no key itself has the focus, as the file view would.
    auto* pane = new QWidget(frame.get());
    // The frame is the parent of this widget and deletes it.
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->show();
    for (const Key& key : kAccelerators) {
        SCOPED_TRACE(key.key);
        pane->setFocus();
        // Emptied for each key, so the comparison sees what this key alone did. Ctrl+Ins must
        // leave exactly {57634}: no entry, another id or a second entry fails.
        ran.clear();
        const QKeySequence sequence(QString::fromLatin1(key.key));
        QTest::keySequence(frame.get(), sequence);
        EXPECT_EQ(ran, std::vector<int>{key.id});
    }
}

TEST_F(MenuTest, DisabledCommandsKeyDoesNothing)
{
    bool ran = false;
    // The handler is registered although it must not run: with it in place, a flag that stays
    // false is the work of the rule that disables the command, not of a missing handler.
    frame->Router().Map(app::Target::View).On(ui::id::kEditCopy, [&ran] { ran = true; });
    frame->Router().Map(app::Target::View).OnUpdate(ui::id::kEditCopy,
        [](ui::CmdUI& ui) { ui.Enable(false); });
    QTest::keyClick(frame.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(ran);
}

TEST_F(MenuTest, RulesAreAskedWhenAMenuOpensAndWhileTheToolbarIdles)
{
    // The rule below reads this flag by reference, so the test can change the answer without the
    // frame being told. That separates a change of the answer from the moment the rule is asked.
    bool allowed = false;
    ui::CommandMap& view = frame->Router().Map(app::Target::View);
    // An empty handler is enough, as the test looks only at the enabled state.
    view.On(ui::id::kEditCopy, [] {});
    view.OnUpdate(ui::id::kEditCopy, [&allowed](ui::CmdUI& ui) { ui.Enable(allowed); });
    QAction* copy = frame->Router().Action(ui::id::kEditCopy);
    frame->UpdateIdleState();
    EXPECT_FALSE(copy->isEnabled());

    allowed = true;
    EXPECT_FALSE(copy->isEnabled()); // nothing asked yet
    // Index 1 is the Edit menu, the second title of the menu bar.
    QMenu* edit = frame->menuBar()->actions().at(1)->menu();
    // popup() returns at once, where exec() would wait for the menu to close, so the action can be
    // checked while the menu is open.
    edit->popup(QPoint(0, 0));
    EXPECT_TRUE(copy->isEnabled());
    edit->close();

    // This time the test opens no menu and makes no update call itself. The action has to become
    // disabled through the frame's own idle update, within two seconds.
    allowed = false;
    EXPECT_TRUE(guisupport::WaitFor([copy] { return !copy->isEnabled(); }, 2000));
}

TEST_F(MenuTest, ToolbarButtonShowsItsPromptInTheStatusBar)
{
    // Wide enough for every button: a narrow window keeps the last ones behind the toolbar's
    // extension arrow.
    frame->resize(1200, 700);
    // Lets the toolbar take its new layout before the mouse is moved to the place of the button.
    QTest::qWait(50);
    QToolBar* toolBar = frame->GetToolBar();
    QWidget* button = toolBar->widgetForAction(frame->Router().Action(ui::id::kSetFont));
    ASSERT_NE(button, nullptr);
    // Only the pointer moves, with no click, so the command does not run. The prompt arrives
    // through events, which is why the text is waited for.
    QTest::mouseMove(button);
    EXPECT_TRUE(guisupport::WaitFor([this] {
        return frame->GetStatusBar()->GetPaneText() ==
            QStringLiteral("Changes font used to display file");
    }, 2000));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Change Font"));
}

// The toolbar takes the desktop's icon theme's icons where the theme has them, its own where not.
TEST(ToolbarIcons, ComeFromTheIconThemeWithOurOwnAsTheFallback)
{
    // Holds a minimal icon theme with a single icon, and is removed with this object.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString theme = root.filePath("trawlix-test");
    ASSERT_TRUE(QDir().mkpath(theme + "/22x22/actions"));
    QFile index(theme + "/index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // The index has to list the icon directory and give its size, or the theme lookup does not
    // find the picture. The fixed size of 22 is the one asked for below.
    index.write("[Icon Theme]\nName=trawlix-test\nDirectories=22x22/actions\n\n"
                "[22x22/actions]\nSize=22\nType=Fixed\n");
    // Closed now so that the text is written out before Qt reads the index.
    index.close();
    QImage red(22, 22, QImage::Format_ARGB32);
    // One plain colour makes the source easy to tell: the middle pixel (11, 11) is red only if the
    // picture came from the theme.
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme + "/22x22/actions/document-open.png"));

    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    // Path and name are both set before the frame is made, so its icons are looked up in the test
    // theme from the start.
    QIcon::setThemeSearchPaths({root.path()});
    QIcon::setThemeName(QStringLiteral("trawlix-test"));
    {
        // The inner block ends the life of this frame before the former theme is put back.
        app::CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        const auto shown = [&frame](int command) {
            return frame.Router().Action(command)->icon().pixmap(22, 22).toImage();
        };
        EXPECT_EQ(shown(ui::id::kFileOpen).pixelColor(11, 11), QColor(Qt::red));
        // The program's own picture, read from its resources at the same size, so the two images
        // can be compared pixel by pixel.
        const QImage own = QIcon(QStringLiteral(":/icons/change-directory.png")).pixmap(22, 22).toImage();
        ASSERT_FALSE(own.isNull());
        EXPECT_EQ(shown(ui::id::kChangeDirectory), own); // the theme has no folder-open
    }
    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
}

} // namespace
