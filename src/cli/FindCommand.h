/*
 * Declares the find command and describes it in one constant: its name, options, help texts and
 * the function that runs it. RunFind prints its help from the same constant, so a change in
 * behaviour has to be matched in the text here.
 */
#pragma once

#include "cli/Command.h"

namespace cli {

// Returns the exit status. A file that fails is reported and the next one is still searched; with
// -q the first match ends the loop over the files.
int RunFind(int argc, char** argv);

// RunFind has to be declared above, as its address is the last field.
inline constexpr Command kFindCommand = {
    "find",
    kFind,
    "print the lines of files that hold a text, as the viewer finds them",
    "Usage: trawlix-cli find [OPTIONS] (-t TEXT | -e PATTERN) FILE...\n"
    "       trawlix-cli find [OPTIONS] TEXT FILE...\n"
    "Loads each FILE as 'show' does and finds the text in it as the viewer's Find Next does, line\n"
    "after line to the end: for every line that holds the text it prints LINE:COLUMN:TEXT,\n"
    "LINE and COLUMN counted from 1 (COLUMN where the first text begins), TEXT the line as\n"
    "loaded, then a line feed. A file shown in rows of 80 bytes is searched two rows at a\n"
    "time, so a text that runs across the end of a row is found on the row where it begins.\n"
    "Without -t or -e the first operand is the text.\n",
    "Tabs are kept unless -T expands them: COLUMN counts bytes of the line. Context lines (-A, -B, -C)\n"
    "are printed as LINE-TEXT, with a line -- between groups that do not follow one another\n"
    "(-A and -B over -C). With -i and -s the later one counts.\n"
    "\n"
    "FILE may be - (standard input); without FILE a pipe or file on standard input is read.\n"
    "With more than one FILE each line begins with its file's name. Notices of the load go to\n"
    "standard error. Exit status: 0 when the text was found, 1 when it was not, 2 when an\n"
    "error occurred (a usage error, a file that could not be loaded, a regular expression\n"
    "that reached its match limit), even when the text was found unless -q; 130 after Ctrl+C.\n",
    RunFind,
};

} // namespace cli
