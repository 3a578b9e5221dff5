#include "cli/Command.h"
#include "cli/DeleteRecordsCommand.h"
#include "cli/FindCommand.h"
#include "cli/LreclCommand.h"
#include "cli/ReplaceColumnsCommand.h"
#include "cli/ReplaceCommand.h"
#include "cli/SearchCommand.h"
#include "cli/ShowCommand.h"
#include "cli/TranslateCommand.h"
#include "platform/CodePage.h"
#include "platform/Descriptors.h"
#include "platform/FileWriter.h"

#include "Version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

const cli::Command kCommands[] = {
    cli::kShowCommand,
    cli::kSearchCommand,
    cli::kReplaceCommand,
    cli::kFindCommand,
    cli::kLreclCommand,
    cli::kDeleteRecordsCommand,
    cli::kReplaceColumnsCommand,
    cli::kTranslateCommand,
};

void PrintOverview(std::FILE* out)
{
    std::fputs("Usage: trawlix-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
               "Finds text in many files, shows files as the Trawlix viewer reads them, and\n"
               "reworks files of records.\n\n"
               "Commands:\n",
               out);
    for (const cli::Command& command : kCommands)
        std::fprintf(out, "  %-16s %s\n", command.name, command.summary);
    std::fputs("\nRun 'trawlix-cli COMMAND --help' for the options of a command,\n"
               "'trawlix-cli --version' for the version.\n",
               out);
}

} // namespace

namespace cli {

int PrintHelp(const Command& command)
{
    std::printf("%s\n%s\n%s", command.usage, OptionHelp(command.bit).c_str(), command.notes);
    return FinishOutput(command.name) ? kExitSuccess : kExitFailure;
}

bool FinishOutput(const char* name)
{
    if (std::fflush(stdout) == 0)
        return true;
    std::fprintf(stderr, "trawlix-cli %s: Cannot write the output: %s\n", name,
                 std::strerror(errno));
    return false;
}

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
        return cli::FinishOutput("--version") ? cli::kExitSuccess : cli::kExitFailure;
    }
    for (const cli::Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0)
            continue;
        return command.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "trawlix-cli: unknown command '%s' (see 'trawlix-cli --help')\n",
                 argv[1]);
    return cli::kExitUsage;
}
