/*
 * Holds two replaceable callbacks for the whole process and what happens while they are not set.
 * The pump is throttled in two stages, a call counter and then a clock; a notice is passed
 * straight on.
 */
#include "platform/Hooks.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace platform {
namespace {

std::function<void()> g_pump;
std::function<void(std::string_view)> g_notice;
std::chrono::steady_clock::time_point g_lastPump;
unsigned g_callsSinceCheck = 0;

constexpr auto kPumpInterval = std::chrono::milliseconds(15);
// Reading the clock on every call would cost more than the work between calls on short lines.
constexpr unsigned kCallsPerClockCheck = 64;

} // namespace

void SetPumpHook(std::function<void()> pump)
{
    g_pump = std::move(pump);
}

void PumpMessages()
{
    // The counter moves only while a pump is installed. Calls 1 to 63 return here; the 64th resets
    // it and reads the clock.
    if (!g_pump || ++g_callsSinceCheck < kCallsPerClockCheck)
        return;
    g_callsSinceCheck = 0;
    const auto now = std::chrono::steady_clock::now();
    if (now - g_lastPump < kPumpInterval)
        return;
    // Stored before the pump runs, so a nested call made by the hook is already held to the
    // interval.
    g_lastPump = now;
    g_pump();
}

void SetNoticeHook(std::function<void(std::string_view)> notice)
{
    g_notice = std::move(notice);
}

void ShowNotice(std::string_view text)
{
    if (g_notice) {
        g_notice(text);
        return;
    }
    // A string_view need not end in a null byte, so the length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

} // namespace platform
