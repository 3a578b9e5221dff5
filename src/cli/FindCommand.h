#pragma once

#include "cli/Command.h"

namespace cli {

int RunFind(int argc, char** argv);

inline constexpr Command kFindCommand = {
    "find",
    kFind,
    "print the lines of a file that hold a text, as the viewer finds them",
    "Usage: trawlix-cli find [OPTIONS] (-t TEXT | -e PATTERN) FILE\n"
    "       trawlix-cli find [OPTIONS] TEXT FILE\n"
    "Loads FILE as 'show' does and finds the text in it as the viewer's Find Next does, line\n"
    "after line to the end: for every line that holds the text it prints LINE:COLUMN:TEXT,\n"
    "LINE and COLUMN counted from 1 (COLUMN where the first text begins), TEXT the line as\n"
    "loaded, then a line feed. A file shown in rows of 80 bytes is searched two rows at a\n"
    "time, so a text that runs across the end of a row is found on the row where it begins.\n"
    "Without -t or -e the first operand is the text.\n",
    "Tabs are expanded to 8 columns unless -T says otherwise. Context lines (-A, -B, -C)\n"
    "are printed as LINE-TEXT, with a line -- between groups that do not follow one another\n"
    "(-A and -B over -C). With -i and -s the later one counts.\n"
    "\n"
    "Notices of the load go to standard error. Exit status: 0 when the text was found, 1 when\n"
    "it was not or the file could not be loaded, 2 for a usage error (a pattern that does\n"
    "not compile) or when a regular expression reached its match limit before any match.\n",
    RunFind,
};

} // namespace cli
