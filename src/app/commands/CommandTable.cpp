/*
 * Holds the constant tables from which CommandRouter builds the window's actions, menus, toolbar
 * and shortcuts; the command ID is what ties their rows together. The router's constructor first
 * makes one QAction per row of the command table, and the menu and toolbar builders then look
 * those actions up by ID and use the result without a null check. So an ID placed in a menu or on
 * the toolbar must also have a row in kCommands. The accelerator table serves twice: it binds the
 * keys, and it supplies the key names shown in menu items and button tips.
 */
#include "app/commands/CommandTable.h"

#include "ui/CommandIds.h"

namespace app {
namespace {

// CreateActions splits each string at its first line break: the part before it becomes the status
// tip, the rest the tool tip. For kFileOpen the break is at index 25, giving "Open an existing
// document" and "Open File". Without a break the whole string is the status tip and no tool tip is
// set. A third value of true makes the action checkable, and UpdateAction sets a check mark only
// on such actions. Keep one row per ID: the action map keeps the first, so Action() would not find
// a second. The strings are read as Latin-1, so UTF-8 sequences would show as several characters.
const CommandInfo kCommands[] = {
    {ui::id::kFileOpen, "Open an existing document\nOpen File"},
    {ui::id::kSaveAs, "Save current selection to a new file name\nSave As"},
    {ui::id::kCloseFile, "Close the open file\nClose File"},
    {ui::id::kOpenInEditor,
     "Open the file in the editor set on the Display page, at the top line\nOpen in Editor"},
    {ui::id::kTranslate, "Rewrite a file while changing selected characters"},
    {ui::id::kChangeDirectory, "Change drive/directory\nChange Drive/Dir"},
    {ui::id::kFilePrint, "Print the active document\nPrint"},
    {ui::id::kFilePrintPreview, "Display full pages\nPrint Preview"},
    {ui::id::kFilePrintSetup, "Change the printer and printing options"},
    {ui::id::kPrintSearchList, "Print the list of files in the Search pane"},
    {ui::id::kSaveResults,
     "Save the search pane's files and lines as text, CSV or JSON Lines\nSave Results As"},
    {ui::id::kPrintSelectedLines, "Print only the selected lines\nPrint Selected"},
    {ui::id::kConfigure, "Configure options...."},
    {ui::id::kResetSearchData, "Reset search criteria history\nClear Search"},
    {ui::id::kDeleteFile, "Deletes current file\nDelete File"},
    {ui::id::kAppExit, "Quit the application; prompts to save documents"},
    {ui::id::kEditUndo, "Undo the last action\nUndo"},
    {ui::id::kEditRedo, "Redo the previously undone action\nRedo"},
    {ui::id::kEditCut, "Cut the selection and put it on the Clipboard\nCut to Clipboard"},
    {ui::id::kEditCopy, "Copy the selection and put it on the Clipboard\nCopy Clipboard"},
    {ui::id::kAppend, "Append selection to clipboard\nAppend Clipboard"},
    {ui::id::kEditPaste, "Insert Clipboard contents\nPaste"},
    {ui::id::kEditClear, "Erase the selection"},
    {ui::id::kClearClipboard, "Empty clipboard\nEmpty Clipboard"},
    {ui::id::kFindFirst, "Find first line which matches search text\nFind First"},
    {ui::id::kFindNext, "Find next line which matches search text\nFind Next"},
    {ui::id::kGotoSelection, "Goto current selection\nGoto Selection"},
    {ui::id::kEditReplace, "Replace specific text with different text"},
    {ui::id::kFindDelete, "Find & delete all matching records"},
    {ui::id::kReplaceColumn, "Replace string at column x with a new one"},
    {ui::id::kSetRecordLength, "Pad/Truncate Record Length as needed\nSet LRECL"},
    {ui::id::kSearchPaths, "Search all specified paths\nSearch Paths"},
    {ui::id::kHistoryList, "Display recent file history\nDisp. History"},
    {ui::id::kThreadedSearch, "Threaded Search of Current Directgory"},
    {ui::id::kThreadedSearchDirList,
     "Threaded search of dir.s in combo box\nThreaded Search of directories"},
    {ui::id::kSearchWithinResults,
     "Search the files the search pane lists with the search text\nSearch Within Results"},
    {ui::id::kRemoveFromResults,
     "Drop the selected files and lines from the search pane\nRemove From Results"},
    {ui::id::kReplaceInFiles,
     "Replace the search text in the files the search pane lists, with a preview and a backup\nReplace in Files"},
    {ui::id::kUndoLastReplace,
     "Put back the files the last Replace in Files changed\nUndo Last Replace"},
    {ui::id::kNextMatch,
     "Open the found file at the next match of the search pane's results\nNext Match"},
    {ui::id::kPriorMatch,
     "Open the found file at the previous match of the search pane's results\nPrevious Match"},
    {ui::id::kViewToolbar, "Show or hide the toolbar", true},
    {ui::id::kViewStatusBar, "Show or hide the status bar", true},
    {ui::id::kLineNumbers, "Toggle line numbers on/off\nToggle Line #s", true},
    {ui::id::kOptionsBar, "Show or hide the options bar\nToggle Options", true},
    {ui::id::kSetFont, "Changes font used to display file\nChange Font"},
    {ui::id::kRuler, "Display a floating ruler\nToggle Ruller"},
    {ui::id::kMatchingLines, "Show the matching lines of each found file in the search pane\nMatching Lines", true},
    {ui::id::kHighlightMatches, "Highlight every match of the search text in the file\nHighlight Matches", true},
    {ui::id::kFollow, "Keep the end of the file in view as lines are added to it\nFollow", true},
    {ui::id::kEncoding, "Read the open file again in another encoding\nEncoding"},
    {ui::id::kNextSearch, "View next file search results\nView next search"},
    {ui::id::kPriorSearch, "View prior file search results\nView prior search"},
    {ui::id::kHelpIndex, "Help on Trawlix\nHelp"},
    {ui::id::kAppAbout, "Display program information, version number and copyright"},
    {ui::id::kPreviousFile, "Display Previous File\nDisplay Prev. File"},
    {ui::id::kNextPane, "Switch to the next window pane"},
    {ui::id::kPrevPane, "Switch back to the previous window pane"},
    {ui::id::kFileSave, "Save the active document"},
    {ui::id::kSearchDir, "Searches directory of the current file\nSearch Dir"},
    {ui::id::kFileNew, "Create a new document"},
};

// BuildMenuBar recognises a separator by the ID 0 alone and does not look at its text, so a real
// command with ID 0 would turn into a separator in a menu.
constexpr MenuItem kSeparator{0, ""};

// Within a menu every item has a mnemonic of its own, none the same.
const MenuItem kFileMenu[] = {
    {ui::id::kFileOpen, "&Open..."},
    {ui::id::kSaveAs, "&Save As..."},
    {ui::id::kCloseFile, "Close &File"},
    {ui::id::kOpenInEditor, "Open in &Editor\tCtrl+E"},
    kSeparator,
    {ui::id::kTranslate, "Translate &a file...."},
    kSeparator,
    {ui::id::kChangeDirectory, "C&hange Directory"},
    kSeparator,
    {ui::id::kFilePrint, "&Print...\tCtrl+P"},
    {ui::id::kFilePrintPreview, "Print Pre&view"},
    {ui::id::kFilePrintSetup, "Print Set&up..."},
    {ui::id::kPrintSearchList, "Print Search Lis&t..."},
    {ui::id::kSaveResults, "Save Results as Text, CSV or &JSON..."},
    {ui::id::kPrintSelectedLines, "Print Selected &Lines"},
    kSeparator,
    {ui::id::kConfigure, "&Configure..."},
    {ui::id::kResetSearchData, "&Reset Search Data"},
    kSeparator,
    {ui::id::kDeleteFile, "&Delete"},
    kSeparator,
    {ui::id::kAppExit, "E&xit"},
};

// Each item here names its key after a tab, so MenuText leaves the text as it is and does not
// append one from kAccelerators. That part is only display text and binds nothing: when a key
// changes in kAccelerators, the label here has to be changed by hand. The text is set on the
// action shared by ID, so an ID listed twice in the menus would show the later text in both
// places.
const MenuItem kEditMenu[] = {
    {ui::id::kEditUndo, "&Undo\tCtrl+Z"},
    {ui::id::kEditRedo, "&Redo\tCtrl+Shift+Z"},
    kSeparator,
    {ui::id::kEditCut, "Cu&t\tShft+Del"},
    {ui::id::kEditCopy, "&Copy\tCtrl+C"},
    {ui::id::kAppend, "&Append\tCtrl+A"},
    {ui::id::kEditPaste, "&Paste\tCtrl+V"},
    {ui::id::kEditClear, "&Delete\tCtrl+D"},
    {ui::id::kClearClipboard, "Cl&ear Clipboard\tCtrl+R"},
    kSeparator,
    {ui::id::kFindFirst, "&Find First\tShift-F3"},
    {ui::id::kFindNext, "Find &Next\tF3"},
    {ui::id::kGotoSelection, "&Goto Selection\tCtrl+F3"},
    kSeparator,
    {ui::id::kEditReplace, "Find/Rep&lace...\tCtrl+F"},
    {ui::id::kFindDelete, "F&ind/Delete...\tCtrl+I"},
    {ui::id::kReplaceColumn, "Find/Replace Colun&m...\tCtrl+M"},
    {ui::id::kSetRecordLength, "&Set Record Length...\tCtrl+L"},
};

// Items without a tab get the first key kAccelerators lists for their ID, if there is one.
// "Threaded Search &Dir list" has three keys there and shows F5, the first; "&History List" has
// none and stays bare.
const MenuItem kSearchMenu[] = {
    {ui::id::kSearchPaths, "&Specified Directory(s)\tShift-F9"},
    kSeparator,
    {ui::id::kHistoryList, "&History List"},
    {ui::id::kThreadedSearch, "&Threaded Search"},
    {ui::id::kThreadedSearchDirList, "Threaded Search &Dir list"},
    kSeparator,
    {ui::id::kSearchWithinResults, "Search &Within Results"},
    {ui::id::kRemoveFromResults, "&Remove From Results"},
    {ui::id::kReplaceInFiles, "Replace &in Files...\tCtrl+Shift+H"},
    {ui::id::kUndoLastReplace, "&Undo Last Replace"},
    {ui::id::kNextMatch, "Next &Match\tF4"},
    {ui::id::kPriorMatch, "Pre&vious Match\tShift+F4"},
};

// The check marks come from the command's state, not from the click: UpdateMenu sets them as the
// menu opens, and Execute sets them again before and after the handler runs, which overrides the
// toggle QAction makes by itself. Whether an item can be checked is decided by its row in
// kCommands, not here.
const MenuItem kViewMenu[] = {
    {ui::id::kViewToolbar, "&Toolbar"},
    {ui::id::kViewStatusBar, "&Status Bar"},
    {ui::id::kLineNumbers, "&Line Numbers"},
    {ui::id::kOptionsBar, "&Options Bar"},
    kSeparator,
    {ui::id::kSetFont, "Set &Font"},
    {ui::id::kRuler, "&Ruler"},
    kSeparator,
    {ui::id::kMatchingLines, "&Matching Lines"},
    {ui::id::kHighlightMatches, "&Highlight Matches"},
    {ui::id::kFollow, "Follo&w"},
    {ui::id::kEncoding, "&Encoding"},
    kSeparator,
    {ui::id::kNextSearch, "&Next Search"},
    {ui::id::kPriorSearch, "&Prior Search"},
};

// The menu right-aligns the keys of both Help items; a tab does that here.
const MenuItem kHelpMenu[] = {
    {ui::id::kHelpIndex, "&Index\tF1"},
    {ui::id::kAppAbout, "&About \tAlt-F1"},
};

// The menu bar shows the menus in this order. No item count is given, so an item added to one of
// the arrays above needs no change here.
const MenuInfo kMenus[] = {
    {"&File", kFileMenu}, {"&Edit", kEditMenu}, {"&Search", kSearchMenu},
    {"&View", kViewMenu}, {"&Help", kHelpMenu},
};

// Where a command has several keys, their order matters, because KeyText takes the first: Redo is
// named Ctrl+Shift+Z, not Ctrl+Y, on its button tip. Each key may stand here only once: with two
// enabled shortcuts on the same key Qt reports the press as ambiguous and does not emit the
// activated signal that runs the command. Ctrl+Return and Ctrl+Enter are both listed because Qt
// treats the main Return key and the keypad's Enter as different keys.
const Accelerator kAccelerators[] = {
    {"Ctrl+A", ui::id::kAppend},          {"Ctrl+C", ui::id::kEditCopy},
    {"Ctrl+D", ui::id::kEditClear},       {"Ctrl+E", ui::id::kOpenInEditor},
    {"Ctrl+F", ui::id::kEditReplace},
    {"Ctrl+I", ui::id::kFindDelete},      {"Ctrl+L", ui::id::kSetRecordLength},
    {"Ctrl+M", ui::id::kReplaceColumn},   {"Ctrl+N", ui::id::kFileNew},
    {"Ctrl+O", ui::id::kFileOpen},        {"Ctrl+P", ui::id::kFilePrint},
    {"Ctrl+Q", ui::id::kAppExit},
    {"Ctrl+R", ui::id::kClearClipboard},  {"Ctrl+S", ui::id::kFileSave},
    {"Ctrl+V", ui::id::kEditPaste},       {"Alt+Backspace", ui::id::kPreviousFile},
    {"Shift+Del", ui::id::kEditCut},      {"F1", ui::id::kHelpIndex},
    {"Alt+F1", ui::id::kAppAbout},        {"F3", ui::id::kFindNext},
    {"Ctrl+F3", ui::id::kGotoSelection},  {"Shift+F3", ui::id::kFindFirst},
    {"F6", ui::id::kNextPane},            {"Shift+F6", ui::id::kPrevPane},
    {"F4", ui::id::kNextMatch},           {"Shift+F4", ui::id::kPriorMatch},
    {"F9", ui::id::kSearchDir},           {"Shift+F9", ui::id::kSearchPaths},
    {"F5", ui::id::kThreadedSearchDirList}, {"Ctrl+Return", ui::id::kThreadedSearchDirList},
    {"Ctrl+Enter", ui::id::kThreadedSearchDirList},
    {"Ctrl+Shift+H", ui::id::kReplaceInFiles},
    {"Ctrl+Ins", ui::id::kEditCopy},      {"Shift+Ins", ui::id::kEditPaste},
    {"Ctrl+X", ui::id::kEditCut},         {"Ctrl+Z", ui::id::kEditUndo},
    {"Ctrl+Shift+Z", ui::id::kEditRedo},  {"Ctrl+Y", ui::id::kEditRedo},
};

// BuildToolBar tests for ID 0 before it asks for an icon, so the null icon names are not read.
constexpr ToolbarSlot kToolbarSeparator{0, nullptr, nullptr};

// The first name is looked up in the icon theme, with the program's own file as the fallback; a
// null first name, as for kAppend, means the own icon is used directly. The builder adds the
// command's first key to the tool tip, so kFileOpen ends as "Open File (Ctrl+O)", while kRuler,
// which has no key, keeps its tip unchanged. An ID should have only one slot, since a second would
// add the key to the shared action's tip again.
const ToolbarSlot kToolbar[] = {
    {ui::id::kFileOpen, "document-open", ":/icons/open.png"},
    {ui::id::kOpenInEditor, "accessories-text-editor", ":/icons/editor.png"},
    {ui::id::kChangeDirectory, "folder-open", ":/icons/change-directory.png"},
    {ui::id::kFilePrintPreview, "document-print-preview", ":/icons/print-preview.png"},
    {ui::id::kDeleteFile, "edit-delete", ":/icons/delete.png"},
    kToolbarSeparator,
    {ui::id::kEditCut, "edit-cut", ":/icons/cut.png"},
    {ui::id::kEditCopy, "edit-copy", ":/icons/copy.png"},
    {ui::id::kAppend, nullptr, ":/icons/append.png"},
    {ui::id::kEditPaste, "edit-paste", ":/icons/paste.png"},
    {ui::id::kEditUndo, "edit-undo", ":/icons/undo.png"},
    {ui::id::kEditRedo, "edit-redo", ":/icons/redo.png"},
    kToolbarSeparator,
    {ui::id::kFindNext, "go-down-search", ":/icons/find-next.png"},
    {ui::id::kThreadedSearchDirList, "system-search", ":/icons/search-dirs.png"},
    {ui::id::kHistoryList, "document-open-recent", ":/icons/history.png"},
    {ui::id::kPriorSearch, "go-previous", ":/icons/prior-search.png"},
    {ui::id::kNextSearch, "go-next", ":/icons/next-search.png"},
    kToolbarSeparator,
    {ui::id::kOptionsBar, nullptr, ":/icons/options-bar.png"},
    {ui::id::kLineNumbers, nullptr, ":/icons/line-numbers-symbolic.png"},
    {ui::id::kRuler, nullptr, ":/icons/ruler.png"},
    {ui::id::kSetFont, "preferences-desktop-font", ":/icons/font-symbolic.png"},
    kToolbarSeparator,
    {ui::id::kHelpIndex, "help-contents", ":/icons/help.png"},
};

} // namespace

// The spans returned here and below view arrays with static storage, so they stay valid while the
// program runs, and their lengths follow from the arrays.
std::span<const CommandInfo> Commands() { return kCommands; }
// Read by BuildMenuBar, which relies on the actions the router's constructor has already made from
// Commands().
std::span<const MenuInfo> Menus() { return kMenus; }
// Scanned from the start for each key name looked up, and walked once by InstallAccelerators to
// make one shortcut per row.
std::span<const Accelerator> Accelerators() { return kAccelerators; }
// BuildToolBar also records each slot's ID, separators excepted, and UpdateToolbar later refreshes
// just those commands.
std::span<const ToolbarSlot> ToolbarSlots() { return kToolbar; }

} // namespace app
