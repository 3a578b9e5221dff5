#pragma once

#include "cli/Command.h"

namespace cli {

int RunDeleteRecords(int argc, char** argv);

inline constexpr Command kDeleteRecordsCommand = {
    "delete-records",
    "delete the lines of a text file that hold a text, or those that do not",
    "Usage: trawlix-cli delete-records (-t TEXT | -e PATTERN) [--nomatch] [-k COL] [-c] [-w] [-T N] [-o OUT]\n"
    "                                  [--lf] FILE\n"
    "Loads FILE as the Trawlix viewer does and deletes every line that holds TEXT, as Find /\n"
    "Delete Records does; with --nomatch every line that does not. TEXT is taken literally.\n"
    "The remaining lines are written, each ended by CR LF.\n"
    "\n"
    "  -t, --text TEXT    the text a record is tested for; may be empty (every line holds it,\n"
    "                     none with --words)\n"
    "  -e, --regex PATTERN\n"
    "                     a regular expression (Perl syntax) a record is tested for; with\n"
    "                     --column its match must begin at COL\n"
    "      --nomatch      delete the lines that do not hold TEXT instead\n"
    "  -k, --column COL   TEXT must stand exactly at column COL (1-based, up to 4095);\n"
    "                     0, the default, means anywhere in the line\n"
    "  -c, --case         match case\n"
    "  -w, --words        TEXT must be a whole word between spaces\n"
    "  -T, --tab-size N   expand tabs to stops every N columns, N from 0 to 16\n"
    "                     (default 8; 0 keeps tabs)\n"
    "  -o, --output OUT   write to OUT (never FILE itself) instead of standard output; OUT is\n"
    "                     written to a temporary file beside it and renamed into place\n"
    "      --lf           end every line with a line feed only\n"
    "  -h, --help         show this help\n"
    "\n"
    "Exit status: 0 when done; 1 when FILE is missing, unreadable, empty, binary or cannot be\n"
    "loaded whole, OUT is FILE or cannot be written, or a regular expression reached its match\n"
    "limit on some line (each said on standard error); 2 for a usage error.\n",
    RunDeleteRecords,
};

} // namespace cli
