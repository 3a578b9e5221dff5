#pragma once

// The numeric IDs of every command, the frame's panes and the options bar's controls. The
// numbers are fixed: settings, tests and the command table name commands by them.
namespace ui::id {

// File menu
constexpr int kFileOpen = 57601;
constexpr int kSaveAs = 32785;
constexpr int kCloseFile = 32780;
constexpr int kOpenInEditor = 32810;
constexpr int kTranslate = 32792;
constexpr int kChangeDirectory = 32784;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57608;
constexpr int kFilePrintSetup = 57606;
constexpr int kPrintSearchList = 32790;
constexpr int kSaveResults = 32815;
constexpr int kPrintSelectedLines = 32793;
constexpr int kConfigure = 111;
constexpr int kResetSearchData = 32779;
constexpr int kDeleteFile = 32775;
constexpr int kAppExit = 57665;

// Edit menu
constexpr int kEditUndo = 57643;
constexpr int kEditRedo = 57644;
constexpr int kEditCut = 57635;
constexpr int kEditCopy = 57634;
constexpr int kAppend = 32782;
constexpr int kEditPaste = 57637;
constexpr int kEditClear = 57632;
constexpr int kClearClipboard = 32783;
constexpr int kFindFirst = 32771;
constexpr int kFindNext = 32772;
constexpr int kGotoSelection = 32781;
constexpr int kEditReplace = 57641;
constexpr int kFindDelete = 32787;
constexpr int kReplaceColumn = 32788;
constexpr int kSetRecordLength = 32786;

// Search menu
constexpr int kSearchPaths = 32770;
constexpr int kHistoryList = 32778;
constexpr int kThreadedSearch = 32795;
constexpr int kThreadedSearchDirList = 32796;
constexpr int kSearchWithinResults = 32811;
constexpr int kRemoveFromResults = 32812;
constexpr int kNextMatch = 32813;
constexpr int kPriorMatch = 32814;
constexpr int kReplaceInFiles = 32840;
constexpr int kUndoLastReplace = 32841;

// View menu
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kLineNumbers = 120;
constexpr int kOptionsBar = 32776;
constexpr int kSetFont = 32774;
constexpr int kRuler = 32789;
constexpr int kNextSearch = 32797;
constexpr int kPriorSearch = 32798;
constexpr int kMatchingLines = 32801;
constexpr int kHighlightMatches = 32802;
constexpr int kFollow = 32803;
constexpr int kEncoding = 32804;

// Help menu
constexpr int kHelpIndex = 57666;
constexpr int kAppAbout = 57664;

// Reached by keys only
constexpr int kPreviousFile = 32777;
constexpr int kNextPane = 57680;
constexpr int kPrevPane = 57681;
constexpr int kFileSave = 57603;
constexpr int kSearchDir = 32769;
constexpr int kFileNew = 57600;

// Enter in the options bar.
constexpr int kOk = 1;

// Panes
constexpr int kDirPane = 1100;
constexpr int kMessagePane = 1101;
constexpr int kSearchPane = 1102;
constexpr int kFilePane = 1103;

// Options bar controls
constexpr int kSearchText = 102;
constexpr int kPaths = 103;
constexpr int kCheckCase = 104;
constexpr int kWholeWords = 105;
constexpr int kFileSpecs = 106;
constexpr int kDeepSearch = 107;
constexpr int kRegex = 108;
constexpr int kInsideArchives = 109;

} // namespace ui::id
