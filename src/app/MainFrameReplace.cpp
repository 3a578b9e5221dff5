// Replace in Files over the search pane's files, and Undo Last Replace.
#include "app/MainFrame.h"

#include "document/Doc.h"
#include "results/FoundModel.h"
#include "results/ReplaceInFilesDlg.h"
#include "results/SearchPane.h"
#include "search/Matcher.h"
#include "session/SearchResults.h"
#include "text/ReplaceInFiles.h"
#include "text/ReplaceJournal.h"
#include "ui/AppTitle.h"
#include "ui/Job.h"
#include "ui/ShownPath.h"
#include "ui/TextCodec.h"

#include <QMessageBox>

#include <unordered_map>

namespace app {

bool CMainFrame::CanReplaceInFiles() const
{
    return !m_busy && m_session.Shown() != nullptr
           && m_searchPane->Model()->Rows().ShownFileCount() != 0;
}

// The search shown in the pane supplies the text and rules here, not the criteria being edited, so
// the replace matches what found the listed files.
void CMainFrame::OnReplaceInFiles()
{
    const session::SearchSession::Search* shown = m_session.Shown();
    if (!CanReplaceInFiles() || shown == nullptr)
        return;
    search::RegexError error;
    std::optional<search::Matcher> matcher =
        search::Matcher::Make(shown->criteria.m_text, search::RulesOf(shown->criteria), error);
    // A text that no longer makes a matcher ends the command silently, before any dialog opens.
    if (!matcher)
        return;
    results::ReplaceInFilesDlg::Setup setup{*matcher, m_searchPane->GetFiles(),
        text::ReplaceJournal::DefaultRoot(),
        m_settings.IsOn("ReplaceBackupBeside") ? text::BackupPlace::BesideFile
                                               : text::BackupPlace::Journal,
        m_settings.Int("ReplacesKept")};
    results::ReplaceInFilesDlg dialog(std::move(setup), this);
    // The dialog is captured by reference, which holds because the connection ends when the dialog
    // is destroyed at the end of this method.
    connect(&dialog, &results::ReplaceInFilesDlg::replaced, this,
            [this, &dialog] { TakeReplaceResults(dialog.Results()); });
    // The dialog runs its own event loop, so the flag keeps commands that test m_busy from
    // starting under it.
    m_busy = true;
    dialog.exec();
    m_busy = false;
}

// The search pane's rows of the files replaced show it; the open file, when one of them and
// not edited meanwhile, is loaded again.
void CMainFrame::TakeReplaceResults(const std::vector<text::FileResult>& done)
{
    const std::shared_ptr<session::SearchResults>& results = m_searchPane->Model()->Results();
    // Maps each path to its place in the results, so a replaced file is found without a scan per
    // file. Without results it stays empty and no row is marked.
    std::unordered_map<std::string, std::size_t> indexes;
    if (results)
        for (std::size_t index = 0; index < results->Files().size(); ++index)
            indexes.emplace(results->Files()[index].path, index);
    for (const text::FileResult& result : done) {
        if (result.outcome != text::FileOutcome::Replaced)
            continue;
        const auto found = indexes.find(result.path);
        if (found == indexes.end())
            continue;
        // The stamp is read after the write, so the row gets the size and time of the rewritten
        // file. The integer division drops the remainder: 5'900'000'000 becomes 5.
        const text::FileStamp now = text::CurrentStamp(result.path);
        results->MarkReplaced(found->second, result.replaced, now.size,
                              now.modified / 1'000'000'000);
    }
    m_searchPane->Model()->Refresh();
    ReloadIfRewritten(done);
}

// The open file is loaded again when a replace or its undo wrote it, unless it holds edits.
void CMainFrame::ReloadIfRewritten(const std::vector<text::FileResult>& done)
{
    // Paths are compared as exact strings, and the first match ends the loop, so the file is
    // loaded at most once per call.
    if (m_showsSearchList || m_lastFile.empty() || m_doc->IsModified())
        return;
    for (const text::FileResult& result : done) {
        if (result.outcome == text::FileOutcome::Replaced && result.path == m_lastFile) {
            ReloadFromDisk();
            return;
        }
    }
}

void CMainFrame::OnUndoLastReplace()
{
    if (m_busy)
        return;
    std::vector<text::FileResult> done;
    std::string error;
    // The job's lambda fills done, error and undone by reference. They may be read only after Run
    // has returned, and must outlive the job.
    bool undone = false;
    // Putting large files back takes a while: on a job's thread, the window busy meanwhile.
    ui::Job undo([&](text::Progress&) {
        undone = text::ReplaceJournal::UndoLast(text::ReplaceJournal::DefaultRoot(), done, error);
    }, nullptr);
    m_busy = true;
    undo.Run();
    m_busy = false;
    if (!undone) {
        QMessageBox::information(this, ui::kAppTitle,
                                 tr("Nothing to undo: %1.").arg(QString::fromStdString(error)));
        return;
    }
    // An undo that succeeds as a whole can still leave files out. Here Replaced means put back:
    // with three results, two of them Replaced, restored is 2 and refused holds one line with the
    // path and the reason.
    QStringList refused;
    std::size_t restored = 0;
    for (const text::FileResult& result : done) {
        if (result.outcome == text::FileOutcome::Replaced) {
            ++restored;
        } else {
            refused << ui::ShownPath(result.path, this) + QStringLiteral(": ")
                           + ui::DecodedLine(result.detail);
        }
    }
    // Reloading comes before the message, so the viewer already has the restored text while the
    // box is open.
    ReloadIfRewritten(done);
    QString text = tr("Put back as they were: %1.").arg(results::Counted(restored, "file", "files"));
    if (!refused.isEmpty())
        text += u'\n' + tr("Not put back (kept for a later Undo Last Replace):") + u'\n'
                + refused.join(u'\n');
    QMessageBox::information(this, ui::kAppTitle, text);
}

} // namespace app
