#pragma once

#include "results/MatchWalk.h"
#include "results/ResultExport.h"
#include "search/FoundLines.h"
#include "session/Location.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QMenu;
class QPoint;

namespace session {
class SearchResults;
}

namespace ui {
class CommandMap;
}

namespace results {

class CListWnd;
class SearchPane;

// The file specifications of the "File Specs:" text as the directory pane reads them: split at
// any of ";, |" (empty items dropped), each in lower case.
std::vector<std::string> SplitDirPaneSpecs(std::string_view specs);
// The names (without path) of the plain files in the directory, links to plain files included;
// none when the directory cannot be read.
std::vector<std::string> ListPlainFiles(const std::string& directory);
// The search list as Print Search List hands it on: the full path of every file the pane shows,
// in its order, each ended by CR LF.
std::string SearchListText(const SearchPane& searchPane);

// The main window's side of its two file panes: filling them, opening the file chosen in
// either (and clearing the other pane's selection, so that only one shows a selection), and
// copying the search pane's list. What it needs of the main window comes through the host.
class ResultPanes : public QObject {
    Q_OBJECT

public:
    struct Host {
        std::function<bool()> isBusy;
        std::function<std::string()> currentPath; // the current directory
        std::function<std::string()> fileSpecs;   // the "File Specs:" text
        // Opens a chosen file (the main window's one open call): a directory pane's file in
        // the viewer recording the file being left in the file history, a search pane's at the
        // chosen matching line or as a found file opens (AtMatch), or in the editor.
        std::function<void(const session::Location& location, session::OpenFlags flags)> open;
        // After the search list went to the clipboard, with its lines: the viewer shows them
        // as the document "SrchList".
        std::function<void(const std::vector<std::string>& lines)> searchListCopied;
        // Runs a command of the main window, and whether it may run now, for the pane's menu.
        std::function<void(int command)> runCommand = {};
        std::function<bool(int command)> commandEnabled = {};
    };

    // The panes are the main window's and must outlive this object; their notifications come
    // here from now on.
    ResultPanes(CListWnd& dirPane, SearchPane& searchPane, Host host, QObject* parent = nullptr);

    // Refills the directory pane with the current directory's files that fit the
    // specifications; a file that fits two is listed twice.
    void RefreshDirPane();
    // The search pane's commands, in the frame's map: Remove From Results, Next Match (F4),
    // Previous Match (Shift+F4) and Save Results As.
    void RegisterCommands(ui::CommandMap& map);
    // Opens the file of the next (or previous) match of the files the search pane shows, at
    // that match, and selects its row: after the match last opened so, or from the row last
    // chosen in the pane; round from the last match to the first. A file whose lines are not
    // known yet has them found first; the step is taken when they arrive.
    void StepMatch(bool forward);
    // The lines of a file of these results are known now.
    void LinesFound(const session::SearchResults* results, std::size_t file);
    // Puts the files and lines the search pane shows on the clipboard (no path) or into the
    // file, in the format (ExportResults), once the lines of every file shown are known: those
    // not known yet are found first. A file that cannot be written is said.
    void ExportResults(ExportFormat format, const std::string& path = {});
    // Save Results As: asks for the file (its type chooses the format), then ExportResults.
    void OnSaveResults();
    // Shows a search's results in the search pane, in the order chosen there; with lines shown,
    // each file's lines under it.
    void ShowResults(std::shared_ptr<session::SearchResults> results, bool showLines);
    // The results gained files; the pane shows them when it shows those results.
    void FilesAdded(const session::SearchResults* results);
    // Shows the files as results of their own; with lines (by found's index), each file's
    // matching lines under it.
    void ShowFoundFiles(const std::vector<std::string>& found,
                        const std::vector<search::FoundLines>* lines = nullptr);
    // Whether Print Search List may run: the search pane holds a line.
    bool CanPrintSearchList() const;
    // Leaves the search pane's lines on the clipboard as lines (their bytes for a paste into
    // Trawlix, text for other programs), one per line, then tells the host. Nothing while the main window is busy or the pane is empty.
    void PrintSearchList();
    // Makes the viewer's marked word the search text: it goes to the top of the combo's list,
    // replacing an entry that differs only in case, and becomes the combo's text. Nothing
    // without a word.
    static void TakeMarkedWord(QComboBox& searchText, const std::string* word);

    // The search pane's context menu for its row `row` (-1: the pointer is on no row): "Open"
    // (as a click does), "Open in Editor" (at a matching line's row its line, else the file's
    // first), "Copy Path", "Copy All Paths" (one a line), "Open Containing Folder" (the file
    // manager, through xdg-open), then the commands on the results (Search Within Results,
    // Remove From Results), enabled as the main window's commands are. Without a row "Copy All
    // Paths" is enabled only while the pane lists a file.
    std::unique_ptr<QMenu> SearchPaneMenu(int row);

private:
    void OnNotify(int notifyId, int code);
    void OpenDirPaneFile();
    void OpenSearchPaneRow();
    // A click or an arrow key leaves the focus in the pane, so that the next Down opens the
    // next file; the viewer takes it when a file is opened by other means.
    void OpenKeepingFocus(QWidget* pane, const session::Location& location,
                          session::OpenFlags flags);
    void ShowSearchPaneMenu(const QPoint& position);
    void OpenRow(int row);
    void OpenContainingFolder(const std::string& path);
    void AddCommandItem(QMenu& menu, const QString& text, int command);
    static session::Location FoundLocation(const std::string& path, std::int64_t line);

    std::optional<MatchWalk::Place> ChosenPlace(int row) const;
    void OpenMatch(const MatchWalk::Place& place);

    CListWnd& m_dirPane;
    SearchPane& m_searchPane;
    Host m_host;
    // Where Next Match goes on from, in the results it was in; a step that waits for the lines
    // of a file, and in which direction.
    std::optional<MatchWalk::Place> m_place;
    const session::SearchResults* m_placeIn = nullptr;
    std::optional<bool> m_waitingStep;
    // An export that waits for the lines of files of these results.
    struct PendingExport {
        ExportFormat format;
        std::string path;
        const session::SearchResults* results;
        std::vector<bool> waits; // by file
        std::size_t waiting;
    };
    std::optional<PendingExport> m_export;
    void WriteExport(ExportFormat format, const std::string& path);
};

} // namespace results
