/*
 * Decides whether a line holds a search text: anywhere for column 0, otherwise at that 1-based
 * column. A plain text is folded to upper case once, at construction, unless case matters; a
 * regular expression is asked directly instead. For lines of a stream, one search of the stretch
 * ahead can answer for many lines, as the next occurrence is remembered between calls. That memory
 * and the folding buffer make Holds change the object.
 */
#include "text/RecordTest.h"

#include "platform/CodePage.h"
#include "search/FindText.h"
#include "search/Matcher.h"
#include "search/Matching.h"

#include <algorithm>

namespace text {

RecordTest::RecordTest(std::string_view text, bool matchCase, std::size_t column,
                       bool wholeWords, bool decodedLetters)
    : m_text(text),
      m_matchCase(matchCase),
      m_column(column),
      m_wholeWords(wholeWords),
      m_decodedLetters(decodedLetters && !matchCase),
      m_looksAhead(!m_decodedLetters && !text.empty()
                   && std::none_of(text.begin(), text.end(), [](char byte) {
                          // A text with a space or control byte gets no look-ahead, as the stretch
                          // may differ there from the loaded line. The cast keeps bytes from 0x80
                          // up from comparing as negative where char is signed.
                          return static_cast<unsigned char>(byte) <= ' ';
                      }))
{
    if (m_decodedLetters)
        platform::UpperCaseUnicodeInPlace(m_text.data(), m_text.size());
    else if (!matchCase)
        platform::UpperCaseInPlace(m_text.data(), m_text.size());
}

RecordTest RecordTest::For(const search::Matcher& matcher, std::size_t column, bool decodedLetters)
{
    const search::MatchRules& rules = matcher.Rules();
    if (!matcher.IsRegex())
        return RecordTest(matcher.Text(), rules.matchCase, column, rules.wholeWords, decodedLetters);
    RecordTest test({}, true, column, false);
    test.m_looksAhead = false;
    test.m_regex = matcher.SharedRegex();
    return test;
}

bool RecordTest::RegexHolds(std::string_view line)
{
    search::MatchSpan span{};
    const search::MatchResult result = m_column == 0
                                           ? m_regex->FindInLine(line, 0, span)
                                           : m_regex->MatchAt(line, m_column - 1, span);
    // Giving up counts as not holding; the tally lets a caller tell it from a plain miss.
    if (result == search::MatchResult::LimitHit)
        ++m_limitHits;
    return result == search::MatchResult::Match;
}

std::size_t RecordTest::Find(std::string_view haystack) const
{
    return m_matchCase ? search::FindText(haystack, m_text)
                       : search::FindFoldedText(haystack, m_text);
}

bool RecordTest::Holds(std::string_view line, Stretch where)
{
    if (!m_looksAhead)
        return Holds(line);
    const char* begin = where.stretch.data();
    const char* end = begin + where.stretch.size();
    // Within one stretch every line begins after the one before; a line that does not is the
    // first of another stretch (a stream's next block, read into the same memory).
    const bool sameStretch = end == m_stretchEnd && begin > m_stretchBegin;
    m_stretchBegin = begin;
    m_stretchEnd = end;
    // A hit at or after this line's start still serves; only one left behind needs a new search.
    // With "xy" sought in the lines "ab", "cd" and "xy", parted by one byte each, the hit at
    // offset 6 rejects the first two lines, which end at 2 and 5, after a single search.
    if (!sameStretch || m_nextHit < begin) {
        const std::size_t at = Find(where.stretch);
        // A miss is kept as the stretch's end, so its remaining lines fail without another search.
        m_nextHit = at == std::string_view::npos ? end : begin + at;
    }
    const char* lineEnd = begin + where.length;
    if (m_nextHit >= lineEnd)
        return false;
    // Anywhere in the line, the occurrence found is the answer: it has no byte that the load
    // changes, so it stands in the line as the load gave it, unless it runs past the line's end.
    if (m_column == 0 && !m_wholeWords)
        return m_text.size() <= static_cast<std::size_t>(lineEnd - m_nextHit);
    return Holds(line);
}

bool RecordTest::Holds(std::string_view line)
{
    if (m_regex)
        return RegexHolds(line);
    std::string_view examined = line;
    if (m_column > 0) {
        // Past the line's end substr would throw. Column 5 with a two-byte text examines offsets 4
        // and 5 only, so a hit can begin nowhere but at the column.
        if (line.size() < m_column - 1)
            return false;
        examined = line.substr(m_column - 1, m_text.size());
    }
    if (m_decodedLetters) {
        m_folded.assign(examined);
        platform::UpperCaseUnicodeInPlace(m_folded.data(), m_folded.size());
        const std::string_view folded = m_folded;
        return search::FindText(folded, m_text) != std::string_view::npos
               && (!m_wholeWords || search::MatchWholeWord(folded, m_text));
    }
    if (Find(examined) == std::string_view::npos)
        return false;
    if (!m_wholeWords)
        return true;
    // Folding waits until the text is known to occur, so lines without it cost no copy.
    if (!m_matchCase) {
        m_folded.assign(examined);
        platform::UpperCaseInPlace(m_folded.data(), m_folded.size());
        examined = m_folded;
    }
    return search::MatchWholeWord(examined, m_text);
}

} // namespace text
