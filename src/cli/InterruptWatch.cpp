#include "cli/InterruptWatch.h"

#include "cli/Command.h"
#include "platform/Console.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace cli {
namespace {

constexpr auto kLook = std::chrono::milliseconds(50);

} // namespace

InterruptWatch::InterruptWatch(std::chrono::milliseconds grace, const char* notice)
{
    platform::CatchInterrupt();
    m_watch = std::jthread([grace, notice](std::stop_token stop) {
        // Looks now and then, and wakes at once when the command ends, so that its end never
        // waits for the next look.
        std::mutex lock;
        std::condition_variable_any woken;
        std::unique_lock held(lock);
        std::chrono::milliseconds waited{};
        for (;;) {
            woken.wait_for(held, stop, kLook, [] { return false; });
            if (stop.stop_requested())
                return;
            if (!platform::InterruptRequested())
                continue;
            if (waited < grace) {
                waited += kLook;
                continue;
            }
            std::fflush(stdout);
            if (notice != nullptr)
                std::fputs(notice, stderr);
            std::_Exit(kExitInterrupted);
        }
    });
}

} // namespace cli
