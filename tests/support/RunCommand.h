#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct CommandResult {
    int status = -1; // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the program with the arguments (no shell), standard input from /dev/null, and collects
// its output and exit status. With an output path, standard output goes there instead (out
// stays empty).
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::string& outputPath = {});
// The same in another working folder and, when user is not -1 (and the tests may), as that
// user and the group of the same number, without the rights of the one running the tests.
CommandResult RunCommandIn(const std::string& folder, const std::string& program,
                           const std::vector<std::string>& args, int user = -1);

} // namespace testsupport
