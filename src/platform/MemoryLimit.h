#pragma once

#include <cstdint>

namespace platform {

// The most memory this process may hope to hold: the machine's physical memory, or less when
// the process's address space or data size is limited (ulimit -v, ulimit -d). Estimates that
// size a table from a sample of a file are capped by it, so that a guess never asks for more
// than could ever be given.
std::uint64_t MemoryLimit();

} // namespace platform
