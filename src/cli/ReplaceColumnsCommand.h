#pragma once

#include "cli/Command.h"

namespace cli {

int RunReplaceColumns(int argc, char** argv);

inline constexpr Command kReplaceColumnsCommand = {
    "replace-columns",
    "replace a column range in the lines of a text file that hold a text",
    "Usage: trawlix-cli replace-columns -s START -e END -r REPL [-t TEXT | --regex PATTERN] [-k COL] [-c] [-w]\n"
    "                                   [-T N] [-o OUT] [--lf] FILE\n"
    "Loads FILE as the Trawlix viewer does and, as Column Search/Replace does, replaces\n"
    "columns START to END (1-based) by REPL in every line that holds TEXT (taken literally),\n"
    "or in every line without TEXT. A chosen line becomes its first START - 1 characters,\n"
    "REPL, and its characters after column END; a line shorter than END characters stays as\n"
    "it is. Every line is written, ended by CR LF.\n"
    "\n"
    "  -s, --start START  the first column replaced, 1 to 4095 (0 is refused)\n"
    "  -e, --end END      the last column replaced, 0 to 4095; END = START - 1 inserts REPL\n"
    "                     before column START\n"
    "  -r, --replace REPL\n"
    "                     the new text; may be empty, which deletes the columns\n"
    "  -t, --text TEXT    only lines that hold TEXT are changed (default: every line)\n"
    "      --regex PATTERN\n"
    "                     only lines a regular expression (Perl syntax) matches are changed;\n"
    "                     with --column its match must begin at COL\n"
    "  -k, --column COL   TEXT must stand exactly at column COL (1-based, up to 4096);\n"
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
    "Exit status: 0 when done; 1 when START is 0, FILE is missing, unreadable, empty, binary\n"
    "or cannot be loaded whole, OUT is FILE or cannot be written, or a regular expression\n"
    "reached its match limit on some line (each said on standard error); 2 for a usage error.\n",
    RunReplaceColumns,
};

} // namespace cli
