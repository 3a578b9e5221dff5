#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The most memory this process may hope to hold: the machine's physical memory, or less when
// the process's address space or data size is limited (ulimit -v, ulimit -d). Estimates that
// size a table from a sample of a file are capped by it, so that a guess never asks for more
// than could ever be given.
std::uint64_t MemoryLimit();

// Asks the system to back the whole 2 MiB pages inside a large block with huge pages: a block
// filled once from a file then takes a fraction of the page faults. Only a hint; a block too
// small to hold such a page is left alone.
void AdviseHugePages(char* block, std::size_t size);

// Hands the free pages of every heap back to the system. Memory freed on one thread that other
// threads allocated stays with the process otherwise, so that a long run keeps the most it ever
// held. Takes a few milliseconds on a heap of a hundred megabytes: for after large frees only.
void ReturnFreedMemory();

} // namespace platform
