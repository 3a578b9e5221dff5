#include "viewer/RecordCommands.h"

#include "search/Matcher.h"

#include "document/ColumnDlg.h"
#include "document/FindDeleteDlg.h"
#include "document/LreclDlg.h"
#include "text/Progress.h"
#include "ui/BusyScope.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"
#include "ui/Job.h"
#include "viewer/FileView.h"

namespace viewer {

void RecordCommands::RegisterCommands(ui::CommandMap& map)
{
    // The handlers capture this, so the object must live as long as the map can call them. The
    // text test runs at each update, so the commands follow the file the view shows at that
    // moment.
    const auto whileItShowsText = [this](ui::CmdUI& ui) { ui.Enable(HasTextFile()); };
    map.On(ui::id::kSetRecordLength, [this] { OnSetRecordLength(); });
    map.OnUpdate(ui::id::kSetRecordLength, whileItShowsText);
    map.On(ui::id::kFindDelete, [this] { OnFindDelete(); });
    map.OnUpdate(ui::id::kFindDelete, whileItShowsText);
    map.On(ui::id::kReplaceColumn, [this] { OnReplaceColumn(); });
    map.OnUpdate(ui::id::kReplaceColumn, whileItShowsText);
}

bool RecordCommands::HasTextFile() const
{
    const text::CTextBuf* buffer = m_view.GetTextBuf();
    return buffer != nullptr && buffer->IsText();
}

// The lines keep their number and order, so the view keeps its first line and selection: the
// buffer's notice of lines changed in place.
void RecordCommands::OnSetRecordLength()
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    // The empty test must come before front() below, which needs at least one visible line.
    if (buffer == nullptr || m_view.IsWindowBusy() || m_view.GetVisibleLines().empty())
        return;
    document::CLreclDlg dialog(static_cast<int>(m_view.GetVisibleLines().front().size()), &m_view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Held only from here, after the dialog was accepted, until the result has been told; the
    // other two handlers take it before their dialog opens.
    const ui::BusyScope busy(m_view.GetViewHost().setBusy);
    const auto length = static_cast<std::size_t>(dialog.Length());
    RunJob([&](text::Progress& progress) { buffer->SetRecordLength(length, &progress); });
    TellLines(QStringLiteral("Set Record Length"), buffer->GetRewrittenLines(), "changed");
}

void RecordCommands::OnFindDelete()
{
    if (m_view.IsWindowBusy())
        return;
    // Covers the dialog and the deletion after it. DeleteRecords therefore makes no busy test of
    // its own: called from here, it would find the window busy and do nothing.
    const ui::BusyScope busy(m_view.GetViewHost().setBusy);
    document::CFindDeleteDlg dialog(m_view.window());
    if (dialog.exec() == QDialog::Accepted)
        DeleteRecords(dialog.MatchText(), dialog.MatchCase(), dialog.StartingColumn(),
            dialog.WholeWord(), dialog.DeleteMatches(), dialog.Regex());
}

void RecordCommands::OnReplaceColumn()
{
    if (m_view.IsWindowBusy())
        return;
    const ui::BusyScope busy(m_view.GetViewHost().setBusy);
    document::CColumnDlg dialog(m_view.window());
    if (dialog.exec() == QDialog::Accepted)
        ReplaceRecordColumns(dialog.StartColumn(), dialog.EndColumn(), dialog.MatchText(),
            dialog.MatchCase(), dialog.WholeWord(), dialog.Replacement(), dialog.StartingColumn(),
            dialog.Regex());
}

bool RecordCommands::DeleteRecords(std::string_view text, bool matchCase, std::size_t column,
    bool wholeWord, bool wanted, bool regex)
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    search::RegexError error;
    const std::optional<search::Matcher> matcher =
        search::Matcher::Make(text, {matchCase, wholeWord, regex, false}, error);
    // Without a buffer or a usable matcher it leaves before the job, so the view is not reloaded
    // and the status bar gets no message.
    if (buffer == nullptr || !matcher)
        return false;
    bool done = false;
    RunJob([&](text::Progress& progress) {
        done = buffer->DeleteMatchingLines(*matcher, column, wanted, &progress);
    });
    m_view.ReloadAfterEdit(0); // back to the top even when nothing changed
    // A refused operation reports 0 instead of the buffer's count, which need not belong to this
    // call.
    TellLines(QStringLiteral("Find/Delete"), done ? buffer->GetRewrittenLines() : 0, "deleted");
    return done;
}

bool RecordCommands::ReplaceRecordColumns(std::size_t start, std::size_t end,
    std::string_view text, bool matchCase, bool wholeWord, std::string_view replacement,
    std::size_t column, bool regex)
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    search::RegexError error;
    const std::optional<search::Matcher> matcher =
        search::Matcher::Make(text, {matchCase, wholeWord, regex, false}, error);
    if (buffer == nullptr || !matcher)
        return false;
    // Set from inside the job through the reference capture, and read after RunJob has returned.
    bool done = false;
    RunJob([&](text::Progress& progress) {
        done = buffer->ReplaceColumnsInLines(start, end, *matcher, replacement, column, &progress);
    });
    m_view.ReloadAfterEdit(0); // back to the top even when nothing changed
    TellLines(QStringLiteral("Find/Replace Column"), done ? buffer->GetRewrittenLines() : 0,
        "changed");
    return done;
}

// "Set Record Length: 12 lines changed" in the status bar.
void RecordCommands::TellLines(const QString& tool, text::LineStore::Index lines,
    const char* what) const
{
    // One deleted line gives "Find/Delete: 1 line deleted", none gives "0 lines". Each arg call
    // fills the lowest marker left, so a tool name must not contain one such as %2.
    if (const ViewHost& host = m_view.GetViewHost(); host.tell)
        host.tell(QStringLiteral("%1: %2 line%3 %4")
                      .arg(tool)
                      .arg(lines)
                      .arg(lines == 1 ? QString() : QStringLiteral("s"))
                      .arg(QLatin1String(what)));
}

// On the interface thread: the tools rewrite the buffer that the view paints from.
void RecordCommands::RunJob(ui::Job::Work work)
{
    // The work holds references to its caller's local variables, so it has to finish before this
    // method returns.
    ui::Job job(std::move(work), m_view.GetViewHost().meter);
    job.RunHere();
}

} // namespace viewer
