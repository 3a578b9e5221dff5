/*
 * Holds the fixed tables from which the menus, the toolbar, the keys and the help texts of the
 * commands can be built, and hands them out as read-only spans. A command id is the only link
 * between the tables: a menu item, a key or a toolbar slot names its command by id, and
 * FindCommand leads from that id to the command's texts. Nothing here runs a command or checks
 * that the tables agree, so a new command needs a row in each table where it is to appear. The
 * arrays live as long as the program, so spans and pointers into them stay valid.
 */
#include "app/CommandTable.h"

#include "app/CommandIds.h"

#include <algorithm>
#include <iterator>

namespace app {
namespace {

// A newline in the text parts a full sentence from a short name for the same command; rows without
// one have the sentence alone. The trailing true stands on the four View commands that show or
// hide something and have a lasting on or off state; the other rows leave that member at its
// default. Rows follow the order of the menus, and those from kPreviousFile to the end are in no
// menu: they are reached through kAccelerators. An id should have one row only, because
// FindCommand stops at the first.
const CommandInfo kCommands[] = {
    {id::kFileOpen, "Open an existing document\nOpen File"},
    {id::kSaveAs, "Save current selection to a new file name\nSave As"},
    {id::kCloseFile, "Close the open file\nClose File"},
    {id::kTranslate, "Rewrite a file while changing selected characters"},
    {id::kChangeDirectory, "Change drive/directory\nChange Drive/Dir"},
    {id::kFilePrint, "Print the active document\nPrint"},
    {id::kFilePrintPreview, "Display full pages\nPrint Preview"},
    {id::kFilePrintSetup, "Change the printer and printing options"},
    {id::kPrintSearchList, "Print the list of files in the Search pane"},
    {id::kPrintSelectedLines, "Print only the selected lines\nPrint Selected"},
    {id::kConfigure, "Configure options...."},
    {id::kResetSearchData, "Reset search criteria history\nClear Search"},
    {id::kDeleteFile, "Deletes current file\nDelete File"},
    {id::kAppExit, "Quit the application; prompts to save documents"},
    {id::kEditCut, "Cut the selection and put it on the Clipboard\nCut to Clipboard"},
    {id::kEditCopy, "Copy the selection and put it on the Clipboard\nCopy Clipboard"},
    {id::kAppend, "Append selection to clipboard\nAppend Clipboard"},
    {id::kEditPaste, "Insert Clipboard contents\nPaste"},
    {id::kEditClear, "Erase the selection"},
    {id::kClearClipboard, "Empty clipboard\nEmpty Clipboard"},
    {id::kFindFirst, "Find first line which matches search text\nFind First"},
    {id::kFindNext, "Find next line which matches search text\nFind Next"},
    {id::kGotoSelection, "Goto current selection\nGoto Selection"},
    {id::kEditReplace, "Replace specific text with different text"},
    {id::kFindDelete, "Find & delete all matching records"},
    {id::kReplaceColumn, "Replace string at column x with a new one"},
    {id::kSetRecordLength, "Pad/Truncate Record Length as needed\nSet LRECL"},
    {id::kSearchPaths, "Search all specified paths\nSearch Paths"},
    {id::kHistoryList, "Display recent file history\nDisp. History"},
    {id::kThreadedSearch, "Threaded Search of Current Directgory"},
    {id::kThreadedSearchDirList,
     "Threaded search of dir.s in combo box\nThreaded Search of directories"},
    {id::kViewToolbar, "Show or hide the toolbar", true},
    {id::kViewStatusBar, "Show or hide the status bar", true},
    {id::kLineNumbers, "Toggle line numbers on/off\nToggle Line #s", true},
    {id::kOptionsBar, "Show or hide the options bar\nToggle Options", true},
    {id::kSetFont, "Changes font used to display file\nChange Font"},
    {id::kRuler, "Display a floating ruler\nToggle Ruller"},
    {id::kNextSearch, "View next file search results\nView next search"},
    {id::kPriorSearch, "View prior file search results\nView prior search"},
    {id::kHelpIndex, "Help on Trawlix\nHelp"},
    {id::kAppAbout, "Display program information, version number and copyright"},
    {id::kPreviousFile, "Display Previous File\nDisplay Prev. File"},
    {id::kNextPane, "Switch to the next window pane"},
    {id::kPrevPane, "Switch back to the previous window pane"},
    {id::kFileSave, "Save the active document"},
    {id::kSearchDir, "Searches directory of the current file\nSearch Dir"},
    {id::kFileNew, "Create a new document"},
    {id::kEditUndo, "Undo the last action"},
};

// Id 0 with an empty label marks a dividing line, so 0 must not become the id of a real command
// that goes into a menu.
constexpr MenuItem kSeparator{0, ""};

// In a label, '&' stands before the access letter and a tab parts the name from the key shown
// beside it. That key is only text: the binding is a row of kAccelerators, so a changed key has to
// be changed in both places. Open shows no key here, though Ctrl+O is bound to it.
const MenuItem kFileMenu[] = {
    {id::kFileOpen, "&Open..."},
    {id::kSaveAs, "&Save As..."},
    {id::kCloseFile, "Close File"},
    kSeparator,
    {id::kTranslate, "Translate a file...."},
    kSeparator,
    {id::kChangeDirectory, "Change &Directory"},
    kSeparator,
    {id::kFilePrint, "&Print...\tCtrl+P"},
    {id::kFilePrintPreview, "Print Pre&view"},
    {id::kFilePrintSetup, "P&rint Setup..."},
    {id::kPrintSearchList, "Print Search Lis&t..."},
    {id::kPrintSelectedLines, "Print Selected &Lines"},
    kSeparator,
    {id::kConfigure, "&Configure..."},
    {id::kResetSearchData, "&Reset Search Data"},
    kSeparator,
    {id::kDeleteFile, "&Delete"},
    kSeparator,
    {id::kAppExit, "E&xit"},
};

// The key texts are spelled more loosely than in kAccelerators, as "Shft+Del" and "Shift-F3" are
// here against "Shift+Del" and "Shift+F3" there. A search for one spelling will therefore miss the
// other.
const MenuItem kEditMenu[] = {
    {id::kEditCut, "Cu&t\tShft+Del"},
    {id::kEditCopy, "&Copy\tCtrl+C"},
    {id::kAppend, "&Append\tCtrl+A"},
    {id::kEditPaste, "&Paste\tCtrl+V"},
    {id::kEditClear, "&Delete\tCtrl+D"},
    {id::kClearClipboard, "Clea&r Clipboard\tCtrl+R"},
    kSeparator,
    {id::kFindFirst, "&Find First\tShift-F3"},
    {id::kFindNext, "Find &Next\tF3"},
    {id::kGotoSelection, "&Goto Selection\tCtrl+F3"},
    kSeparator,
    {id::kEditReplace, "Find/&Replace...\tCtrl+F"},
    {id::kFindDelete, "F&ind/Delete...\tCtrl+I"},
    {id::kReplaceColumn, "Find/Replace Colunm...\tCtrl+M"},
    {id::kSetRecordLength, "&Set Record Length...\tCtrl+L"},
};

const MenuItem kSearchMenu[] = {
    {id::kSearchPaths, "&Specified Directory(s)\tShift-F9"},
    kSeparator,
    {id::kHistoryList, "&History List"},
    {id::kThreadedSearch, "&Threaded Search"},
    {id::kThreadedSearchDirList, "Threaded Search Dir list"},
};

// The first four items are the ones whose kCommands rows carry the trailing true; Ruler has no
// such mark, although its text there speaks of toggling.
const MenuItem kViewMenu[] = {
    {id::kViewToolbar, "&Toolbar"},
    {id::kViewStatusBar, "&Status Bar"},
    {id::kLineNumbers, "&Line Numbers"},
    {id::kOptionsBar, "&Options Bar"},
    kSeparator,
    {id::kSetFont, "Set &Font"},
    {id::kRuler, "&Ruler"},
    kSeparator,
    {id::kNextSearch, "&Next Search"},
    {id::kPriorSearch, "&Prior Search"},
};

// The menu right-aligns the keys of both Help items; a tab does that here.
const MenuItem kHelpMenu[] = {
    {id::kHelpIndex, "&Index\tF1"},
    {id::kAppAbout, "&About \tAlt-F1"},
};

// The order here is the order of the menu bar. Each row refers to its array without copying it, so
// the arrays have to be defined above and items added to them need no count changed.
const MenuInfo kMenus[] = {
    {"&File", kFileMenu}, {"&Edit", kEditMenu}, {"&Search", kSearchMenu},
    {"&View", kViewMenu}, {"&Help", kHelpMenu},
};

// A command may have several rows: Copy answers to Ctrl+C and Ctrl+Ins, Cut to Shift+Del and
// Ctrl+X, Paste to Ctrl+V and Shift+Ins. The reverse does not hold: each key stands once, and a
// second row for it would leave unclear which command is meant.
const Accelerator kAccelerators[] = {
    {"Ctrl+A", id::kAppend},          {"Ctrl+C", id::kEditCopy},
    {"Ctrl+D", id::kEditClear},       {"Ctrl+F", id::kEditReplace},
    {"Ctrl+I", id::kFindDelete},      {"Ctrl+L", id::kSetRecordLength},
    {"Ctrl+M", id::kReplaceColumn},   {"Ctrl+N", id::kFileNew},
    {"Ctrl+O", id::kFileOpen},        {"Ctrl+P", id::kFilePrint},
    {"Ctrl+R", id::kClearClipboard},  {"Ctrl+S", id::kFileSave},
    {"Ctrl+V", id::kEditPaste},       {"Alt+Backspace", id::kPreviousFile},
    {"Shift+Del", id::kEditCut},      {"F1", id::kHelpIndex},
    {"Alt+F1", id::kAppAbout},        {"F3", id::kFindNext},
    {"Ctrl+F3", id::kGotoSelection},  {"Shift+F3", id::kFindFirst},
    {"F6", id::kNextPane},            {"Shift+F6", id::kPrevPane},
    {"F9", id::kSearchDir},           {"Shift+F9", id::kSearchPaths},
    {"Ctrl+Ins", id::kEditCopy},      {"Shift+Ins", id::kEditPaste},
    {"Ctrl+X", id::kEditCut},         {"Ctrl+Z", id::kEditUndo},
};

// Unlike the menu separator, this one has null pointers in place of texts, so whoever walks the
// slots has to test the id before using the names.
constexpr ToolbarSlot kToolbarSeparator{0, nullptr, nullptr};

// Each command slot has an icon name from the desktop theme and a picture in the program's own
// resources. The theme name is null for Append, the options bar, line numbers and the ruler, which
// leaves them the built-in picture alone. The ":/" paths resolve only once the resources are
// registered, which the main frame's constructor does before the bars are built.
const ToolbarSlot kToolbar[] = {
    {id::kFileOpen, "document-open", ":/icons/open.png"},
    {id::kChangeDirectory, "folder-open", ":/icons/change-directory.png"},
    {id::kFilePrintPreview, "document-print-preview", ":/icons/print-preview.png"},
    {id::kDeleteFile, "edit-delete", ":/icons/delete.png"},
    kToolbarSeparator,
    {id::kEditCut, "edit-cut", ":/icons/cut.png"},
    {id::kEditCopy, "edit-copy", ":/icons/copy.png"},
    {id::kAppend, nullptr, ":/icons/append.png"},
    {id::kEditPaste, "edit-paste", ":/icons/paste.png"},
    kToolbarSeparator,
    {id::kFindNext, "go-down-search", ":/icons/find-next.png"},
    {id::kThreadedSearchDirList, "system-search", ":/icons/search-dirs.png"},
    {id::kHistoryList, "document-open-recent", ":/icons/history.png"},
    {id::kPriorSearch, "go-previous", ":/icons/prior-search.png"},
    {id::kNextSearch, "go-next", ":/icons/next-search.png"},
    kToolbarSeparator,
    {id::kOptionsBar, nullptr, ":/icons/options-bar.png"},
    {id::kLineNumbers, nullptr, ":/icons/line-numbers.png"},
    {id::kRuler, nullptr, ":/icons/ruler.png"},
    {id::kSetFont, "preferences-desktop-font", ":/icons/font.png"},
    kToolbarSeparator,
    {id::kHelpIndex, "help-contents", ":/icons/help.png"},
};

} // namespace

std::span<const CommandInfo> Commands() { return kCommands; }
std::span<const MenuInfo> Menus() { return kMenus; }
std::span<const Accelerator> Accelerators() { return kAccelerators; }
std::span<const ToolbarSlot> ToolbarSlots() { return kToolbar; }

// Null means that no row has the id, as for a separator's 0 while no command uses it, so the
// result has to be tested before use.
const CommandInfo* FindCommand(int commandId)
{
    // A walk from the top is enough for a table of a few dozen rows, and it lets the rows stand in
    // menu order instead of sorted by id.
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
        [commandId](const CommandInfo& command) { return command.id == commandId; });
    return found == std::end(kCommands) ? nullptr : &*found;
}

} // namespace app
