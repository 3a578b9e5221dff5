#pragma once

#include "cli/Command.h"

namespace cli {

int RunFind(int argc, char** argv);

inline constexpr Command kFindCommand = {
    "find",
    "print the lines of a file that hold a text, as the viewer finds them",
    "Usage: trawlix-cli find (-t TEXT | -e PATTERN) [-c] [-w] [-T N] [-A N] [-B N] [-C N] FILE\n"
    "Loads FILE as 'show' does and finds the text in it as the viewer's Find Next does, line\n"
    "after line to the end: for every line that holds the text it prints LINE:COLUMN:TEXT,\n"
    "LINE and COLUMN counted from 1 (COLUMN where the first text begins), TEXT the line as\n"
    "loaded, then a line feed. A file shown in rows of 80 bytes is searched two rows at a\n"
    "time, so a text that runs across the end of a row is found on the row where it begins.\n"
    "\n"
    "  -t, --text TEXT    the search text, with the program's syntax (first[n]second, \\[)\n"
    "  -e, --regex PATTERN\n"
    "                     a regular expression (Perl syntax) in place of TEXT; COLUMN is\n"
    "                     where its match begins\n"
    "  -c, --case         match case\n"
    "  -w, --words        whole words only\n"
    "  -T, --tab-size N   expand tabs to stops every N columns, N from 0 to 16\n"
    "                     (default 8; 0 keeps tabs)\n"
    "  -A, --after-context N, -B, --before-context N, -C, --context N\n"
    "                     also print N lines after, before, or around each matching line as\n"
    "                     LINE-TEXT, with a line -- between groups that do not follow one\n"
    "                     another (-A and -B over -C)\n"
    "  -h, --help         show this help\n"
    "\n"
    "Notices of the load go to standard error. Exit status: 0 when the text was found, 1 when\n"
    "it was not or the file could not be loaded, 2 for a usage error (a pattern that does\n"
    "not compile) or when a regular expression reached its match limit before any match.\n",
    RunFind,
};

} // namespace cli
