#pragma once

#include "platform/TextEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Decides a file's encoding from its start: a byte-order mark first; then UTF-16 or UTF-32
// without a mark by where its NUL bytes stand; a start that the binary rule calls binary stays
// bytes; then valid UTF-8 (ASCII included, and UTF-8 with a few stray bytes) stays bytes; the rest goes to the detector
// (uchardet), whose guess is taken when it decodes the start well enough, else the default
// legacy encoding. An encoding chosen by the user replaces all of it but the mark.
class EncodingDetector {
public:
    // The most of a file's start that detection reads: what the file scan's first window holds
    // (search::FileScanner::kWindowLength), so that the search, the viewer and the tools read
    // every file in the same encoding.
    static constexpr std::size_t kLookedAt = 29'999;

    struct Rules {
        std::string fallback = "windows-1252"; // the legacy encoding of an unsure guess
        int minConfidence = 50;                // percent, below which the guess is not taken
        bool forced = false;                   // the user's choice replaces detection
        TextEncoding chosen;                   // that choice
    };

    // What was decided, and how.
    struct Result {
        TextEncoding encoding;
        std::string how;        // "byte-order mark", "NUL pattern", "binary", "UTF-8", "detector", "default", "chosen"
        std::string guess;      // the detector's name for it, when it was asked
        int confidence = 100;   // percent
    };

    EncodingDetector() = default;
    explicit EncodingDetector(Rules rules) : m_rules(std::move(rules)) {}

    // start is the file's first bytes (kLookedAt of them, or all of a shorter file: whole).
    Result Detect(std::string_view start, bool whole) const;
    const Rules& GetRules() const { return m_rules; }

    // Whether the binary rule reads the start as text: no byte below 32 but tab, line feed,
    // carriage return, 26 and 28 in its first 999 bytes.
    static bool IsTextStart(std::string_view start);
    // Whether the start is UTF-8 (a sequence cut at its end counts, unless whole), or UTF-8
    // with no more stray bytes than characters beyond ASCII.
    static bool IsUtf8(std::string_view start, bool whole);

private:
    Result Guess(std::string_view start, bool whole) const;

    Rules m_rules;
};

} // namespace platform
