#pragma once

#include "search/Matcher.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// One match in a line and what replaces it: the bytes begin .. end of the line, the new text.
struct LineMatch {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string replacement;
};

// Finds the matches of a search text in one line at a time, as Replace All in the viewer does:
// every match from left to right, each once, the text after a replacement looked at as it was.
// The program's own syntax puts the replacement in place of the matched span; a regular
// expression's replacement may name groups ($1, ${1}, ${name}) and write $$ for a dollar sign.
class LineReplacer {
public:
    LineReplacer(const search::Matcher& matcher, std::string replacement);

    // Whether the replacement is ASCII (the same bytes in every encoding that keeps ASCII).
    bool ReplacementIsAscii() const;
    // Whether the lines are text decoded from UTF-16, folded by Unicode's rules (no, at
    // first).
    void SetDecodedUtf16(bool decoded);

    // Where in text made of many lines the first match from `from` on may be: a place in the
    // line that holds it, or npos when no line from there on matches. Lets a caller pass over
    // the lines that hold nothing without looking at each.
    std::size_t NextCandidate(std::string_view text, std::size_t from);
    // The matches of the line (no line end in it), in order, replacing what matches held.
    // False with the reason in error for a replacement naming a group the expression lacks.
    bool FindMatches(std::string_view line, std::vector<LineMatch>& matches, std::string& error);

    // The line with the chosen matches replaced (every one when chosen is empty).
    static void Rewrite(std::string_view line, const std::vector<LineMatch>& matches,
                        const std::vector<bool>& chosen, std::string& out);

private:
    std::string_view Examined(std::string_view unit);

    const search::Matcher& m_matcher;
    std::string m_replacement;
    bool m_latin = false;
    bool m_folds;
    search::SearchPattern m_pattern;
    std::string m_folded;
    std::vector<search::MatchSpan> m_spans;
};

} // namespace text
