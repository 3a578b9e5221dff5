/*
 * Sets up the process, then lets the first argument decide: a global option is answered here, a
 * command name is looked up in the command list and run with the remaining arguments. Usage errors
 * go to stderr and end with their own exit code. The helpers in namespace cli take the command's
 * name so that messages can say which command failed.
 */
#include "cli/Command.h"
#include "cli/CommandList.h"
#include "cli/Completions.h"
#include "platform/CodePage.h"
#include "platform/Descriptors.h"
#include "platform/FileWriter.h"

#include "Version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the command is missing,
// so that an error does not mix with piped output.
void PrintOverview(std::FILE* out)
{
    std::fputs("Usage: trawlix-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
               "Finds text in many files, shows files as the Trawlix viewer reads them, and\n"
               "reworks files of records.\n\n"
               "Commands:\n",
               out);
    // Names are padded to 16 columns; a longer one is not cut but pushes its summary right.
    for (const cli::Command& command : cli::Commands())
        std::fprintf(out, "  %-16s %s\n", command.name, command.summary);
    std::fputs("\nRun 'trawlix-cli COMMAND --help' for the options of a command,\n"
               "'trawlix-cli --version' for the version, 'trawlix-cli --completion SHELL' for\n"
               "the completion of bash, zsh or fish.\n",
               out);
}

} // namespace

namespace cli {

int PrintHelp(const Command& command)
{
    std::printf("%s\n%s\n%s", command.usage, OptionHelp(command.bit).c_str(), command.notes);
    return FinishOutput(command.name) ? kExitSuccess : kExitError;
}

// Stdout is buffered, so a full disk may show only at this flush. Callers turn false into an error
// exit code.
bool FinishOutput(const char* name)
{
    if (std::fflush(stdout) == 0)
        return true;
    std::fprintf(stderr, "trawlix-cli %s: Cannot write the output: %s\n", name,
                 std::strerror(errno));
    return false;
}

// Returns the exit code, so a caller can report and leave in one statement.
int UsageError(const char* name, const char* message)
{
    std::fprintf(stderr, "trawlix-cli %s: %s (see 'trawlix-cli %s --help')\n", name, message,
                 name);
    return kExitUsage;
}

} // namespace cli

int main(int argc, char** argv)
{
    platform::SelectCodePageFromLocale();
    // An output interrupted by Ctrl+C, a hang-up, a kill or a closed pipe leaves nothing behind.
    platform::FileWriter::RemoveTemporariesOnSignals();
    // Outputs are named as a shell names them: -, /dev/stdout, /dev/null, a FIFO.
    platform::FileWriter::WriteIntoSpecialTargets();
    platform::RaiseDescriptorLimit();
    if (argc < 2) {
        PrintOverview(stderr);
        return cli::kExitUsage;
    }
    if (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
        PrintOverview(stdout);
        return cli::kExitSuccess;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("trawlix-cli %s\n", trawlix::kVersion);
        return cli::FinishOutput("--version") ? cli::kExitSuccess : cli::kExitError;
    }
    if (std::strcmp(argv[1], "--completion") == 0) {
        // A missing shell or an extra argument yields an empty text, which ends in the same usage
        // error as a completion that comes back empty.
        const std::string completion = argc == 3 ? cli::CompletionFor(argv[2]) : std::string();
        if (completion.empty()) {
            std::fputs("trawlix-cli: --completion takes bash, zsh or fish\n", stderr);
            return cli::kExitUsage;
        }
        std::fputs(completion.c_str(), stdout);
        return cli::FinishOutput("--completion") ? cli::kExitSuccess : cli::kExitError;
    }
    for (const cli::Command& command : cli::Commands()) {
        if (std::strcmp(argv[1], command.name) != 0)
            continue;
        // The command sees its own name as argv[0]: "trawlix-cli search -f x" has argc 4 here and
        // reaches the command as 3 arguments starting with "search".
        return command.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "trawlix-cli: unknown command '%s' (see 'trawlix-cli --help')\n",
                 argv[1]);
    return cli::kExitUsage;
}
