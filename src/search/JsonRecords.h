#pragma once

#include "search/Matching.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace search {

// Found files and lines as JSON Lines, one object a line with the record kinds and field names
// of ripgrep's --json (begin, match, context, end, summary), so that what reads rg's records
// reads these. A path or text that is valid UTF-8 is {"text": ...}, any other {"bytes": BASE64}.
// A line's absolute_offset (where it begins in the file) is written when the caller knows it;
// the times taken are given as 0.
class JsonRecords {
public:
    void AppendBegin(std::string& out, std::string_view path);
    // A matching line (0-based index) with its matches as byte offsets into the text.
    void AppendMatch(std::string& out, std::string_view path, std::int64_t line,
                     std::string_view text, const MatchSpan* spans, std::size_t spanCount,
                     std::optional<std::uint64_t> offset = std::nullopt);
    void AppendContext(std::string& out, std::string_view path, std::int64_t line,
                       std::string_view text, std::optional<std::uint64_t> offset = std::nullopt);
    // The file's end, with its counts; they add up into the summary.
    void AppendEnd(std::string& out, std::string_view path, std::uint64_t bytes,
                   std::uint64_t matchedLines, std::uint64_t matches);
    void AppendSummary(std::string& out) const;

private:
    struct Stats {
        std::uint64_t searches = 0;
        std::uint64_t bytes = 0;
        std::uint64_t matchedLines = 0;
        std::uint64_t matches = 0;
    };

    static void AppendStats(std::string& out, const Stats& stats);
    void AppendLine(std::string& out, const char* type, std::string_view path, std::int64_t line,
                    std::string_view text, std::optional<std::uint64_t> offset);

    Stats m_total;
};

// The bytes as a JSON value: {"text":"..."} when they are valid UTF-8, else {"bytes":"..."}
// in base64.
void AppendJsonData(std::string& out, std::string_view bytes);

} // namespace search
