#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// The search-text syntax and the matching rules for one text unit (a window of a file, a line,
// a pair of lines). A unit is a byte string of explicit length; the rules never look past its
// end. Callers fold the unit to upper case (platform::UpperCaseInPlace) when case is ignored.
//
// Syntax: "first[n]second" with n from 1 to 80 in one or two characters asks for second to
// begin at most n characters after the end of first; brackets holding nothing, 0, a negative
// number or more than 80 drop themselves and what follows; brackets further apart, or "]"
// before "[", are literal text; the first "\[" stands for a plain "[" and makes the whole text
// literal. The list-all marker "\?" is no pattern: the walk handles it.

// The two characters that list every file without reading any.
inline constexpr std::string_view kListAllMarker = "\\?";

// Largest distance the bracket form accepts.
inline constexpr int kMaxDistance = 80;

// Takes the search text in pattern apart, in place: on return pattern holds the first text and,
// when hasDistance is set, second holds the second text and distance the number of characters
// allowed between them. hasDistance is always written; distance only means something with it.
void ParseSearchText(std::string& pattern, std::string& second, bool& hasDistance, int& distance);

// Whether some occurrence of first, from the one at occurrence on, is followed by second
// starting 0 to distance characters after its end (an empty second always follows).
bool MatchNear(std::string_view unit, std::size_t occurrence, std::string_view first,
               std::string_view second, int distance);

// Whether some space-delimited word of the unit equals pattern byte for byte. Only the space
// separates words; punctuation belongs to the word it touches, so a pattern with a space or an
// empty pattern never matches. The unit is only read.
bool MatchWholeWord(std::string_view unit, std::string_view pattern);

// A search text folded (unless case matters) and parsed once, for testing many units.
struct SearchPattern {
    std::string first;
    std::string second;
    bool hasDistance = false;
    int distance = 0;
    bool wholeWords = false;
};

SearchPattern MakeSearchPattern(std::string_view text, bool matchCase, bool wholeWords);

// The pattern for text decoded from UTF-16 (platform::DecodeUtf16), which is folded with
// platform::UpperCaseUnicodeInPlace: unless case matters, the texts folded the same way.
SearchPattern DecodedTextPattern(const SearchPattern& pattern, bool matchCase);

// The rules for one unit: the first text must occur; with whole words it must also be a whole
// word (the distance is then ignored); otherwise with a distance the second text must follow.
bool MatchTextUnit(std::string_view unit, const SearchPattern& pattern);

// The same, for a caller that already knows where the first text first occurs in the unit.
bool MatchFirstOccurrence(std::string_view unit, std::size_t occurrence,
                          const SearchPattern& pattern);

// The bytes begin .. end of a unit that made it match.
struct MatchSpan {
    std::size_t begin;
    std::size_t end;
};

// What matched, looking from an occurrence of the first text on (the unit is folded as for the
// test): the first text there; with whole words the first occurrence from there on that is a
// whole word; with a distance, from the first occurrence from there on that the second text
// follows closely enough to the end of that second text. nullopt when nothing from there on
// matches (or occurrence is npos).
std::optional<MatchSpan> FindMatchSpan(std::string_view unit, std::size_t occurrence,
                                       const SearchPattern& pattern);

// Every match of the unit from the byte `from` on, one after the other (each begins at or after
// the end of the one before), appended to spans, at most `most` of them. The unit is folded as
// for the test.
void AppendMatchSpans(std::string_view unit, std::size_t from, const SearchPattern& pattern,
                      std::vector<MatchSpan>& spans, std::size_t most);

} // namespace search
