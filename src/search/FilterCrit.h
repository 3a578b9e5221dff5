#pragma once

#include <cstdint>

namespace search {

// What a search leaves out beyond its file specifications and folders to skip; the default
// leaves out what the program always has: names beginning with a period and links to folders.
struct FilterCrit {
    // Leave out what .trawlixignore and .ignore files name, and inside a git work tree what
    // its .gitignore files, .git/info/exclude and the user's excludes file name.
    bool ignoreFiles = false;
    bool ignoreVcs = true;     // with ignoreFiles: git's files too
    bool ignoreParents = true; // with ignoreFiles: those of the folders above a listed path too
    bool hidden = false;       // search and enter names beginning with a period
    bool followLinks = false;  // enter links to folders, but none the walk is inside already
                               // nor one into the listed folder's own tree
    int maxDepth = -1;         // levels of folders a deep search enters below a listed path;
                               // -1 has no limit, 0 enters none
    // Sizes in bytes (0: no limit): files of at most largerThan, or at least smallerThan, bytes
    // are left out.
    std::uint64_t largerThan = 0;
    std::uint64_t smallerThan = 0;
    // Times of the last change in seconds since 1970 (0: no limit): files changed before
    // changedAfter, or at or after changedBefore, are left out; changedWithin leaves out files
    // changed longer ago than that many seconds before the search starts.
    std::int64_t changedAfter = 0;
    std::int64_t changedBefore = 0;
    std::int64_t changedWithin = 0;
    bool skipBinary = false; // leave out files whose start reads as binary

    bool operator==(const FilterCrit&) const = default;
};

} // namespace search
