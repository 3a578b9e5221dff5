#pragma once

#include "text/LineChange.h"

#include <optional>
#include <string>

namespace ui {
class CommandMap;
}

namespace viewer {

class CFileView;

// The clipboard and edit commands of a file view on its selected lines lo .. hi, and Undo and
// Redo of the buffer's edits. Lines go to the clipboard each ended by CR LF. Nothing happens
// without a text buffer or when the range lies outside the file.
class ClipboardCommands {
public:
    explicit ClipboardCommands(CFileView& view) : m_view(view) {}
    ClipboardCommands(const ClipboardCommands&) = delete;
    ClipboardCommands& operator=(const ClipboardCommands&) = delete;

    // Copy and Delete, enabled while lines are selected; Undo and Redo, while the buffer has a
    // step to take.
    void RegisterCommands(ui::CommandMap& map);

    // Replaces the clipboard's contents with the lines; true when they went there.
    bool CopyToClipboard() const;
    // Adds the lines after the clipboard's text, with nothing between.
    void AppendToClipboard() const;
    // Removes the selected lines, when a selection is marked, and shows from the line before
    // them.
    void DeleteSelectedLines();
    // Inserts the clipboard's lines after the first selected line, when a selection is marked,
    // and shows from the line before it.
    void PasteFromClipboard();
    // Undo and Redo of the buffer's last (undone) edit; its lines come into view.
    void Undo();
    void Redo();

private:
    std::optional<std::string> SelectedLines() const;
    void Reveal(const std::optional<text::LineChange>& change);

    CFileView& m_view;
};

} // namespace viewer
