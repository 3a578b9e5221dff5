#pragma once

#include "platform/DirectoryListing.h"
#include "search/DirectoryLoan.h"
#include "search/FolderRules.h"
#include "search/FoundLines.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace search {

struct WalkPiece;

// One thing a part of the walk met that the search keeps: a file found (with its lines),
// something that could not be searched (with the reason), a piece of the walk handed to
// another thread, whose results come at this place, or (when asked for) an entry left out,
// with the reason in words.
struct WalkItem {
    enum class Kind { Found, Problem, Piece, Skipped };

    Kind kind = Kind::Found;
    std::string path;
    int error = 0;
    // Only when lines were looked for, or for a binary file; an entry left out has its reason
    // in the notice. Most items have none.
    std::unique_ptr<FoundLines> lines;
    std::shared_ptr<WalkPiece> piece;
};

// A part of one search's walk that a thread of the pool (or the search's own) walks whole: the
// listed paths (the whole search to begin with), some subdirectories of a directory, or some of
// a directory's files under one specification. What it finds is published in its order as
// the walk goes on; the search's thread commits it when the results before it are committed.
struct WalkPiece {
    enum class Kind { ListedPaths, Subdirectories, Files };

    // What to walk, set before the piece is handed over and let go by the thread that walks it.
    Kind kind = Kind::ListedPaths;
    std::vector<std::string> paths; // ListedPaths; the names of Subdirectories
    std::shared_ptr<const DirectoryLoan> directory; // Subdirectories and Files: where they are
    std::string path;                               // and its path
    FolderRules folder;                             // and what the filters know of it
    std::shared_ptr<const platform::DirectoryListing> listing; // Files: the directory's entries,
    std::size_t spec = 0;                                      // the specification, and
    std::size_t begin = 0;                                     // the entries to try
    std::size_t end = 0;

    // What it found, under the lock of the search's walk.
    std::vector<WalkItem> items; // published, not yet taken by the search's thread
    std::size_t heldBytes = 0;   // their size
    bool started = false;
    bool done = false;
    bool whole = false; // once done: walked to its end, not stopped by a cancel
};

} // namespace search
