#pragma once

#include "app/settings/LogFont.h"

#include <QStringList>

#include <optional>
#include <string>

namespace app {

// Sizes of the panes in pixels: the splitters' columns and rows they belong to.
struct PaneSizes {
    int filePane = 100;   // outer splitter, column 1
    int msgPaneC = 75;    // outer splitter, column 0 (the left column)
    int msgPane = 25;     // left splitter, row 0 (the message pane)
    int searchPane = 100; // list splitter, row 1
    int dirPane = 100;    // list splitter, row 0

    bool operator==(const PaneSizes&) const = default;
};

// The frame window's rectangle in screen coordinates, edges as stored.
struct WindowRect {
    int left = 50;
    int top = 50;
    int right = 400;
    int bottom = 300;

    bool operator==(const WindowRect&) const = default;
};

// Everything the settings store keeps, as the frame reads it at creation and writes it at
// closing. A default-made record holds the defaults of an empty store.
struct SettingsRecord {
    static constexpr int kDefaultLongestLine = 3681;
    static constexpr const char* kDefaultEditorCommand = "xdg-open %f";
    static constexpr int kStoredEntries = 20; // per history list, entries of at most
                                              // search::kMaxCriteriaLength characters

    // Options-bar history lists, newest first: Paths (103), File Specs (106), Search Text (102).
    // In memory a list may be longer; only the first kStoredEntries are stored.
    QStringList paths;
    QStringList extensions;
    QStringList searches;
    // How many File Specs entries the store held; when none, the File Specs field shows ".*".
    int storedExtensionCount = 0;

    bool recurse = true;    // Deep Search (107)
    bool checkCase = false; // Check Case (104)
    bool wholeWord = false; // Whole Words (105)

    LogFont m_logFont{11, 0, 0, 0, 700, 0, 0, 0, 0, 2, 3, 1, 34, QStringLiteral("Arial")};
    PaneSizes panes;

    int m_tabSize = 2;
    int m_lineWrapCol = 0;
    float m_leftMargin = 0;
    int m_lineNumbers = 2; // non-zero is on
    int m_header = 1;
    int m_autoload = 0;
    int m_threads = 0; // threads that walk one search at once: 0 one per core, 1 one thread
    // The longest line a file's load takes, in bytes ("LongestLine"); 0 takes any length.
    int m_longestLine = kDefaultLongestLine;
    // Folders a deep search does not enter ("SkipFolders"): names or wildcards separated by ';'.
    std::string m_skipFolders;
    // Open in Editor's command ("EditorCommand"), as file-name bytes: %f the file, %l the line.
    std::string m_editorCommand = kDefaultEditorCommand;
    bool matchingLines = false;    // View > Matching Lines ("MatchingLines")
    bool highlightMatches = false; // View > Highlight Matches ("HighlightMatches")
    int m_openAtFirstMatch = 1;    // a found file opens at its first match ("OpenAtMatch")

    bool showOptions = true;
    // Empty when the window is minimised: the stored position is then left as it was.
    std::optional<WindowRect> window = WindowRect{};

    // Written at closing; "LastFile" is read back for Autoload.
    std::string m_currentPath;
    std::string m_lastFile;

    // Delete may be used: no deletion marker "nokill" beside the program at the last read.
    int m_deleteAllowed = 1;
};

} // namespace app
