#include "text/RecordTest.h"

#include "platform/CodePage.h"
#include "search/FindText.h"
#include "search/Matching.h"

namespace text {

RecordTest::RecordTest(std::string_view text, bool matchCase, std::size_t column,
                       bool wholeWords, bool latinLetters)
    : m_text(text),
      m_matchCase(matchCase),
      m_column(column),
      m_wholeWords(wholeWords),
      m_latinLetters(latinLetters && !matchCase)
{
    if (m_latinLetters)
        platform::UpperCaseLatinInPlace(m_text.data(), m_text.size());
    else if (!matchCase)
        platform::UpperCaseInPlace(m_text.data(), m_text.size());
}

bool RecordTest::Holds(std::string_view line)
{
    std::string_view examined = line;
    if (m_column > 0) {
        if (line.size() < m_column - 1)
            return false;
        examined = line.substr(m_column - 1, m_text.size());
    }
    if (m_latinLetters) {
        m_folded.assign(examined);
        platform::UpperCaseLatinInPlace(m_folded.data(), m_folded.size());
        const std::string_view folded = m_folded;
        return search::FindText(folded, m_text) != std::string_view::npos
               && (!m_wholeWords || search::MatchWholeWord(folded, m_text));
    }
    const std::size_t at = m_matchCase ? search::FindText(examined, m_text)
                                       : search::FindFoldedText(examined, m_text);
    if (at == std::string_view::npos)
        return false;
    if (!m_wholeWords)
        return true;
    if (!m_matchCase) {
        m_folded.assign(examined);
        platform::UpperCaseInPlace(m_folded.data(), m_folded.size());
        examined = m_folded;
    }
    return search::MatchWholeWord(examined, m_text);
}

} // namespace text
