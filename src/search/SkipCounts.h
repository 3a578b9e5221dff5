#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace search {

// Why the walk left an entry out of a search.
enum class SkipReason : std::uint8_t {
    Specs,       // a file whose name fits no file specification
    Ignored,     // named by an ignore file (or a repository's own .git folder)
    Hidden,      // a name beginning with a period
    SkipFolder,  // a folder among the folders to skip
    TooDeep,     // a folder below the depth entered (every folder of a search that is not deep)
    Link,        // a link to a folder, not followed
    Loop,        // a folder the walk is already inside, reached again through a link
    Repeat,      // a link to a folder inside the listed folder's tree, which the walk reaches itself
    Special,     // a FIFO, socket or device
    TooSmall,
    TooLarge,
    TooOld,      // changed before the time asked for
    TooNew,      // changed after it
    Binary,
    PseudoFiles, // a folder on /proc, /sys or /dev below a listed path
};
inline constexpr std::size_t kSkipReasons = 15;

// What one search's walk did with every entry of every folder it read: each entry counted once,
// as a file found, a file tested that did not match, a file or folder that could not be read,
// a folder entered, an archive or document looked inside, or left out for a reason (a file that fits several specifications is
// counted where it first fits).
struct SkipCounts {
    std::uint64_t entries = 0;
    std::uint64_t found = 0;
    std::uint64_t notMatched = 0;
    std::uint64_t unreadable = 0;
    std::uint64_t folders = 0;
    std::uint64_t containers = 0; // archives and documents looked inside
    std::array<std::uint64_t, kSkipReasons> skipped{};

    std::uint64_t& operator[](SkipReason reason) { return skipped[static_cast<std::size_t>(reason)]; }
    std::uint64_t operator[](SkipReason reason) const
    {
        return skipped[static_cast<std::size_t>(reason)];
    }
    SkipCounts& operator+=(const SkipCounts& other)
    {
        entries += other.entries;
        found += other.found;
        notMatched += other.notMatched;
        unreadable += other.unreadable;
        folders += other.folders;
        containers += other.containers;
        for (std::size_t i = 0; i < kSkipReasons; ++i)
            skipped[i] += other.skipped[i];
        return *this;
    }
    bool operator==(const SkipCounts&) const = default;
};

} // namespace search
