#pragma once

#include <chrono>
#include <thread>

namespace cli {

// While it lives, Ctrl+C ends the process with exit status 130 once what was printed so far is
// written out, whatever the command is doing then (reading a large file without a match, say):
// at once, or when the command has not ended by itself within the grace it is given (a search
// that stops on its own prints what it could not search first). stdio's lock keeps a line
// being written whole. The notice, when given, goes to standard error before the end.
class InterruptWatch {
public:
    explicit InterruptWatch(std::chrono::milliseconds grace = {}, const char* notice = nullptr);

private:
    std::jthread m_watch;
};

} // namespace cli
