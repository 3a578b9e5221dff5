#include "platform/Hooks.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

// One per thread: a hook is seen only by the thread that installed it.
thread_local std::function<void(std::string_view)> t_notice;

} // namespace

void SetNoticeHook(std::function<void(std::string_view)> notice)
{
    t_notice = std::move(notice);
}

void ShowNotice(std::string_view text)
{
    if (t_notice) {
        t_notice(text);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

} // namespace platform
