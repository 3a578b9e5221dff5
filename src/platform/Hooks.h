#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Notices such as "Input line too long\nLoad aborted!": the windows show a message box, the
// command-line tool writes to standard error. The hook belongs to the thread that installs it
// (the interface thread): a notice shown on any other thread never calls it and, like a notice
// without a hook, goes to standard error. Work on another thread hands its notices to the
// interface thread instead, through its progress.
void SetNoticeHook(std::function<void(std::string_view)> notice);
void ShowNotice(std::string_view text);

} // namespace platform
