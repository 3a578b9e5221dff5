/*
 * Finds the matches in one line, works out what replaces each, and builds the changed line from
 * those chosen. NextCandidate lets a caller pass over text without matches, but its answer is only
 * a place to look: FindMatches decides line by line. SetDecodedUtf16 must come before the
 * searches, as it sets how both prepare text.
 */
#include "text/LineReplacer.h"

#include "platform/CodePage.h"
#include "search/FindText.h"

#include <algorithm>

namespace text {
namespace {

constexpr std::size_t npos = std::string_view::npos;

} // namespace

LineReplacer::LineReplacer(const search::Matcher& matcher, std::string replacement)
    : m_matcher(matcher), m_replacement(std::move(replacement)),
      m_folds(!matcher.Rules().matchCase)
{
    SetDecodedUtf16(false);
}

bool LineReplacer::ReplacementIsAscii() const
{
    return std::all_of(m_replacement.begin(), m_replacement.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void LineReplacer::SetDecodedUtf16(bool decoded)
{
    // Set before the return for expressions, which need no literal pattern.
    m_latin = decoded;
    if (m_matcher.IsRegex())
        return;
    const search::MatchRules& rules = m_matcher.Rules();
    m_pattern = search::MakeSearchPattern(m_matcher.Text(), rules.matchCase, rules.wholeWords);
    if (decoded)
        m_pattern = search::DecodedTextPattern(m_pattern, rules.matchCase);
}

// The result may view m_folded, so it holds only until the next call. Folding is in place and
// keeps the length, so the spans found fit the original line too.
std::string_view LineReplacer::Examined(std::string_view unit)
{
    if (!m_folds)
        return unit;
    m_folded.assign(unit);
    if (m_latin)
        platform::UpperCaseUnicodeInPlace(m_folded.data(), m_folded.size());
    else
        platform::UpperCaseInPlace(m_folded.data(), m_folded.size());
    return m_folded;
}

std::size_t LineReplacer::NextCandidate(std::string_view text, std::size_t from)
{
    if (m_matcher.IsRegex()) {
        search::MatchSpan span{};
        switch (m_matcher.Regex().FindInLines(text, from, span)) {
        case search::MatchResult::NoMatch:
            return npos;
        case search::MatchResult::Match:
            // Never before from, since the caller has already handed on the bytes up to there.
            return std::max(span.begin, from);
        case search::MatchResult::LimitHit:
            break;
        }
        return from; // PCRE2 gave up somewhere: the lines are looked at one by one from here
    }
    if (m_pattern.first.empty())
        return npos;
    if (m_latin)
        return from; // decoded lines are looked at one by one
    if (!m_folds)
        return search::FindText(text, m_pattern.first, from);
    // The search runs on a substring, so its result is moved back to an offset in text.
    const std::size_t found = search::FindFoldedText(text.substr(from), m_pattern.first);
    return found == npos ? npos : from + found;
}

bool LineReplacer::FindMatches(std::string_view line, std::vector<LineMatch>& matches,
                               std::string& error)
{
    matches.clear();
    m_spans.clear();
    if (m_matcher.IsRegex())
        m_matcher.Regex().AppendMatches(line, 0, m_spans, line.size() + 1);
    else if (!m_pattern.first.empty())
        search::AppendMatchSpans(Examined(line), 0, m_pattern, m_spans, line.size() + 1);
    for (const search::MatchSpan& span : m_spans) {
        LineMatch& match = matches.emplace_back();
        match.begin = span.begin;
        match.end = span.end;
        if (!m_matcher.IsRegex()) {
            match.replacement = m_replacement;
            continue;
        }
        // The expression is run on the whole line, so what it looks at around the match is still
        // there.
        std::optional<std::string> whole =
            m_matcher.Regex().ReplaceInLine(line, span.begin, m_replacement, error);
        // The matches gathered so far stay in the vector; the caller must drop them.
        if (!whole)
            return false;
        // The result differs from the line only in this match, so the size difference gives the
        // replacement's length. With "a12b" turned into "a#b" by a match at 1 to 3, it is 3 - 4 +
        // 2 = 1. A shorter result wraps the unsigned difference, and the addition brings it back.
        const std::size_t length = whole->size() - line.size() + (span.end - span.begin);
        match.replacement.assign(*whole, span.begin, length);
    }
    return true;
}

// The matches must be in order and apart, as each copy starts where the last replaced one ended.
// An empty chosen takes them all; one not chosen is copied with the text around it.
void LineReplacer::Rewrite(std::string_view line, const std::vector<LineMatch>& matches,
                           const std::vector<bool>& chosen, std::string& out)
{
    out.clear();
    std::size_t copied = 0;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (!chosen.empty() && !chosen[i])
            continue;
        out.append(line.substr(copied, matches[i].begin - copied));
        out.append(matches[i].replacement);
        copied = matches[i].end;
    }
    out.append(line.substr(copied));
}

} // namespace text
