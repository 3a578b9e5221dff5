// The search text's parser and the match of one text unit, each against a plain reference
// written from the rules: any difference aborts. The fast find routines are checked against
// std::string_view::find on the way.
#include "FuzzInput.h"

#include "platform/CodePage.h"
#include "search/FindText.h"
#include "search/Matching.h"

#include <cstdlib>
#include <string>

namespace {

struct Parsed {
    std::string first;
    std::string second;
    bool hasDistance = false;
    int distance = 0;
};

// "\[" makes the text literal (its backslash dropped); "first[n]second" with at most two
// characters between the first "[" and the first "]" read as atoi reads them: 1 to 80 is a
// distance, anything else drops the brackets and what follows; brackets further apart, or "]"
// before "[", are literal.
Parsed ReferenceParse(const std::string& text)
{
    Parsed parsed{text, {}, false, 0};
    if (const auto escape = text.find("\\["); escape != std::string::npos) {
        parsed.first.erase(escape, 1);
        return parsed;
    }
    const auto open = text.find('[');
    const auto close = text.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open
        || close - open > 3)
        return parsed;
    const int value = std::atoi(text.substr(open + 1, close - open - 1).c_str());
    parsed.first = text.substr(0, open);
    if (value >= 1 && value <= search::kMaxDistance) {
        parsed.second = text.substr(close + 1);
        parsed.hasDistance = true;
        parsed.distance = value;
    }
    return parsed;
}

bool IsWordAt(std::string_view unit, std::size_t at, std::size_t length)
{
    return (at == 0 || unit[at - 1] == ' ')
           && (at + length == unit.size() || unit[at + length] == ' ');
}

// Tries every place of the unit, one by one.
bool ReferenceMatch(std::string_view unit, const search::SearchPattern& pattern)
{
    const std::string_view first = pattern.first;
    for (std::size_t at = 0; at + first.size() <= unit.size(); ++at) {
        if (unit.substr(at, first.size()) != first)
            continue;
        if (pattern.wholeWords) {
            if (!first.empty() && first.find(' ') == std::string_view::npos
                && IsWordAt(unit, at, first.size()))
                return true;
            continue;
        }
        if (!pattern.hasDistance)
            return true;
        const std::size_t end = at + first.size();
        for (int gap = 0; gap <= pattern.distance; ++gap)
            if (end + gap + pattern.second.size() <= unit.size()
                && unit.substr(end + gap, pattern.second.size()) == pattern.second)
                return true;
    }
    return false;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t flags = input.Byte();
    platform::SelectCodePage((flags & 4) != 0 ? platform::CodePage::Utf8
                                              : platform::CodePage::Windows1252);
    const bool matchCase = (flags & 1) != 0;
    const bool wholeWords = (flags & 2) != 0;
    const std::string text(input.Text(511));
    std::string unit(input.Rest());

    std::string first = text;
    std::string second;
    bool hasDistance = true;
    int distance = 0;
    search::ParseSearchText(first, second, hasDistance, distance);
    const Parsed expected = ReferenceParse(text);
    Check(first == expected.first && hasDistance == expected.hasDistance);
    Check(!hasDistance || (second == expected.second && distance == expected.distance));

    const search::SearchPattern pattern = search::MakeSearchPattern(text, matchCase, wholeWords);
    if (!matchCase)
        platform::UpperCaseInPlace(unit.data(), unit.size());
    Check(search::FindText(unit, pattern.first) == std::string_view(unit).find(pattern.first));
    Check(search::FindFoldedText(input.Rest(), platform::UpperCased(pattern.first))
          == std::string_view(platform::UpperCased(std::string(input.Rest())))
                 .find(platform::UpperCased(pattern.first)));
    Check(search::MatchTextUnit(unit, pattern) == ReferenceMatch(unit, pattern));
    return 0;
}
