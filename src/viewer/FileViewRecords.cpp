// The record tools on the shown file: Set Record Length, Find / Delete (the deletion of
// records) and Column Search/Replace.
#include "viewer/FileView.h"

#include "document/ColumnDlg.h"
#include "document/FindDeleteDlg.h"
#include "document/LreclDlg.h"
#include "ui/BusyScope.h"

namespace viewer {

bool CFileView::HasTextFile() const
{
    const text::CTextBuf* buffer = GetTextBuf();
    return buffer != nullptr && buffer->IsText();
}

// The lines keep their number and order, so the view keeps its first line and selection: the
// buffer's notice of lines changed in place.
void CFileView::OnSetRecordLength()
{
    text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr || IsWindowBusy() || m_visibleLines.empty())
        return;
    document::CLreclDlg dialog(static_cast<int>(m_visibleLines.front().size()), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    buffer->SetRecordLength(static_cast<std::size_t>(dialog.Length()));
}

void CFileView::OnFindDelete()
{
    if (IsWindowBusy())
        return;
    const ui::BusyScope busy(m_findHost.setBusy);
    document::CFindDeleteDlg dialog(window());
    if (dialog.exec() == QDialog::Accepted)
        DeleteRecords(dialog.MatchText(), dialog.MatchCase(), dialog.StartingColumn(),
            dialog.WholeWord(), dialog.DeleteMatches());
}

void CFileView::OnReplaceColumn()
{
    if (IsWindowBusy())
        return;
    const ui::BusyScope busy(m_findHost.setBusy);
    document::CColumnDlg dialog(window());
    if (dialog.exec() == QDialog::Accepted)
        ReplaceRecordColumns(dialog.StartColumn(), dialog.EndColumn(), dialog.MatchText(),
            dialog.MatchCase(), dialog.WholeWord(), dialog.Replacement(), dialog.StartingColumn());
}

bool CFileView::DeleteRecords(std::string_view text, bool matchCase, std::size_t column,
    bool wholeWord, bool wanted)
{
    text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return false;
    const bool done = buffer->DeleteMatchingLines(text, matchCase, column, wholeWord, wanted);
    ReloadAfterEdit(0); // back to the top even when nothing changed
    return done;
}

bool CFileView::ReplaceRecordColumns(std::size_t start, std::size_t end, std::string_view text,
    bool matchCase, bool wholeWord, std::string_view replacement, std::size_t column)
{
    text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return false;
    const bool done = buffer->ReplaceColumnsInLines(start, end, text, matchCase, wholeWord,
        replacement, column);
    ReloadAfterEdit(0); // back to the top even when nothing changed
    return done;
}

} // namespace viewer
