/*
 * Declares the entry point of the show command and the constant that describes it, with its name,
 * options, help texts and function.
 */
#pragma once

#include "cli/Command.h"

namespace cli {

int RunShow(int argc, char** argv);

// The usage text ends at the comma after "rows of 80 bytes"; the details follow as a separate
// field. The exit statuses named there are a promise to scripts and must stay in step with what
// RunShow returns.
inline constexpr Command kShowCommand = {
    "show",
    kShow,
    "print a file's lines as the viewer loads them",
    "Usage: trawlix-cli show [-T N] [--max-line N] [--info] FILE...\n"
    "Loads FILE as the Trawlix viewer does and prints every line followed by a line feed,\n"
    "bytes as they are. A file is text unless its first 999 bytes hold a control byte other\n"
    "than tab, line feed, carriage return, 26 or 28; otherwise it is shown in rows of 80 bytes.\n",
    "Each FILE in turn; - (or no FILE with a pipe or file on standard input) reads standard\n"
    "input. Tabs are expanded to 8 columns unless -T says otherwise; a longer line than --max-line\n"
    "stops the load with \"Input line too long\".\n"
    "\n"
    "Notices of the load go to standard error. Exit status: 0 when the file was loaded, 2 for\n"
    "a usage error and when it was missing, unreadable or empty or its load stopped at a line\n"
    "too long or for want of memory.\n",
    RunShow,
};

} // namespace cli
