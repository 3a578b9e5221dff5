#pragma once

#include "search/DirectoryLoan.h"

#include <cstddef>

namespace search {

// How one search's walk fits the descriptors the process may still open (ulimit -n): how many
// of the pool's threads walk it, how many folders each keeps open on its way down (deeper ones
// are closed and opened again on the way back up), and how many folders it may lend from one
// thread to another. A walking thread holds at most the folders it keeps open, the one it opens
// next, a parent it opens again, the file it tests and the one whose lines it finds; each loan
// holds one more. A few are left to the rest of the program.
struct WalkFit {
    static constexpr std::size_t kDepthKeptOpen = 32;         // the search's own thread alone
    static constexpr std::size_t kDepthKeptOpenInPieces = 16; // one thread of many
    static constexpr std::size_t kLeftToTheProgram = 8;

    unsigned threads = 1; // 1: the search's own thread walks alone
    std::size_t depthKeptOpen = kDepthKeptOpen;
    int mostLent = DirectoryLoan::kMostLent;
    // Less than the search would have had: fewer threads, folders kept open or loans.
    bool slowed = false;

    // wanted: the threads the search would walk on (1: its own alone); free: the descriptors the
    // process may still open.
    static WalkFit For(unsigned wanted, std::size_t free);
};

} // namespace search
