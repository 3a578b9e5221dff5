// The file commands: opening, closing, deleting and saving files, the file history, the current
// directory, and the configuration sheet.
#include "app/MainFrame.h"

#include "app/files/ChangeDirDlg.h"
#include "app/files/DefaultEditor.h"
#include "app/files/DiskWatch.h"
#include "app/config/ConfigSheet.h"
#include "app/optionsbar/DropTarget.h"
#include "app/files/HistoryDlg.h"
#include "app/files/LineEndChoice.h"
#include "app/files/RecentFiles.h"
#include "app/optionsbar/OptionsBar.h"
#include "app/settings/FilterSettings.h"
#include "app/status/StatWnd.h"
#include "app/status/StsMtr.h"
#include "platform/CommandWords.h"
#include "platform/Hooks.h"
#include "platform/Paths.h"
#include "search/MemberText.h"
#include "results/ListWnd.h"
#include "text/TextBuf.h"
#include "document/Doc.h"
#include "document/LoadStopText.h"
#include "ui/AppTitle.h"
#include "ui/ChosenFileName.h"
#include "ui/CommandIds.h"
#include "ui/ProgramStart.h"
#include "ui/ShownPath.h"
#include "ui/TextCodec.h"
#include "viewer/FileView.h"
#include "viewer/FindReplace.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <memory>

namespace app {

namespace {

// The name of the search list shown in the viewer: a name, never a path.
const std::string kSearchListName = "SrchList";
// "*.*" as the file dialog's pattern would leave out names without a dot on this system.
const QString kAllFilesFilter = QStringLiteral("all  (*)");


// A file dialog that offers every file, under the filter "all ".
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title,
                                            QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setNameFilter(kAllFilesFilter);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    return dialog;
}

// The chosen file's path as bytes, or empty when the dialog was cancelled.
std::string RunFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return ui::ChosenFileName(dialog.selectedFiles().constFirst());
}

} // namespace

void CMainFrame::RegisterFileCommands()
{
    using ui::CmdUI;
    ui::CommandMap& map = m_router.Map(app::Target::Frame);
    const auto fileOpen = [this](CmdUI& ui) { ui.Enable(!m_lastFile.empty()); };
    const auto hasHistory = [this](CmdUI& ui) { ui.Enable(!m_fileHistory.IsEmpty()); };

    map.On(ui::id::kFileOpen, [this] { OnFileOpen(); });
    map.On(ui::id::kCloseFile, [this] { OnCloseFile(); });
    map.OnUpdate(ui::id::kCloseFile, fileOpen);
    map.On(ui::id::kOpenInEditor, [this] { OnOpenInEditor(); });
    map.OnUpdate(ui::id::kOpenInEditor,
        [this](CmdUI& ui) {
            ui.Enable(!m_lastFile.empty() && !m_showsSearchList && !ShowsDecodedText());
        });
    map.On(ui::id::kSaveAs, [this] { OnSaveAs(); });
    map.OnUpdate(ui::id::kSaveAs, fileOpen);
    map.On(ui::id::kDeleteFile, [this] { OnDeleteFile(); });
    map.OnUpdate(ui::id::kDeleteFile, [this](CmdUI& ui) {
        ui.Enable(!m_lastFile.empty() && !m_showsSearchList && m_deleteAllowed
                  && !ShowsDecodedText());
    });
    map.On(ui::id::kChangeDirectory, [this] { OnChangeDirectory(); });
    map.On(ui::id::kPreviousFile, [this] { OnPreviousFile(); });
    map.OnUpdate(ui::id::kPreviousFile, hasHistory);
    map.On(ui::id::kHistoryList, [this] { OnHistoryList(); });
    map.OnUpdate(ui::id::kHistoryList, hasHistory);
    map.On(ui::id::kConfigure, [this] { OnConfigure(); });
    map.On(ui::id::kResetSearchData, [this] { ResetSearchData(); });

    QComboBox* specs = m_optionsBar->Combo(ui::id::kFileSpecs);
    // Queued, so that a choice from the list still finds the text from before the choice.
    connect(specs->lineEdit(), &QLineEdit::textChanged, this,
        [this](const QString& text) { m_fileSpecsText = text; }, Qt::QueuedConnection);
    connect(specs, &QComboBox::activated, this, &CMainFrame::OnFileSpecsSelected);
}

// A member of an archive or a document's text: no file on disk to delete or hand an editor.
bool CMainFrame::ShowsDecodedText() const
{
    const text::CTextBuf* buffer = m_doc->GetTextBuf();
    return buffer != nullptr && buffer->IsDecoded();
}

bool CMainFrame::Open(const session::Location& location, session::OpenFlags flags)
{
    if (flags.testFlag(session::OpenFlag::InEditor)) {
        OpenInEditor(location);
        return true;
    }
    if (!OpenInViewer(location.path, flags.testFlag(session::OpenFlag::PushHistory)))
        return false;
    if (flags.testFlag(session::OpenFlag::AtMatch))
        ShowShownMatch(location);
    else if (location.line.value_or(0) > 0)
        m_fileView->ScrollLines(*location.line);
    return true;
}

// The file left behind goes into the history with the line the view showed first. History List
// and Display Previous File bring a file back at that line.
bool CMainFrame::OpenInViewer(const std::string& path, bool pushHistory, Unsaved unsaved)
{
    if (m_busy)
        return false;
    const std::string fullPath = platform::FullPath(path);
    std::string reason;
    if (!fullPath.empty() && !platform::IsReadableFile(fullPath, reason)
        && !search::IsMemberOfReadableFile(fullPath)) {
        QMessageBox::warning(this, ui::kAppTitle,
                             tr("Cannot open %1:\n%2")
                                 .arg(ui::ShownPath(fullPath, this), QString::fromLocal8Bit(reason)));
        return false;
    }
    if (unsaved == Unsaved::Ask && !ConfirmSaveChanges())
        return false;
    m_busy = true;
    RecordFileLeft(pushHistory);
    m_lastFile = fullPath;
    m_showsSearchList = false;
    ApplyDisplayOptions();
    if (m_lastFile.empty())
        m_diskWatch->Stop();
    else
        m_diskWatch->Start(m_lastFile);
    m_doc->OnOpenDocument(OpenRequestFor(m_lastFile));
    m_diskWatch->Loaded();
    if (!m_lastFile.empty())
        app::RecentFiles().Add(m_lastFile);
    TellLoadStop();
    m_busy = false;
    return true;
}

void CMainFrame::ReloadFromDisk()
{
    const text::LineIndex top = m_fileView->GetFirstLine();
    const bool following = m_fileView->IsFollowing();
    m_busy = true;
    m_diskWatch->Start(m_lastFile);
    m_doc->OnOpenDocument(OpenRequestFor(m_lastFile));
    m_diskWatch->Loaded();
    TellLoadStop();
    m_busy = false;
    if (following)
        m_fileView->SetFollowing(true);
    else
        m_fileView->ScrollLines(std::min(top, m_fileView->GetLineCount() - 1));
}

void CMainFrame::WatchOnDisk()
{
    m_diskWatch = std::make_unique<app::DiskWatch>(app::DiskWatch::Host{
        [this] { return m_showsSearchList ? nullptr : m_doc->GetTextBuf(); },
        [this] { return IsBusy(); }, [this] { ReloadFromDisk(); },
        [this](const QString& text) { m_statusBar->SetIdleText(text); }});
}

// A found file opens at its first match (unless the setting says the top of the file), a
// matching line's row at that line, each with the match marked and Find Next set to go on with
// the search that found the file: its text, case and whole-word rule become the edited criteria.
void CMainFrame::ShowShownMatch(const session::Location& location)
{
    if (!location.line && !m_settings.IsOn("OpenAtMatch"))
        return;
    if (const session::SearchSession::Search* shown = m_session.Shown()) {
        search::CSearchCrit criteria = m_session.Criteria();
        criteria.m_text = shown->criteria.m_text;
        criteria.m_matchCase = shown->criteria.m_matchCase;
        criteria.m_wholeWords = shown->criteria.m_wholeWords;
        criteria.m_regex = shown->criteria.m_regex;
        criteria.m_multiline = shown->criteria.m_multiline;
        m_session.SetCriteria(criteria);
    }
    if (location.line && location.column)
        m_fileView->GetFindReplace().ShowMatch(*location.line, *location.column, location.length,
            FindCriteria());
    else
        m_fileView->GetFindReplace().ShowMatch(location.line.value_or(-1), FindCriteria());
}

// The search list is no file to come back to.
void CMainFrame::RecordFileLeft(bool pushHistory)
{
    if (!m_lastFile.empty() && pushHistory && !m_showsSearchList)
        m_fileHistory.Append(
            {m_lastFile, static_cast<long>(m_fileView->GetFirstLine()), ChosenEncoding()});
}

// The list was put on the clipboard; the viewer shows it too, so that the caption, the
// position cell and the view agree, and Print prints it.
void CMainFrame::ShowSearchList(const std::vector<std::string>& lines)
{
    if (m_busy || !ConfirmSaveChanges())
        return;
    m_busy = true;
    RecordFileLeft(true);
    m_lastFile = kSearchListName;
    m_showsSearchList = true;
    m_diskWatch->Stop();
    ApplyDisplayOptions();
    m_doc->ShowLines(kSearchListName, lines);
    TellLoadStop();
    m_busy = false;
}

void CMainFrame::SetCurrentPath(const std::string& directory)
{
    m_currentPath = platform::WithTrailingSlash(directory);
    const QString shown = ui::OneLineName(m_currentPath);
    search::CSearchCrit criteria = m_session.Criteria();
    criteria.m_paths = PathsItem(m_currentPath);
    m_session.SetCriteria(criteria);
    m_messagePane->SetText(shown);
    RefreshDirPane();
}

void CMainFrame::OnFileOpen()
{
    if (m_busy)
        return;
    const auto dialog = MakeFileDialog(this, tr("Select a File"), QFileDialog::AcceptOpen);
    const std::string path = RunFileDialog(*dialog);
    if (path.empty())
        return;
    if (Open({path}, session::OpenFlag::PushHistory))
        SetCurrentPath(platform::DirectoryOf(path));
}

void CMainFrame::OnCloseFile()
{
    Open({});
    RefreshDirPane();
}

// The file is removed first and closed only once it is gone: a file that cannot be removed
// (no rights on its folder, immutable) is reported and stays open. No is the default answer.
void CMainFrame::OnDeleteFile()
{
    const std::string path = m_lastFile;
    if (m_busy || path.empty() || m_showsSearchList)
        return;
    const QString question = tr("Are you sure you want to delete %1?")
                                 .arg(ui::ShownPath(path, this));
    if (QMessageBox::question(this, tr("Delete File"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    std::string reason;
    if (!platform::DeleteFile(path, &reason)) {
        QMessageBox::warning(this, ui::kAppTitle,
                             tr("Cannot delete %1:\n%2")
                                 .arg(ui::ShownPath(path, this), QString::fromLocal8Bit(reason)));
        return;
    }
    OpenInViewer({}, false, Unsaved::Drop); // its changes go with it
    RefreshDirPane();
}

// A load that stopped before the end of its file says where in the status bar; the next load
// that does not stop early takes that text away again, leaving any other.
void CMainFrame::TellLoadStop()
{
    ShowEncoding();
    const text::CTextBuf* buffer = m_doc->GetTextBuf();
    const QString stop = buffer == nullptr ? QString() : document::DescribeLoadStop(*buffer);
    if (buffer != nullptr && buffer->GetLoadEnd() == text::CTextBuf::LoadEnd::LineTooLong)
        TellLineTooLong(buffer->GetLineCount() + 1);
    if (!stop.isEmpty())
        m_statusBar->SetIdleText(stop);
    else if (!m_loadStop.isEmpty() && m_statusBar->GetIdleText() == m_loadStop)
        m_statusBar->ResetIdleText();
    m_loadStop = stop;
}

// A file whose first line is too long would show as an empty view without a word why.
void CMainFrame::TellLineTooLong(text::LineIndex line)
{
    const QString name = ui::ListedFileName(m_lastFile);
    const QString text =
        tr("Line %1 of %2 is longer than %3 bytes, the \"Longest line\" setting; only the "
           "lines before it are shown.\nThe setting is on the Display page of File > Configure "
           "(0 takes lines of any length).")
            .arg(line)
            .arg(name)
            .arg(m_settings.Int("LongestLine"));
    platform::ShowNotice(ui::ToCodePage(text));
}

// Writing over the open file when only part of it was loaded would lose the rest of it: that
// is done only when the user says so. No is the default answer.
bool CMainFrame::ConfirmWriteOver(const std::string& path)
{
    if (m_loadStop.isEmpty() || m_showsSearchList || !platform::SameFile(path, m_lastFile))
        return true;
    const QString question =
        tr("Only part of %1 is loaded.\n%2.\n\nWriting over it keeps only the loaded lines; "
           "the rest of the file is lost. Write over it anyway?")
            .arg(ui::ShownPath(m_lastFile, this), m_loadStop);
    return QMessageBox::question(this, ui::kAppTitle, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

// A file that cannot be written is reported and changes nothing: the old file, if there was
// one, stays as it was.
void CMainFrame::OnSaveAs()
{
    if (!m_busy)
        SaveAsNewFile();
}

bool CMainFrame::SaveAsNewFile()
{
    m_busy = true;
    const auto dialog = MakeFileDialog(this, QString(), QFileDialog::AcceptSave);
    const text::CTextBuf* buffer = m_doc->GetTextBuf();
    std::optional<app::LineEndChoice> lineEnds;
    if (buffer != nullptr && buffer->IsText())
        lineEnds.emplace(*dialog, buffer->GetFileLineEnds());
    std::string path = RunFileDialog(*dialog);
    if (!path.empty() && !ConfirmWriteOver(path))
        path.clear();
    std::string reason;
    const bool saved = !path.empty()
        && m_fileView->SaveLines(path, &reason, lineEnds ? lineEnds->Chosen() : text::LineEnds{});
    if (saved)
        RefreshDirPane();
    else if (!path.empty() && !reason.empty())
        QMessageBox::warning(this, ui::kAppTitle,
                             tr("Cannot write %1:\n%2")
                                 .arg(ui::ShownPath(path, this),
                                      QString::fromLocal8Bit(reason)));
    m_busy = false;
    return saved;
}

void CMainFrame::OnPreviousFile()
{
    if (m_busy || m_fileHistory.IsEmpty())
        return;
    const app::CHistory record = m_fileHistory.TakeNewest();
    m_chosenEncodings[record.path] = record.encoding;
    Open({record.path, record.line});
}

void CMainFrame::OnHistoryList()
{
    if (m_busy)
        return;
    app::CHistoryDlg dialog(m_fileHistory, this);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == nullptr)
        return;
    const app::CHistory record = *dialog.Chosen();
    m_chosenEncodings[record.path] = record.encoding;
    Open({record.path, record.line});
}

void CMainFrame::OnChangeDirectory()
{
    if (m_busy)
        return;
    // The dialog opens at the directory shown above the directory pane; Cancel leaves the
    // process where it was and the paths as they were.
    const std::string before = platform::CurrentDirectory();
    platform::ChangeDirectory(m_currentPath);
    app::CChangeDirDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        platform::ChangeDirectory(before);
        return;
    }
    // A current directory that was removed meanwhile has no name; the old one is kept then.
    const std::string current = platform::CurrentDirectory();
    SetCurrentPath(current.empty() ? m_currentPath : current);
}

void CMainFrame::AcceptDrops()
{
    using Place = app::DropTarget::Place;
    auto* target = new app::DropTarget(this,
        {[this](const std::vector<std::string>& files) { OpenFiles(files); },
            [this](const std::string& folder) {
                search::CSearchCrit criteria = m_session.Criteria();
                criteria.m_paths = app::PathListWithFirst(criteria.m_paths,
                                                          platform::WithTrailingSlash(folder));
                m_session.SetCriteria(criteria);
            },
            [this](const std::string& folder) { ChangeToFolder(folder); }});
    target->AddPlace(m_optionsBar->Combo(ui::id::kPaths), Place::Paths);
    target->AddPlace(m_dirPane, Place::Directory);
    target->AddPlace(m_messagePane, Place::Directory);
    target->AddPlace(m_optionsBar->Combo(ui::id::kSearchText), Place::Elsewhere);
    target->AddPlace(m_optionsBar->Combo(ui::id::kFileSpecs), Place::Elsewhere);
}

void CMainFrame::ChangeToFolder(const std::string& folder)
{
    if (m_busy)
        return;
    if (!platform::ChangeDirectory(folder)) {
        QMessageBox::warning(this, ui::kAppTitle,
            tr("Cannot change to the directory %1.").arg(ui::ShownPath(folder, this)));
        return;
    }
    const std::string current = platform::CurrentDirectory();
    SetCurrentPath(current.empty() ? folder : current);
}

void CMainFrame::OpenFiles(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        Open({file}, session::OpenFlag::PushHistory);
}

// Opening from the command line leaves the current directory where it was; the directory pane
// is listed again, as after every open.
void CMainFrame::OpenStartRequest(const app::StartRequest& request)
{
    if (!request.directory.empty())
        ChangeToFolder(request.directory);
    OpenFiles(request.files);
    if (!request.files.empty())
        RefreshDirPane();
}

// A choice from the File Specs list while its field is empty changes the field only; the
// directory pane follows the next choice or Enter.
void CMainFrame::OnFileSpecsSelected(int index)
{
    if (m_fileSpecsText.isEmpty())
        return;
    QComboBox* specs = m_optionsBar->Combo(ui::id::kFileSpecs);
    specs->setEditText(specs->itemText(index));
    RefreshDirPane();
}

// The open file at the view's top line (1-based).
void CMainFrame::OnOpenInEditor()
{
    if (m_busy || m_lastFile.empty() || m_showsSearchList)
        return;
    Open({m_lastFile, m_fileView->GetFirstLine()}, session::OpenFlag::InEditor);
}

// The editor's line is 1-based; a location without a line is the file's first. An editor
// command without words is the default editor for the file's type.
void CMainFrame::OpenInEditor(const session::Location& location)
{
    const QString where = tr("Set it on the Display page of File > Configure.");
    std::string commandTemplate = m_settings.Bytes("EditorCommand");
    if (platform::SplitCommandLine(commandTemplate).words.empty()
        && (commandTemplate = app::DefaultEditor::ForFile(location.path).command).empty()) {
        QMessageBox::warning(this, ui::kAppTitle,
            tr("No editor was found: neither $VISUAL nor $EDITOR is set, the desktop has no "
               "editor for the file's type other than Trawlix, and none of the common editors "
               "is installed.\n%1").arg(where));
        return;
    }
    const platform::CommandWords command = platform::EditorCommandWords(commandTemplate,
        location.path, static_cast<long>(location.line.value_or(0) + 1));
    if (!command.error.empty()) {
        QMessageBox::warning(this, ui::kAppTitle,
            tr("The editor command \"%1\" cannot be used: %2.\n%3")
                .arg(ui::FromFileName(commandTemplate), QString::fromStdString(command.error),
                     where));
        return;
    }
    ui::StartProgramOrSay(this, tr("the editor"), command.words, where);
}

void CMainFrame::OnConfigure()
{
    // The Search page shows the filters as the options bar has them, and gives them back.
    app::StoreFilters(m_settings, m_session.Criteria().m_filters);
    // The options bar's box and the Search page's are one setting.
    m_settings.SetInt("InsideArchives", m_session.Criteria().m_inArchives);
    app::ConfigSheet sheet(m_settings, this);
    if (sheet.exec() != QDialog::Accepted)
        return;
    m_settings = sheet.Values();
    search::CSearchCrit criteria = m_session.Criteria();
    criteria.m_filters = app::FiltersOf(m_settings);
    criteria.m_inArchives = criteria.m_inDocuments = m_settings.IsOn("InsideArchives");
    m_session.SetCriteria(criteria);
    ApplyDisplayOptions();
    m_fileView->viewport()->update();
}

} // namespace app
