#pragma once

#include "cli/Command.h"

namespace cli {

int RunShow(int argc, char** argv);

inline constexpr Command kShowCommand = {
    "show",
    "print a file's lines as the viewer loads them",
    "Usage: trawlix-cli show [-T N | --tab-size N] [--max-line N] [-i | --info] FILE\n"
    "Loads FILE as the Trawlix viewer does and prints every line followed by a line feed,\n"
    "bytes as they are. A file is text unless its first 999 bytes hold a control byte other\n"
    "than tab, line feed, carriage return, 26 or 28; otherwise it is shown in rows of 80 bytes.\n"
    "\n"
    "  -T, --tab-size N  expand tabs to stops every N columns, N from 0 to 16\n"
    "                    (default 8; 0 keeps tabs)\n"
    "      --max-line N  the longest line, in bytes, the load takes (default 3681); a longer\n"
    "                    one stops it with \"Input line too long\". 0 takes lines of any length\n"
    "  -i, --info        print only the mode (text or binary) and the line count\n"
    "  -h, --help        show this help\n"
    "\n"
    "Notices of the load go to standard error. Exit status: 0 when the file was loaded,\n"
    "1 when it was missing, unreadable or empty or its load stopped at a line too long or\n"
    "for want of memory, 2 for a usage error.\n",
    RunShow,
};

} // namespace cli
