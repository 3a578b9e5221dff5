#pragma once

#include <cstdint>

namespace search {

// How far a search looks inside archives and documents, and what stops it: a nested archive
// is entered to maxDepth levels (1: the archive's own members only); one file whose members
// expand past maxExpanded bytes in all, or past maxRatio times the bytes read of it (once
// ratioFloor bytes are out), is stopped as a decompression bomb; a member that a library needs
// whole in memory (a PDF inside an archive) is read only up to memoryPerWorker bytes, which
// also bounds the block a regular expression reads a member's lines in.
struct InsideLimits {
    int maxDepth = 4;
    std::uint64_t maxExpanded = std::uint64_t{16} << 30;
    std::uint64_t maxRatio = 1000;
    std::uint64_t ratioFloor = std::uint64_t{64} << 20;
    std::uint64_t memoryPerWorker = std::uint64_t{64} << 20;

    bool operator==(const InsideLimits&) const = default;
};

} // namespace search
