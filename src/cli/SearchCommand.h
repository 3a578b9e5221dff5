/*
 * Ties the search command to the command line: the entry point is declared first because the
 * constant after it stores its address. That constant carries the command's name, its option set,
 * its help texts and the function to run, so one object is enough to describe and start the
 * command. Being inline constexpr, it can be included from several sources and remains a single
 * object.
 */
#pragma once

#include "cli/Command.h"

namespace cli {

// By the help text below, the result is the process exit status: 0 for a match, 1 for none, 2 for
// an error, which outranks a match unless -q is given, and 130 after Ctrl+C. Scripts can depend on
// these numbers, so a change in one place needs the same change in the other.
int RunSearch(int argc, char** argv);

// The fields are positional. Adjacent string literals join into one text, so only a comma ends a
// field: the one after "the first operand is the text" closes the usage part and starts the
// details. Each printed line needs its own \n, and a backslash meant for the reader is doubled, as
// in \\[ which prints \[.
inline constexpr Command kSearchCommand = {
    "search",
    kSearch,
    "list the files that hold a text, as the program's search does",
    "Usage: trawlix-cli search [OPTIONS] (-t TEXT | -e PATTERN) [PATH ...]\n"
    "       trawlix-cli search [OPTIONS] TEXT [PATH ...]\n"
    "Runs one Trawlix search and prints the full path of every matching file, in the order\n"
    "found, each followed by a line feed. Without -t or -e the first operand is the text.\n",
    "Search text: first[n]second (n from 1 to 80) finds first followed by second within n\n"
    "characters; \\[ stands for a plain [; \\? lists every file without reading it. Control bytes\n"
    "of a file (tab, line ends) read as spaces; whole words are delimited by spaces.\n"
    "A regular expression (-e) has Perl's syntax (PCRE2): classes, alternation, anchors,\n"
    "lookaround, back references, named groups. ^ and $ match at line ends and no match runs\n"
    "across one; case is ignored by Unicode's rules in UTF-8 text, and a line that is not\n"
    "valid UTF-8 is matched byte by byte. One that does not compile is a usage error, said\n"
    "with the offset where it stops.\n"
    "With -w a regular expression must match between word boundaries (\\b...\\b). A file in\n"
    "which it reaches its match limit is said on standard error as one not searched.\n"
    "A specification is a wildcard (* and ?, case ignored); one that begins with a period\n"
    "reads as *.ext, and .* (or *.*) takes every file. Names that begin with a period are\n"
    "skipped (unless --hidden), links to directories are not entered (unless --follow), and\n"
    "only regular files are read. --ignore-files leaves out what .gitignore files (in a git\n"
    "work tree, as git reads them), .ignore and .trawlixignore files name.\n"
    "The directories searched are the --paths items followed by each PATH as it stands (never\n"
    "split); with neither, the current directory. With -i and -s the later one counts.\n"
    "With -n every matching line of each found file is printed, in the order found, as\n"
    "FILE:LINE:COLUMN:TEXT (1-based; COLUMN counts bytes of the line as it is in the file\n"
    "unless -T expands tabs), each file loaded as trawlix-cli find loads it; -A, -B and -C go\n"
    "with -n and print context lines as FILE-LINE-TEXT, with\n"
    "a line -- between groups that do not follow one another (-A and -B over -C).\n"
    "Ctrl+C stops the search and still prints\n"
    "what was found. A path that could not be searched (missing, no directory, too long, no\n"
    "rights) is said on standard error, and the search goes on.\n"
    "\n"
    "A PATH that is a file is tested whatever its name and the specifications; - (or no PATH\n"
    "with a pipe or file on standard input) reads standard input. -c, -L, -q and the line\n"
    "forms (-n, --column, --no-line-number, --json) print instead of the paths.\n"
    "\n"
    "Exit status: 0 when a file matched, 1 when none did, 2 when an error occurred (a usage\n"
    "error, something that could not be searched), even when a file matched unless -q; 130\n"
    "after Ctrl+C.\n",
    RunSearch,
};

} // namespace cli
