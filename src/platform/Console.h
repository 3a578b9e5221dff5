#pragma once

#include <cstddef>

namespace platform {

// What a command-line tool needs of its terminal.

// Whether standard error is a terminal (so that a self-overwriting status line makes sense).
bool StandardErrorIsTerminal();
// Whether standard output is a terminal.
bool StandardOutputIsTerminal();
// Width of the terminal on standard error in columns; 80 when it cannot be told.
std::size_t TerminalColumns();

// From now on the first Ctrl+C (SIGINT) only sets a flag that InterruptRequested reads; a
// second one ends the program as usual.
void CatchInterrupt();
bool InterruptRequested();

} // namespace platform
