#include "platform/Hooks.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace platform {
namespace {

// One set per thread: a hook is seen only by the thread that installed it.
thread_local std::function<void()> t_pump;
thread_local std::function<void(std::string_view)> t_notice;
thread_local std::chrono::steady_clock::time_point t_lastPump;
thread_local unsigned t_callsSinceCheck = 0;

constexpr auto kPumpInterval = std::chrono::milliseconds(15);
// Reading the clock on every call would cost more than the work between calls on short lines.
constexpr unsigned kCallsPerClockCheck = 64;

} // namespace

void SetPumpHook(std::function<void()> pump)
{
    t_pump = std::move(pump);
}

void PumpMessages()
{
    if (++t_callsSinceCheck < kCallsPerClockCheck)
        return;
    t_callsSinceCheck = 0;
    if (!t_pump)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - t_lastPump < kPumpInterval)
        return;
    t_lastPump = now;
    t_pump();
}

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
