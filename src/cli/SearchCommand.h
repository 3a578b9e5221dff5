#pragma once

#include "cli/Command.h"

namespace cli {

int RunSearch(int argc, char** argv);

inline constexpr Command kSearchCommand = {
    "search",
    "list the files that hold a text, as the program's search does",
    "Usage: trawlix-cli search (-t TEXT | -e PATTERN [--multiline]) [-f SPECS] [-p LIST] [-r] [-x LIST] [-c] [-w] [-j N] [-0 | -n [-T N] [-A N] [-B N] [-C N]] [PATH ...]\n"
    "Runs one Trawlix search and prints the full path of every matching file, in the order\n"
    "found, each followed by a line feed.\n"
    "\n"
    "  -t, --text TEXT    the search text, with the program's syntax (first[n]second, \\[, \\?)\n"
    "  -e, --regex PATTERN\n"
    "                     a regular expression in place of -t TEXT (see below)\n"
    "      --multiline    with -e, a match may run across line ends (\\n matches one)\n"
    "  -f, --specs SPECS  file specification list, separated by ; , or |  (default: .*)\n"
    "  -p, --paths LIST   directory list, separated by ; , or |\n"
    "  -r, --deep         also search every subdirectory\n"
    "  -x, --skip LIST    with -r, do not enter a folder whose name fits an item of LIST,\n"
    "                     separated by ;  (names or wildcards: '.git;node_modules;build*')\n"
    "  -c, --case         match case\n"
    "  -w, --words        whole words only\n"
    "  -j, --threads N    walk and test on N threads at once (default 0: one per core, at\n"
    "                     most 8; 1: the search's own thread alone); the result is the same\n"
    "  -0, --null         end each path with a NUL byte instead of a line feed\n"
    "  -n, --line-number  print every matching line of each found file, in the order found,\n"
    "                     as FILE:LINE:COLUMN:TEXT (1-based; COLUMN counts bytes of the line\n"
    "                     as loaded), each file loaded as trawlix-cli find loads it\n"
    "  -T, --tab-size N   with -n, expand tabs to N columns (default 8, from 0 to 16; 0 keeps)\n"
    "  -A, --after-context N, -B, --before-context N, -C, --context N\n"
    "                     with -n, also print N lines after, before, or around each matching\n"
    "                     line as FILE-LINE-TEXT, with a line -- between groups that do not\n"
    "                     follow one another (-A and -B over -C)\n"
    "  -h, --help         show this help\n"
    "\n"
    "Search text: first[n]second (n from 1 to 80) finds first followed by second within n\n"
    "characters; \\[ stands for a plain [; \\? lists every file without reading it. Control bytes\n"
    "of a file (tab, line ends) read as spaces; whole words are delimited by spaces.\n"
    "A regular expression (--regex) has Perl's syntax (PCRE2): classes, alternation, anchors,\n"
    "lookaround, back references, named groups. ^ and $ match at line ends and no match runs\n"
    "across one; case is ignored by Unicode's rules in UTF-8 text, and a line that is not\n"
    "valid UTF-8 is matched byte by byte. One that does not compile is a usage error, said\n"
    "with the offset where it stops.\n"    "With -w a regular expression must match between word boundaries (\\b...\\b). A file in\n"
    "which it reaches its match limit is said on standard error as one not searched.\n"
    "A specification is a wildcard (* and ?, case ignored); one that begins with a period\n"
    "reads as *.ext, and .* (or *.*) takes every file. Names that begin with a period are\n"
    "skipped, links to directories are not entered, and only regular files are read.\n"
    "The directories searched are the --paths items followed by each PATH as it stands (never\n"
    "split); with neither, the current directory. Ctrl+C stops the search and still prints\n"
    "what was found. A path that could not be searched (missing, no directory, too long, no\n"
    "rights) is said on standard error, and the search goes on.\n"
    "\n"
    "Exit status: 0 when a file matched, 1 when none did, 2 for a usage error or when none\n"
    "did and something could not be searched.\n",
    RunSearch,
};

} // namespace cli
