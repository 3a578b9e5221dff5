#include "cli/InterruptWatch.h"

#include "cli/Command.h"
#include "platform/Console.h"

#include <cstdio>
#include <cstdlib>

namespace cli {
namespace {

constexpr auto kLook = std::chrono::milliseconds(50);

} // namespace

InterruptWatch::InterruptWatch(std::chrono::milliseconds grace, const char* notice)
{
    platform::CatchInterrupt();
    m_watch = std::jthread([grace, notice](std::stop_token stop) {
        std::chrono::milliseconds waited{};
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(kLook);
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
