#pragma once

#include "platform/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace text {

// What a file was when a replace looked at it: a file that is no longer so is not written.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch
    std::uint64_t hash = 0;    // of every byte (ContentHash)
    bool known = false;        // false: nothing planned, the file is taken as it is found
};

// One match a replace would change: where (0-based line, byte column in the line as matched),
// what it holds and what it becomes, and a piece of its line around it for a preview (the
// match at previewColumn in it).
struct ReplaceChange {
    std::int64_t line = 0;
    std::size_t column = 0;
    std::string oldText;
    std::string newText;
    std::string preview;
    std::size_t previewColumn = 0;
    bool chosen = true;
};

// One file of a replace: its changes (kept only when asked for; the count always), whether it
// is to be replaced at all, and why it cannot be (unreadable, binary, a bad replacement).
struct FilePlan {
    std::string path;
    FileStamp stamp;
    platform::TextEncoding encoding = platform::TextEncoding::Bytes;
    std::uint64_t matches = 0;
    std::vector<ReplaceChange> changes;
    bool chosen = true;
    std::string problem;

    // The ordinals of the matches not chosen, sorted; every match when the file is not chosen.
    std::vector<std::uint64_t> SkippedMatches() const;
    std::uint64_t ChosenMatches() const;
};

// What became of a file when a replace was applied.
enum class FileOutcome {
    Replaced,
    Unchanged, // nothing in it matched, or nothing chosen
    Changed,   // it is not the file that was planned: left alone
    Failed,    // detail says why; the file is as it was
    NotDone,   // cancelled before its turn
};

struct FileResult {
    std::string path;
    FileOutcome outcome = FileOutcome::NotDone;
    std::uint64_t replaced = 0;
    std::string detail;
};

} // namespace text
