#pragma once

#include "cli/OptionTable.h"

namespace cli {

// Exit statuses shared by every command, as grep's: 0 something matched (or the command did
// its work), 1 nothing matched, 2 an error occurred (a usage error too), 130 stopped by Ctrl+C
// after printing what was found.
constexpr int kExitSuccess = 0;
constexpr int kExitNoMatch = 1;
constexpr int kExitError = 2;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

// One command of trawlix-cli: its name, its bit in the option table, a one-line summary for the
// overview, its help around the options that the table lists (usage and description before
// them, notes after), and its entry point (argv[0] is the command's name).
struct Command {
    const char* name;
    CommandBit bit;
    const char* summary;
    const char* usage;
    const char* notes;
    int (*run)(int argc, char** argv);
};

// The command's help on standard output, for its -h / --help, which its own parser finds (only
// the parser knows whether "-h" is an option or the value of one, as in -t -h); returns
// kExitSuccess.
int PrintHelp(const Command& command);

// Flushes standard output; when that fails (a full disk, a closed pipe) says so on standard
// error with the system's reason and returns false, so that a lost output is never taken for
// "nothing found".
bool FinishOutput(const char* name);

// Writes "trawlix-cli NAME: MESSAGE" and the hint to --help on standard error; returns kExitUsage.
int UsageError(const char* name, const char* message);

} // namespace cli
