#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {

// The system clipboard as the edit commands use it: text as bytes of the active code page.
// Lines that Trawlix put there keep their exact bytes (LinesMimeData), so a line that is not
// valid in the code page comes back unchanged; text from other programs is encoded with the
// code page (ToCodePage).

// The clipboard holds text, ours or another program's.
bool ClipboardHoldsText();
// The clipboard holds anything at all.
bool ClipboardHoldsData();
// The clipboard's text as bytes (our own bytes when we put them there), or none.
std::optional<std::string> ClipboardBytes();
// Replaces the clipboard's contents with the bytes, as lines of ours and as plain text.
void PutOnClipboard(std::string bytes);
void EmptyClipboard();

// Replaces the clipboard's contents with the paths: as text, one a line (read back within this
// process as the same bytes, ToFileName), and as the files' URLs for file managers and other
// programs, which carry any name exactly.
void PutPathsOnClipboard(const std::vector<std::string>& paths);

} // namespace ui
