// CTextBuf's search and replace over the lines in memory.
#include "text/TextBuf.h"

#include "platform/CodePage.h"
#include "search/FindText.h"
#include "search/Matching.h"
#include "text/RecordTest.h"

#include <algorithm>

namespace text {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The offset of the first text in the unit when the unit matches the pattern, else npos. Only a
// unit that holds the first text is folded (into the reused copy) for the whole-word or the
// distance test; folding is byte by byte, so the offset found in the raw unit is the folded one's.
std::size_t MatchingOffset(std::string_view unit, const search::SearchPattern& pattern,
                           bool matchCase, std::string& folded)
{
    const std::size_t occurrence = matchCase ? search::FindText(unit, pattern.first)
                                             : search::FindFoldedText(unit, pattern.first);
    if (occurrence == npos || (!pattern.wholeWords && !pattern.hasDistance))
        return occurrence;
    std::string_view examined = unit;
    if (!matchCase) {
        folded.assign(unit);
        platform::UpperCaseInPlace(folded.data(), folded.size());
        examined = folded;
    }
    return search::MatchFirstOccurrence(examined, occurrence, pattern) ? occurrence : npos;
}

// The line with columns start .. end replaced, into result; false when the line is too short.
bool ReplacedColumns(std::string_view line, std::string_view replacement, std::size_t start,
                     std::size_t end, std::string& result)
{
    if (start == 0 || line.size() < end)
        return false;
    result.assign(line.substr(0, start - 1));
    result.append(replacement);
    result.append(line.substr(end));
    return true;
}

} // namespace

bool CTextBuf::FindText(std::string_view text, bool matchCase, LineIndex& line,
                        std::size_t& column, bool wholeWords) const
{
    if (!m_text)
        return FindTextBinary(text, matchCase, line, column, wholeWords);
    if (GetLinePos(line) == nullptr)
        return false;
    const search::SearchPattern pattern = search::MakeSearchPattern(text, matchCase, wholeWords);
    std::string folded;
    const LineIndex count = m_lines.Count();
    for (LineIndex index = line; index < count; ++index) {
        const std::size_t offset = MatchingOffset(m_lines[index], pattern, matchCase, folded);
        if (offset != npos) {
            line = index;
            column = offset;
            return true;
        }
    }
    line = count - 1;
    return false;
}

bool CTextBuf::FindTextBinary(std::string_view text, bool matchCase, LineIndex& line,
                              std::size_t& column, bool wholeWords) const
{
    if (GetLinePos(line) == nullptr)
        return false;
    const search::SearchPattern pattern = search::MakeSearchPattern(text, matchCase, wholeWords);
    std::string window(m_lines[line]);
    std::string folded;
    const LineIndex last = m_lines.Count() - 1;
    if (line == last) {
        const std::size_t offset = MatchingOffset(window, pattern, matchCase, folded);
        if (offset == npos)
            return false;
        column = offset;
        return true;
    }
    while (line < last) {
        const std::size_t firstLength = window.size();
        window.append(m_lines[++line]);
        const std::size_t offset = MatchingOffset(window, pattern, matchCase, folded);
        if (offset != npos) {
            if (offset < firstLength)
                --line;
            column = offset < firstLength ? offset : offset - firstLength;
            return true;
        }
        window.erase(0, firstLength);
    }
    return false;
}

bool CTextBuf::ReplaceColumns(std::string_view replacement, LineIndex line, std::size_t start,
                              std::size_t end)
{
    const std::string_view* old = GetLinePos(line);
    std::string replaced;
    return old != nullptr && ReplacedColumns(*old, replacement, start, end, replaced)
           && ReplaceLine(line, replaced);
}

std::optional<LineIndex> CTextBuf::FindLine(std::string_view text, bool matchCase,
                                            LineIndex& position, std::size_t column,
                                            bool wholeWords, bool wanted) const
{
    RecordTest test(text, matchCase, column, wholeWords);
    const LineIndex count = m_lines.Count();
    for (position = std::max<LineIndex>(position, 0); position < count;) {
        const LineIndex index = position++;
        if (test.Holds(m_lines[index]) == wanted)
            return index;
    }
    return std::nullopt;
}

bool CTextBuf::DeleteMatchingLines(std::string_view text, bool matchCase, std::size_t column,
                                   bool wholeWords, bool wanted)
{
    if (m_lines.Count() == 0)
        return false;
    RecordTest test(text, matchCase, column, wholeWords);
    RewriteLines([&](std::string_view line, std::string&) {
        return test.Holds(line) == wanted ? LineStore::Edit::Drop : LineStore::Edit::Keep;
    });
    return true;
}

bool CTextBuf::ReplaceColumnsInLines(std::size_t start, std::size_t end, std::string_view text,
                                     bool matchCase, bool wholeWords,
                                     std::string_view replacement, std::size_t column)
{
    if (m_lines.Count() == 0 || start == 0)
        return false;
    RecordTest test(text, matchCase, column, wholeWords);
    const bool everyLine = text.empty();
    RewriteLines([&](std::string_view line, std::string& replaced) {
        const bool chosen = everyLine || test.Holds(line);
        return chosen && ReplacedColumns(line, replacement, start, end, replaced)
                   ? LineStore::Edit::Replace
                   : LineStore::Edit::Keep;
    });
    return true;
}

} // namespace text
