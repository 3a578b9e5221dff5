#pragma once

#include "search/Matcher.h"
#include "search/Matching.h"
#include "viewer/ViewHost.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// The matches of the current find text in one line at a time, for Highlight Matches: the text
// is parsed once per change of the criteria, and the folded copy of the line and the list of
// spans are reused from line to line, so highlighting the painted lines allocates nothing per
// line. A first text shorter than two bytes, as Find Next's mark, highlights nothing; a regular
// expression highlights every match but empty ones, and nothing while it does not compile.
class MatchHighlighter {
public:
    static constexpr std::size_t kMostPerLine = 64;

    // Takes the criteria; true when they can highlight anything.
    bool SetCriteria(const FindCriteria& criteria);
    // The matches in the line, each begin .. end in bytes, in order.
    const std::vector<search::MatchSpan>& SpansIn(std::string_view line);

private:
    FindCriteria m_criteria;
    bool m_parsed = false;
    search::SearchPattern m_pattern;
    std::optional<search::Matcher> m_regex; // set for a regular expression that compiles
    std::string m_folded;
    std::vector<search::MatchSpan> m_spans;
};

} // namespace viewer
