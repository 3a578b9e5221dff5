/*
 * Finds the spans of a search text in one line, by regular expression or plain text. The result is
 * a member used anew by each call, so it must be read before the next one.
 */
#include "cli/LineSpans.h"

#include "platform/CodePage.h"
#include "search/RegexMatcher.h"

namespace cli {
namespace {

// Bounds the work on a line with very many matches.
constexpr std::size_t kMostSpans = 256;

} // namespace

const std::vector<search::MatchSpan>& LineSpans::Of(std::string_view line, std::size_t column)
{
    m_spans.clear();
    if (m_matcher.IsRegex()) {
        m_matcher.Regex().AppendMatches(line, column, m_spans, kMostSpans);
    } else {
        std::string_view unit = line;
        if (!m_matcher.Rules().matchCase) {
            m_folded.assign(line);
            platform::UpperCaseInPlace(m_folded.data(), m_folded.size());
            unit = m_folded;
        }
        search::AppendMatchSpans(unit, column, m_matcher.Pattern(), m_spans, kMostSpans);
    }
    if (m_spans.empty() && column < line.size())
        m_spans.push_back({column, line.size()});
    return m_spans;
}

} // namespace cli
