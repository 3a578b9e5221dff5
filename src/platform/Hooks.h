#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The message pump that long operations on the interface thread call between pieces of work.
// It does nothing until the program installs its own; calls are rate-limited here (at most
// one pass every 15 ms), so calling it after every line costs nothing measurable.
void SetPumpHook(std::function<void()> pump);
void PumpMessages();

// Notices such as "Input line too long\nLoad aborted!": the windows show a message box, the
// command-line tool writes to standard error. Without a hook a notice goes to standard error.
void SetNoticeHook(std::function<void(std::string_view)> notice);
void ShowNotice(std::string_view text);

} // namespace platform
