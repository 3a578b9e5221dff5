/*
 * Publishes the replace command as one constant that joins its name, option set, help and entry
 * function. The help is the user's contract for what RunReplace does, so a change of behaviour
 * there usually needs a change of wording here.
 */
#pragma once

#include "cli/Command.h"

namespace cli {

// Returns the exit status that the help lists. It is declared ahead of the constant, which stores
// its address, while its body prints that constant for --help.
int RunReplace(int argc, char** argv);

// Some of the text repeats values held in the implementation: the last 10 replaces is
// kKeptReplaces, and the words journal and suffix are those that --backup is compared with. Status
// 1 covers both a search without matches and an undo with nothing left, so scripts can tell either
// from a failure, which is 2.
inline constexpr Command kReplaceCommand = {
    "replace",
    kReplace,
    "replace a text in the files a search finds, with a backup and undo",
    "Usage: trawlix-cli replace [OPTIONS] (-t TEXT | -e PATTERN) --replace REPL [PATH ...]\n"
    "       trawlix-cli replace [OPTIONS] TEXT --replace REPL [PATH ...]\n"
    "       trawlix-cli replace --undo\n"
    "Runs one Trawlix search, as trawlix-cli search does with the same options, and replaces\n"
    "every match in every file found with REPL, printing the path of each file it changed.\n",
    "The replacement is given only by --replace (never by a letter, so that a grep user's -R\n"
    "cannot be taken for one); it may be empty, which deletes what matched. With the program's\n"
    "syntax the matched span is replaced, as Find/Replace in the viewer replaces it; with -e\n"
    "the replacement may name groups. Matches are found and replaced line by line.\n"
    "A replace applies at once, in a terminal as in a script: nothing is lost by it, since\n"
    "every original is kept before its file is written (in the journal under\n"
    "$XDG_DATA_HOME/trawlix/replace-journal, or beside the file with --backup suffix) and\n"
    "--undo puts the files back; the journal keeps the last 10 replaces. --dry-run shows\n"
    "the changes first, as a diff that patch -p0 or git apply -p0 applies.\n"
    "Each file is written through a temporary file in its folder and a rename, every byte\n"
    "outside the matches kept (its encoding, line ends, a missing last line end, its mode\n"
    "and owner); a link's target is replaced and the link kept. A file that looks binary is\n"
    "left alone unless --binary asks for it. A file that cannot be written (no rights, a full\n"
    "disk, other names by hard links) or that changed while it was read is said on standard\n"
    "error and left as it was. Ctrl+C lets the files being written finish and writes no more.\n"
    "--undo refuses (and says) each file changed since the replace; those stay for a later\n"
    "--undo.\n"
    "\n"
    "Exit status: 0 when something was replaced (or would be, with --dry-run; or was put\n"
    "back, with --undo), 1 when nothing matched (nothing to undo), 2 for a usage error or when\n"
    "a file could not be replaced (put back).\n",
    RunReplace,
};

} // namespace cli
