#pragma once

#include <optional>
#include <string>

namespace ui {
class CommandMap;
}

namespace viewer {

class CFileView;

// The clipboard and edit commands of a file view on its selected lines lo .. hi. Lines go to
// the clipboard each ended by CR LF. Nothing happens without a text buffer or when the range
// lies outside the file.
class ClipboardCommands {
public:
    explicit ClipboardCommands(CFileView& view) : m_view(view) {}
    ClipboardCommands(const ClipboardCommands&) = delete;
    ClipboardCommands& operator=(const ClipboardCommands&) = delete;

    // Copy and Delete, enabled while lines are selected.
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

private:
    std::optional<std::string> SelectedLines() const;

    CFileView& m_view;
};

} // namespace viewer
