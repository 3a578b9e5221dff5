/*
 * Ties the column replace's name, options, help and entry function together in one constant. The
 * function is declared first because the constant points to it, while its implementation prints
 * the help from the constant.
 */
#pragma once

#include "cli/Command.h"

namespace cli {

int RunReplaceColumns(int argc, char** argv);

// With START 3, END 5 and REPL X, "abcdefg" becomes "abXfg", and "abc" stays as it is; END 2
// inserts instead, giving "abXcdefg". The 4096 in the text repeats kMaxColumn, so the two change
// together.
inline constexpr Command kReplaceColumnsCommand = {
    "replace-columns",
    kReplaceColumns,
    "replace a column range in the lines of a text file that hold a text",
    "Usage: trawlix-cli replace-columns --start COL --end COL --replace REPL [OPTIONS] FILE\n"
    "Loads FILE as the Trawlix viewer does and, as Column Search/Replace does, replaces\n"
    "columns START to END (1-based) by REPL in every line that holds TEXT (taken literally),\n"
    "or in every line without TEXT. A chosen line becomes its first START - 1 characters,\n"
    "REPL, and its characters after column END; a line shorter than END characters stays as\n"
    "it is. Every line is written, ended by CR LF. Without -t or -e every line is chosen.\n",
    "START 0 is refused; END = START - 1 inserts REPL before column START. --at-column goes\n"
    "up to 4096. Tabs are expanded to 8 columns unless -T says otherwise. -o writes to a\n"
    "temporary file beside OUT and renames it into place.\n"
    "\n"
    "Exit status: 0 when done; 2 for a usage error and when START is 0, FILE is missing,\n"
    "unreadable, empty, binary or cannot be loaded whole, OUT is FILE or cannot be written, or\n"
    "a regular expression reached its match limit on some line (each said on standard error).\n",
    RunReplaceColumns,
};

} // namespace cli
