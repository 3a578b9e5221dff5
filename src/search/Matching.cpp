#include "search/Matching.h"

#include "platform/CodePage.h"
#include "search/FindText.h"

#include <algorithm>

namespace search {
namespace {

constexpr std::size_t npos = std::string::npos;

bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The bracket content read as a decimal integer the way atoi does: leading white space and a
// sign accepted, reading stops at the first non-digit, nothing readable is 0. At most two
// characters arrive here, so no overflow is possible.
int ReadDecimal(std::string_view digits)
{
    std::size_t i = 0;
    while (i < digits.size() && IsCSpace(digits[i]))
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
        negative = digits[i++] == '-';
    int value = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        value = value * 10 + (digits[i] - '0');
    return negative ? -value : value;
}

} // namespace

void ParseSearchText(std::string& pattern, std::string& second, bool& hasDistance, int& distance)
{
    hasDistance = false;
    const std::size_t escape = pattern.find("\\[");
    if (escape != npos) {
        pattern.erase(escape, 1);
        return;
    }
    const std::size_t open = pattern.find('[');
    const std::size_t close = pattern.find(']');
    if (open == npos || close == npos)
        return;
    const long long gap = static_cast<long long>(close) - static_cast<long long>(open);
    distance = static_cast<int>(gap);
    if (gap < 0 || gap > 3)
        return;
    distance = ReadDecimal(std::string_view(pattern).substr(open + 1, close - open - 1));
    const std::string rest = pattern.substr(close + 1);
    pattern.resize(open);
    if (distance < 1 || distance > kMaxDistance)
        return;
    second = rest;
    hasDistance = true;
}

namespace {

// The position of the second text that follows an occurrence of first, from the one at
// occurrence on, by 0 to distance characters, with occurrence moved to that occurrence; npos when
// none is followed so closely.
std::size_t FindNear(std::string_view unit, std::size_t& occurrence, std::string_view first,
                     std::string_view second, int distance)
{
    // The second text must start within [end of first, end of first + distance] and end within
    // the unit. Occurrence ends only grow from left to right, so the nearest second text at or
    // after an end is found again only when the end has passed it: linear, not a search per
    // occurrence.
    std::size_t nextSecond = 0;
    bool searched = false;
    while (occurrence != npos) {
        const std::size_t end = occurrence + first.size();
        if (!searched || (nextSecond != npos && nextSecond < end)) {
            nextSecond = FindText(unit, second, end);
            searched = true;
        }
        if (nextSecond == npos)
            return npos;
        if (nextSecond - end <= static_cast<std::size_t>(distance))
            return nextSecond;
        occurrence = FindText(unit, first, occurrence + 1);
    }
    return npos;
}

// The first occurrence of pattern at or after from that is a whole word, or npos.
std::size_t FindWholeWord(std::string_view unit, std::string_view pattern, std::size_t from = 0)
{
    // Equal to a word means: an occurrence bounded by spaces or by the unit's ends.
    if (pattern.empty() || pattern.find(' ') != npos)
        return npos;
    for (std::size_t at = FindText(unit, pattern, from); at != npos;
         at = FindText(unit, pattern, at + 1)) {
        const std::size_t end = at + pattern.size();
        if ((at == 0 || unit[at - 1] == ' ') && (end == unit.size() || unit[end] == ' '))
            return at;
    }
    return npos;
}

} // namespace

bool MatchNear(std::string_view unit, std::size_t occurrence, std::string_view first,
               std::string_view second, int distance)
{
    return FindNear(unit, occurrence, first, second, distance) != npos;
}

bool MatchWholeWord(std::string_view unit, std::string_view pattern)
{
    return FindWholeWord(unit, pattern) != npos;
}

SearchPattern MakeSearchPattern(std::string_view text, bool matchCase, bool wholeWords)
{
    SearchPattern pattern;
    pattern.first = matchCase ? std::string(text) : platform::UpperCased(std::string(text));
    pattern.wholeWords = wholeWords;
    ParseSearchText(pattern.first, pattern.second, pattern.hasDistance, pattern.distance);
    return pattern;
}

SearchPattern DecodedTextPattern(const SearchPattern& pattern, bool matchCase)
{
    SearchPattern decoded = pattern;
    if (!matchCase) {
        platform::UpperCaseUnicodeInPlace(decoded.first.data(), decoded.first.size());
        platform::UpperCaseUnicodeInPlace(decoded.second.data(), decoded.second.size());
    }
    return decoded;
}

bool MatchTextUnit(std::string_view unit, const SearchPattern& pattern)
{
    const std::size_t occurrence = FindText(unit, pattern.first);
    return occurrence != npos && MatchFirstOccurrence(unit, occurrence, pattern);
}

std::optional<MatchSpan> FindMatchSpan(std::string_view unit, std::size_t occurrence,
                                       const SearchPattern& pattern)
{
    if (occurrence == npos)
        return std::nullopt;
    if (pattern.wholeWords) {
        const std::size_t word = FindWholeWord(unit, pattern.first, occurrence);
        if (word == npos)
            return std::nullopt;
        return MatchSpan{word, word + pattern.first.size()};
    }
    if (pattern.hasDistance) {
        const std::size_t second =
            FindNear(unit, occurrence, pattern.first, pattern.second, pattern.distance);
        if (second == npos)
            return std::nullopt;
        return MatchSpan{occurrence, second + pattern.second.size()};
    }
    return MatchSpan{occurrence, occurrence + pattern.first.size()};
}

bool MatchFirstOccurrence(std::string_view unit, std::size_t occurrence,
                          const SearchPattern& pattern)
{
    if (pattern.wholeWords)
        return MatchWholeWord(unit, pattern.first);
    if (pattern.hasDistance)
        return MatchNear(unit, occurrence, pattern.first, pattern.second, pattern.distance);
    return true;
}

void AppendMatchSpans(std::string_view unit, std::size_t from, const SearchPattern& pattern,
                      std::vector<MatchSpan>& spans, std::size_t most)
{
    for (std::size_t added = 0; added < most && !pattern.first.empty() && from <= unit.size();
         ++added) {
        const std::optional<MatchSpan> span =
            FindMatchSpan(unit, FindText(unit, pattern.first, from), pattern);
        if (!span)
            return;
        spans.push_back(*span);
        from = std::max(span->end, span->begin + 1);
    }
}

} // namespace search
