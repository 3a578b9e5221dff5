#include "viewer/ClipboardCommands.h"

#include "text/TextBuf.h"
#include "ui/Clipboard.h"
#include "ui/CmdUI.h"
#include "ui/CommandIds.h"
#include "ui/CommandMap.h"
#include "viewer/FileView.h"

#include <algorithm>

namespace viewer {

void ClipboardCommands::RegisterCommands(ui::CommandMap& map)
{
    const auto whileSelected =
        [this](ui::CmdUI& ui) { ui.Enable(m_view.GetSelection().IsMarked()); };
    map.On(ui::id::kEditCopy, [this] { CopyToClipboard(); });
    map.OnUpdate(ui::id::kEditCopy, whileSelected);
    map.On(ui::id::kEditClear, [this] { DeleteSelectedLines(); });
    // The rows of a binary file stand for its bytes, which Save As writes as they are: rows
    // are not taken out of it.
    map.OnUpdate(ui::id::kEditClear, [this](ui::CmdUI& ui) {
        const text::CTextBuf* buffer = m_view.GetTextBuf();
        ui.Enable(m_view.GetSelection().IsMarked() && buffer != nullptr && buffer->IsText());
    });
    map.On(ui::id::kEditUndo, [this] { Undo(); });
    map.OnUpdate(ui::id::kEditUndo, [this](ui::CmdUI& ui) {
        const text::CTextBuf* buffer = m_view.GetTextBuf();
        ui.Enable(buffer != nullptr && buffer->CanUndo());
    });
    map.On(ui::id::kEditRedo, [this] { Redo(); });
    map.OnUpdate(ui::id::kEditRedo, [this](ui::CmdUI& ui) {
        const text::CTextBuf* buffer = m_view.GetTextBuf();
        ui.Enable(buffer != nullptr && buffer->CanRedo());
    });
}

// The enable rule asks for a selection; the lines lo .. hi go even without one.
std::optional<std::string> ClipboardCommands::SelectedLines() const
{
    const text::CTextBuf* buffer = m_view.GetTextBuf();
    if (buffer == nullptr)
        return std::nullopt;
    return buffer->CopyLines(m_view.GetSelection().Low(), m_view.GetSelection().High());
}

bool ClipboardCommands::CopyToClipboard() const
{
    std::optional<std::string> lines = SelectedLines();
    if (!lines)
        return false;
    ui::PutOnClipboard(std::move(*lines));
    return true;
}

// The old text ends at its first NUL; when it does not end with a line end, its last line and
// the first appended one become one line.
void ClipboardCommands::AppendToClipboard() const
{
    const std::optional<std::string> lines = SelectedLines();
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
void ClipboardCommands::DeleteSelectedLines()
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    const LineSelection& selection = m_view.GetSelection();
    if (!selection.IsMarked() || buffer == nullptr || !buffer->IsText())
        return;
    const text::LineIndex low = selection.Low();
    const std::uint64_t revision = buffer->GetRevision();
    buffer->DeleteLines(low, selection.High());
    if (buffer->GetRevision() == revision)
        m_view.ShowFromLineBefore(low);
}

// A first selected line below 0 (a drag above the file) names no line: the lines go to the end.
// The view shows from the line before the first selected one, whatever the clipboard held.
void ClipboardCommands::PasteFromClipboard()
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    if (buffer == nullptr || !m_view.GetSelection().IsMarked())
        return;
    const text::LineIndex low = m_view.GetSelection().Low();
    if (const std::optional<std::string> text = ui::ClipboardBytes())
        buffer->PasteText(low, *text);
    m_view.ShowFromLineBefore(low);
}

void ClipboardCommands::Undo()
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    if (buffer != nullptr && !m_view.IsWindowBusy())
        Reveal(buffer->Undo());
}

void ClipboardCommands::Redo()
{
    text::CTextBuf* buffer = m_view.GetTextBuf();
    if (buffer != nullptr && !m_view.IsWindowBusy())
        Reveal(buffer->Redo());
}

// Lines that moved are shown by the buffer's notice already; lines changed in place elsewhere
// in the file are shown from the line before them, so that the change is seen.
void ClipboardCommands::Reveal(const std::optional<text::LineChange>& change)
{
    if (!change)
        return;
    const text::LineIndex first = m_view.GetFirstLine();
    if (change->first < first || change->first >= first + m_view.GetRows())
        m_view.ShowFromLineBefore(change->first);
}

} // namespace viewer
