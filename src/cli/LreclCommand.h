#pragma once

#include "cli/Command.h"

namespace cli {

int RunLrecl(int argc, char** argv);

inline constexpr Command kLreclCommand = {
    "lrecl",
    "give every line of a text file one record length",
    "Usage: trawlix-cli lrecl -n N [-T N] [-o OUT] [--lf] FILE\n"
    "Loads FILE as the Trawlix viewer does and gives every line the length N, as Set Record\n"
    "Length does: longer lines are cut, shorter ones (empty ones too) padded with spaces.\n"
    "Every line is written ended by CR LF.\n"
    "\n"
    "  -n, --length N    the record length, 1 to 4096\n"
    "  -T, --tab-size N  expand tabs to stops every N columns, N from 0 to 16\n"
    "                    (default 8; 0 keeps tabs)\n"
    "  -o, --output OUT  write to OUT (never FILE itself) instead of standard output; OUT is\n"
    "                    written to a temporary file beside it and renamed into place\n"
    "      --lf          end every line with a line feed only\n"
    "  -h, --help        show this help\n"
    "\n"
    "Exit status: 0 when done; 1 when FILE is missing, unreadable, empty or binary, or OUT is\n"
    "FILE or cannot be written (each said on standard error); 2 for a usage error.\n",
    RunLrecl,
};

} // namespace cli
