/*
 * Declares the lrecl command and the constant that holds its name, options, help texts and
 * function.
 */
#pragma once

#include "cli/Command.h"

namespace cli {

// Returns the exit status: that of a usage error, of the help, or what RewriteRecords gives.
int RunLrecl(int argc, char** argv);

// The length limits are not in this text; RunLrecl checks them and names them in its error.
inline constexpr Command kLreclCommand = {
    "lrecl",
    kLrecl,
    "give every line of a text file one record length",
    "Usage: trawlix-cli lrecl --length N [-T N] [-o OUT] [--lf] FILE\n"
    "Loads FILE as the Trawlix viewer does and gives every line the length N, as Set Record\n"
    "Length does: longer lines are cut, shorter ones (empty ones too) padded with spaces.\n"
    "Every line is written ended by CR LF.\n",
    "Tabs are expanded to 8 columns unless -T says otherwise. FILE may be - (standard input;\n"
    "without FILE a pipe is read). -o writes to a temporary file beside OUT and renames it into\n"
    "place; -o - is standard output, and a device, FIFO or /dev/stdout is written straight.\n"
    "\n"
    "Exit status: 0 when done; 2 for a usage error and when FILE is missing, unreadable,\n"
    "empty or binary, or OUT is FILE or cannot be written (each said on standard error).\n",
    RunLrecl,
};

} // namespace cli
