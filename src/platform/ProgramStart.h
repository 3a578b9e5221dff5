#pragma once

#include <string>
#include <vector>

namespace platform {

// Why a program could not be started.
enum class StartFailure {
    None,
    NoProgram,     // no words, or an empty first word
    NotOnPath,     // a name without a slash that no folder of PATH holds as a program
    Missing,       // a path to nothing
    NotExecutable, // a path to something that is no executable file
    Refused,       // the system refused to start it (the reason says why)
};

struct StartResult {
    StartFailure failure = StartFailure::None;
    std::string reason; // the system's reason when Refused
};

// Starts the program words[0] with the other words as its arguments, each handed over as the
// bytes it holds (a file name that is not UTF-8 stays itself), without a shell. A program named
// without a slash is looked for on PATH. Its standard input is /dev/null; it is not waited for:
// it runs in a session of its own and outlives this process, and leaves no zombie behind.
StartResult StartDetached(const std::vector<std::string>& words);

} // namespace platform
