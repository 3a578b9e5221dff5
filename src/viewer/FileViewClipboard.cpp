// The clipboard and edit commands of CFileView on the selected lines.
#include "viewer/FileView.h"

#include "text/TextBuf.h"
#include "ui/Clipboard.h"

#include <algorithm>

namespace viewer {

// The enable rule asks for a selection; the lines lo .. hi go even without one.
bool CFileView::CopyToClipboard() const
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return false;
    std::optional<std::string> lines = buffer->CopyLines(m_selection.Low(), m_selection.High());
    if (!lines)
        return false;
    ui::PutOnClipboard(std::move(*lines));
    return true;
}

// The old text ends at its first NUL; when it does not end with a line end, its last line and
// the first appended one become one line.
void CFileView::AppendToClipboard() const
{
    const text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr)
        return;
    const std::optional<std::string> lines =
        buffer->CopyLines(m_selection.Low(), m_selection.High());
    if (!lines)
        return;
    std::string text = ui::ClipboardBytes().value_or(std::string());
    text.resize(std::min(text.size(), text.find('\0')));
    text.reserve(text.size() + lines->size());
    text += *lines;
    ui::PutOnClipboard(std::move(text));
}

// The buffer's notice shows from the line before the removed ones; a range outside the file
// removes nothing, yet the view is reset as after a removal.
void CFileView::DeleteSelectedLines()
{
    text::CTextBuf* buffer = GetTextBuf();
    if (!m_selection.IsMarked() || buffer == nullptr)
        return;
    const text::LineIndex low = m_selection.Low();
    const std::uint64_t revision = buffer->GetRevision();
    buffer->DeleteLines(low, m_selection.High());
    if (buffer->GetRevision() == revision)
        ShowFromLineBefore(low);
}

// A first selected line below 0 (a drag above the file) names no line: the lines go to the end.
// The view shows from the line before the first selected one, whatever the clipboard held.
void CFileView::PasteFromClipboard()
{
    text::CTextBuf* buffer = GetTextBuf();
    if (buffer == nullptr || !m_selection.IsMarked())
        return;
    const text::LineIndex low = m_selection.Low();
    if (const std::optional<std::string> text = ui::ClipboardBytes())
        buffer->PasteText(low, *text);
    ShowFromLineBefore(low);
}

} // namespace viewer
