/*
 * Finds the spans to highlight in two stages: SetCriteria prepares the pattern or the regular
 * expression, and SpansIn applies it to one line after another. SetCriteria has to run first,
 * since SpansIn works from what it stored. The returned list is a member that the next SpansIn
 * call clears, so a caller must be done with it by then.
 */
#include "viewer/MatchHighlighter.h"

#include "platform/CodePage.h"

namespace viewer {
namespace {

constexpr std::size_t kShortestHighlighted = 2;

} // namespace

bool MatchHighlighter::SetCriteria(const FindCriteria& criteria)
{
    // Without m_parsed, first criteria equal to the default ones would never be parsed.
    if (!m_parsed || !(criteria == m_criteria)) {
        m_criteria = criteria;
        m_pattern =
            search::MakeSearchPattern(criteria.text, criteria.matchCase, criteria.wholeWords);
        search::RegexError error;
        m_regex.reset();
        if (criteria.regex && !criteria.text.empty())
            m_regex = search::Matcher::Make(criteria.text,
                {criteria.matchCase, criteria.wholeWords, true, false}, error);
        m_parsed = true;
    }
    if (m_criteria.regex)
        return m_regex.has_value();
    return m_pattern.first.size() >= kShortestHighlighted;
}

const std::vector<search::MatchSpan>& MatchHighlighter::SpansIn(std::string_view line)
{
    m_spans.clear();
    if (m_criteria.regex) {
        if (m_regex)
            m_regex->Regex().AppendMatches(line, 0, m_spans, kMostPerLine);
        std::erase_if(m_spans, [](const search::MatchSpan& span) { return span.end == span.begin; });
        return m_spans;
    }
    if (m_pattern.first.size() < kShortestHighlighted)
        return m_spans;
    std::string_view examined = line;
    // Folding in place keeps the length, so offsets found in the copy hold for the line.
    if (!m_criteria.matchCase) {
        m_folded.assign(line);
        platform::UpperCaseInPlace(m_folded.data(), m_folded.size());
        examined = m_folded;
    }
    search::AppendMatchSpans(examined, 0, m_pattern, m_spans, kMostPerLine);
    return m_spans;
}

} // namespace viewer
