#pragma once

#include "app/commands/CommandRouter.h"
#include "app/shell/HelpWindow.h"
#include "app/files/History.h"
#include "app/settings/LogFont.h"
#include "app/settings/Settings.h"
#include "app/shell/RulerDlg.h"
#include "app/settings/SettingsStore.h"
#include "app/StartRequest.h"
#include "document/Doc.h"
#include "platform/EncodingDetector.h"
#include "session/Location.h"
#include "session/SearchSession.h"
#include "viewer/ViewHost.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QSplitter;
class QTimer;
class QToolBar;

namespace search {
struct RegexError;
}

namespace results {
class CListWnd;
class ResultPanes;
class SearchPane;
}

namespace document {
class CDoc;
}

namespace text {
struct FileResult;
}

namespace viewer {
class CFileView;
}

namespace app {

class CStatWnd;
class DiskWatch;
class CStsMtr;
class OptionsBar;

// The main window: the toolbar, the options bar with the search criteria, the status bar with
// its meter and file position, and four panes in three nested splitters: the message pane
// (current directory) over the directory pane over the search pane on the left, the file view
// on the right. It routes every command (CommandRouter) and holds the state that commands
// share: the open file, the current directory, the display and print settings and the busy
// flag.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the panes, the bars and the command table; false when the window cannot be made.
    bool Create();

    // Each command target registers its handlers and rules in its own map of the router: the
    // file view and the document register their own (RegisterCommands), the frame its own and
    // the application its own; the router asks them in that order.
    app::CommandRouter& Router() { return m_router; }
    CStsMtr* GetStatusBar() const { return m_statusBar; }
    app::OptionsBar* GetOptionsBar() const { return m_optionsBar; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    document::CDoc* GetActiveDocument() const { return m_doc.get(); }
    viewer::CFileView* GetFileView() const { return m_fileView; }
    results::CListWnd* GetDirPane() const { return m_dirPane; }
    results::SearchPane* GetSearchPane() const { return m_searchPane; }
    results::ResultPanes* GetResultPanes() const { return m_panes.get(); }
    CStatWnd* GetMessagePane() const { return m_messagePane; }
    app::CRulerDlg* GetRuler() const { return m_ruler; }
    app::HelpWindow* GetHelpWindow() const { return m_help; }
    // The folder F1 looks for the help from (HelpWindow::FindIndex); the program's own.
    void SetProgramFolder(const QString& folder) { m_programFolder = folder; }

    // The searches of the session and the criteria the options bar edits.
    session::SearchSession& Session() { return m_session; }
    const session::SearchSession& Session() const { return m_session; }
    // What Find First and Find Next look for: the edited criteria's text, case and words.
    viewer::FindCriteria FindCriteria() const;
    // Moves the combo's text to the top of its list (case ignored); see OnOk.
    void PushComboHistory(int comboId);

    bool IsBusy() const { return m_busy; }
    const std::string& GetLastFile() const { return m_lastFile; }
    const std::string& GetCurrentPath() const { return m_currentPath; }
    // The settings the program runs with: read from the store when the window is made, changed
    // by the configuration sheet and the commands, written to the store when it closes.
    const app::Settings& GetSettings() const { return m_settings; }
    app::LogFont GetLogFont() const { return app::StoredFont(m_settings); }
    int GetLineNumbers() const { return m_settings.Int("LineNum"); }

    // Opens the location. In the viewer the path becomes the open file (an empty path: none),
    // shown from the location's line on; with PushHistory the file it replaces goes into the
    // file history; with AtMatch the shown search's match is marked there (see OpenAtMatch). A
    // file that cannot be read is reported ("Cannot open ...") and changes nothing. With
    // InEditor the editor command of the Display page ("EditorCommand"; empty, the default
    // editor of app::DefaultEditor) is started for the file at the line, without a shell; a
    // command that cannot be split or started is reported. False when nothing was opened (busy, or the file could not be read).
    bool Open(const session::Location& location, session::OpenFlags flags = {});
    // Opens the files in their order, each with PushHistory: the last is shown, the others go
    // into the file history. One that cannot be read is reported and the others still open.
    void OpenFiles(const std::vector<std::string>& files);
    // The folder becomes the process's current directory and the one the directory pane lists,
    // as Change Directory would; one that cannot be entered is reported.
    void ChangeToFolder(const std::string& folder);
    // What a start names (the command line, or a later start's handed over): its folder
    // becomes the current directory, then its files open.
    void OpenStartRequest(const app::StartRequest& request);
    // Shows the search pane's list in the viewer as the document "SrchList": a name, never a
    // path (no Delete, no file-history entry, no folder for Threaded Search).
    void ShowSearchList(const std::vector<std::string>& lines);
    bool GetMatchingLines() const { return m_settings.IsOn("MatchingLines"); }
    bool ShowsSearchList() const { return m_showsSearchList; }
    const app::FileHistory& GetFileHistory() const { return m_fileHistory; }
    // View > Encoding (MainFrameEncoding.cpp): reads the open file again in the named encoding
    // (empty: as detected), which is kept for the file; the open file's choice.
    void ReopenInEncoding(const std::string& name);
    std::string ChosenEncoding() const;
    bool IsDeleteAllowed() const { return m_deleteAllowed; }

    // The settings store, read when the window is made and written when it closes.
    void LoadSettings();
    void SaveSettings();
    void ResetSearchData();
    app::SettingsStore& Store() { return m_store; }
    // Lists the current directory's files that fit the specifications in the directory pane,
    // and from then on follows that folder: files made, removed or renamed there show within a
    // moment, the selected one and the scroll position kept.
    void RefreshDirPane();

    // The caption: the document's title and " - Trawlix", behind an asterisk while the open
    // file has changes that are not saved.
    void UpdateFrameTitle(const QString& documentTitle);
    // The file-position cell: empty, or "%s[%ld/%ld]" with the open file, its first visible
    // line (1-based) and its line count once the document has a text buffer.
    QString GetPositionText() const;
    // Re-evaluates the toolbar's commands and the status cells, as the idle timer does.
    void UpdateIdleState();

    // Starts a search with the options bar's criteria: in the open file's directory
    // (Threaded Search) or in the "Paths:" list (Threaded Search Dir list). Does nothing when a
    // criterion is missing.
    void StartSearch(int command);
    // Search Within Results: the files the search pane lists, searched with the edited criteria.
    void OnSearchWithinResults();
    bool CanSearchWithinResults() const;
    void OnNextSearch();
    void OnPriorSearch();
    // Replace in Files over the files the search pane lists, with the shown search's text;
    // Undo Last Replace puts back what the last one changed.
    void OnReplaceInFiles();
    bool CanReplaceInFiles() const;
    void OnUndoLastReplace();

protected:
    void closeEvent(QCloseEvent* event) override;

private:

    // The paths of a search: the list as the options bar shows it, and the directories the
    // walk takes whole after that list (never split).
    struct SearchPathList {
        std::string list;
        std::vector<std::string> whole;
    };
    SearchPathList SearchPaths(int command) const;
    static std::vector<std::string> MissingFolders(const SearchPathList& paths);
    static std::size_t CountFolders(const SearchPathList& paths);
    static QString NoSuchFolderText(const std::vector<std::string>& missing);
    static QString RegexErrorText(const search::RegexError& error);
    bool TakeCriteria(session::SearchSession::Request& request);
    text::MatchingLines::Options LineOptions() const;
    // How far a search looks inside archives, from the Search page.
    search::InsideLimits SearchInsideLimits() const;
    void LaunchSearch(session::SearchSession::Request request);
    void ShowSearchStatus(int index);
    static QString FoundText(const session::SearchResults& results);
    // Asked when the window is closed while searches run; Yes stops them and waits for them.
    bool StopSearchesToClose();
    // A directory as the "Paths:" field shows it: a list of that one item, quoted when its
    // name holds a list separator.
    static std::string PathsItem(const std::string& directory);
    bool CanStepSearches() const;
    void TakeReplaceResults(const std::vector<text::FileResult>& done);
    void ReloadIfRewritten(const std::vector<text::FileResult>& done);
    void OnSearchShown(int index);
    void OnSearchStarted(int index);
    // What opening another file does with changes to the open one that are not saved.
    enum class Unsaved { Ask, Drop };
    bool OpenInViewer(const std::string& path, bool pushHistory, Unsaved unsaved = Unsaved::Ask);
    void ShowShownMatch(const session::Location& location);
    void OpenInEditor(const session::Location& location);

    void CreateClient();
    void CreateBars();
    void WatchDirectory();
    void OnDirectoryChanged();
    void RegisterCommands();
    void OnOk();
    void OnLineNumbers();
    void OnMatchingLines();
    void ShowFoundFiles();
    void OnOptionsBar();
    void OnSetFont();
    static QFont DialogFont(const QFont& font);
    void OnSwitchPane(int step);
    void OnWordPicked();
    void ApplyDisplayOptions();
    void TellOutcome(const QString& text);

    // Cut, Append, Paste and Clear Clipboard (MainFrameEdit.cpp).
    void RegisterEditCommands();
    void OnEditCut();
    void OnAppend();
    void OnEditPaste();

    // File commands and the configuration sheet (MainFrameFiles.cpp).
    void RegisterFileCommands();
    void OnFileOpen();
    void OnCloseFile();
    void OnDeleteFile();
    void OnSaveAs();
    // Save As's dialog and writing; false when nothing was written.
    bool SaveAsNewFile();
    bool ShowsDecodedText() const;
    void OnPreviousFile();
    void OnHistoryList();
    void OnChangeDirectory();
    void OnFileSpecsSelected(int index);
    void OnConfigure();
    void OnOpenInEditor();
    void SetCurrentPath(const std::string& directory);
    QRect AvailableArea() const;
    static QList<QRect> AvailableAreas();

    void RecordFileLeft(bool pushHistory);
    // The open file as it is on disk now, from the same top line (where it still exists) or
    // its end while the view follows it; its edits are none (DiskWatch).
    void ReloadFromDisk();
    void WatchOnDisk();
    void TellLoadStop();
    void TellLineTooLong(text::LineIndex line);
    bool ConfirmWriteOver(const std::string& path);
    // Changes to the open file that are not saved (MainFrameSave.cpp): "Save changes to NAME?"
    // Save writes them over the file, Discard drops them; false for Cancel, and for a save
    // that failed (said). True at once without changes.
    bool ConfirmSaveChanges();
    bool SaveOpenFile();
    // How a file's encoding is decided: the settings' default and confidence, and the encoding
    // chosen for the file (MainFrameEncoding.cpp).
    void RegisterEncodingCommands();
    void AttachEncodingMenu();
    platform::EncodingDetector::Rules EncodingRulesFor(const std::string& path) const;
    document::CDoc::OpenRequest OpenRequestFor(const std::string& path) const;
    void ShowEncoding();
    // The About box, the ruler and the help (MainFrameShell.cpp).
    void RegisterShellCommands();
    void OnAppAbout();
    void OnRuler();
    void OnHelpIndex();

    // Files and folders dropped on the window (app::DropTarget).
    void AcceptDrops();

    app::CommandRouter m_router;
    CStsMtr* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    app::OptionsBar* m_optionsBar = nullptr;
    std::unique_ptr<document::CDoc> m_doc;
    results::CListWnd* m_dirPane = nullptr;
    results::SearchPane* m_searchPane = nullptr;
    viewer::CFileView* m_fileView = nullptr;
    CStatWnd* m_messagePane = nullptr;
    QSplitter* m_outerSplitter = nullptr;
    QSplitter* m_listSplitter = nullptr;
    QSplitter* m_leftSplitter = nullptr;
    QTimer* m_idleTimer = nullptr;
    QFileSystemWatcher* m_dirWatch = nullptr;
    QTimer* m_dirChanged = nullptr; // gathers a burst of changes in the folder into one refresh
    std::unique_ptr<results::ResultPanes> m_panes;
    std::unique_ptr<app::DiskWatch> m_diskWatch; // the open file on disk
    QPointer<app::CRulerDlg> m_ruler; // the one open ruler, none while it is closed
    QPointer<app::HelpWindow> m_help;
    QString m_programFolder;

    session::SearchSession m_session;

    std::string m_lastFile;
    bool m_showsSearchList = false; // m_lastFile is the name "SrchList", no file
    QString m_loadStop; // where the open file's load stopped before its end; empty: it did not
    QString m_told; // what a command told last in the status bar
    std::string m_currentPath;
    app::Settings m_settings;
    bool m_busy = false;
    // No deletion marker "nokill" lay beside the program when the settings were last read.
    bool m_deleteAllowed = true;
    app::FileHistory m_fileHistory;
    std::map<std::string, std::string> m_chosenEncodings; // by path: the encoding a file is read in
    app::SettingsStore m_store;
    // The File Specs field's text as it was before the latest change, for its selection rule.
    QString m_fileSpecsText;
};

} // namespace app
