/*
 * Gathers each command's constant description into one array and lends it out as a span that stays
 * valid for the program's life; the order of the array is the order in which callers see the
 * commands.
 */
#include "cli/CommandList.h"

#include "cli/DeleteRecordsCommand.h"
#include "cli/FindCommand.h"
#include "cli/LreclCommand.h"
#include "cli/ReplaceColumnsCommand.h"
#include "cli/ReplaceCommand.h"
#include "cli/SearchCommand.h"
#include "cli/ShowCommand.h"
#include "cli/TranslateCommand.h"

#include <iterator>

namespace cli {
namespace {

const Command kCommands[] = {
    kShowCommand,
    kSearchCommand,
    kReplaceCommand,
    kFindCommand,
    kLreclCommand,
    kDeleteRecordsCommand,
    kReplaceColumnsCommand,
    kTranslateCommand,
};

} // namespace

std::span<const Command> Commands()
{
    return {std::begin(kCommands), std::end(kCommands)};
}

} // namespace cli
