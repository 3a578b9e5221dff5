#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The hooks belong to the thread that installs them (the interface thread): a long operation on
// any other thread, such as a search's worker loading a file, never calls them, so a window's
// pump or message box only ever runs on the thread that owns the windows.

// The message pump that long operations on the interface thread call between pieces of work.
// It does nothing until the program installs its own; calls are rate-limited here (at most
// one pass every 15 ms), so calling it after every line costs nothing measurable.
void SetPumpHook(std::function<void()> pump);
void PumpMessages();

// Notices such as "Input line too long\nLoad aborted!": the windows show a message box, the
// command-line tool writes to standard error. Without a hook on the calling thread a notice
// goes to standard error.
void SetNoticeHook(std::function<void(std::string_view)> notice);
void ShowNotice(std::string_view text);

} // namespace platform
