/*
 * Describes the delete-records command as one constant that the command list copies into its
 * table: the name, the option bit, the help texts and the function to run.
 */
#pragma once

#include "cli/Command.h"

namespace cli {

int RunDeleteRecords(int argc, char** argv);

// The initializers are positional and must keep the order of Command's fields; summary, usage and
// notes are all plain strings, so swapping two of them would still compile.
inline constexpr Command kDeleteRecordsCommand = {
    "delete-records",
    kDeleteRecords,
    "delete the lines of a text file that hold a text, or those that do not",
    "Usage: trawlix-cli delete-records [OPTIONS] (-t TEXT | -e PATTERN) FILE\n"
    "Loads FILE as the Trawlix viewer does and deletes every line that holds TEXT, as Find /\n"
    "Delete Records does; with -v every line that does not. TEXT is taken literally.\n"
    "The remaining lines are written, each ended by CR LF.\n",
    "TEXT may be empty: every line holds it (none with -w). With -e and --at-column the\n"
    "match must begin at COL. Tabs are expanded to 8 columns unless -T says otherwise. -o\n"
    "writes to a temporary file beside OUT and renames it into place.\n"
    "\n"
    "Exit status: 0 when done; 2 for a usage error and when FILE is missing, unreadable,\n"
    "empty, binary or cannot be loaded whole, OUT is FILE or cannot be written, or a regular\n"
    "expression reached its match limit on some line (each said on standard error).\n",
    RunDeleteRecords,
};

} // namespace cli
