#pragma once

#include "search/Matcher.h"
#include "search/Matching.h"

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What a search text matches in one printed line, for colour and --json: every match from the
// line's column on (the column of its first match). A match that runs across the line's end,
// which the line alone does not hold, is the rest of the line from the column.
class LineSpans {
public:
    explicit LineSpans(const search::Matcher& matcher) : m_matcher(matcher) {}

    const std::vector<search::MatchSpan>& Of(std::string_view line, std::size_t column);

private:
    const search::Matcher& m_matcher;
    std::vector<search::MatchSpan> m_spans;
    std::string m_folded;
};

} // namespace cli
