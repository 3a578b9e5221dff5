#pragma once

namespace cli {

// Exit statuses shared by every command.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// One command of trawlix-cli: its name, a one-line summary for the overview, its full help,
// and its entry point (argv[0] is the command's name).
struct Command {
    const char* name;
    const char* summary;
    const char* help;
    int (*run)(int argc, char** argv);
};

// Writes "trawlix-cli NAME: MESSAGE" and the hint to --help on standard error; returns kExitUsage.
int UsageError(const char* name, const char* message);

} // namespace cli
