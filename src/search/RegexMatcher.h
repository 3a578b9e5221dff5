#pragma once

#include "search/LiteralScan.h"
#include "search/Matching.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// How a regular expression is compiled.
struct RegexOptions {
    bool matchCase = false;
    bool wholeWords = false; // the pattern as \b(?:pattern)\b
    bool multiline = false;  // a match may run across line ends
};

// Why a pattern does not compile: PCRE2's message and the offset in the pattern where it stopped.
struct RegexError {
    std::string message;
    std::size_t offset = 0;
};

enum class MatchResult { NoMatch, Match, LimitHit };

// A regular expression (PCRE2, Perl syntax) compiled once and shared by every thread that
// searches with it; each thread matches with a JIT stack and match data of its own.
//
// Lines: ^ and $ are line anchors; a line ends at LF, CR LF or a lone CR, and a match never
// runs across a line end unless the options ask for multiline. In the UTF-8 code page the
// pattern and the text are UTF-8, case is ignored by Unicode's rules and \w, \d, \b know
// Unicode; a line that is not valid UTF-8 is never refused: it matches where either its valid
// characters match with the invalid bytes standing apart, or its bytes taken one by one match
// (each then matching itself and "."), whichever match begins first. In Windows-1252 each byte is one character, case ignored by the
// Latin-1 rules.
//
// Literals that every match holds (FindRequiredLiterals) are found with the byte scan first,
// and only the lines that hold one are given to PCRE2; a pattern without any is run by PCRE2
// over many lines at once where that finds the same lines.
//
// LimitHit: PCRE2 gave up on the text (its match, depth or heap limit, or the JIT stack ran
// out); the text may or may not match, and the caller says so instead of reporting no match.
class RegexMatcher {
public:
    // The most a thread's JIT stack grows to.
    static constexpr std::size_t kMostJitStack = std::size_t{16} << 20;

    // Null, with the reason in error, when the pattern does not compile.
    static std::shared_ptr<const RegexMatcher> Compile(std::string_view pattern,
                                                       const RegexOptions& options,
                                                       RegexError& error);
    ~RegexMatcher();
    RegexMatcher(const RegexMatcher&) = delete;
    RegexMatcher& operator=(const RegexMatcher&) = delete;

    // The first match in one line (the whole of `line`, no line end in it) that begins at or
    // after from.
    MatchResult FindInLine(std::string_view line, std::size_t from, MatchSpan& span) const;
    // Every match in one line from `from` on, one after the other, appended to spans, at most
    // `most` of them (an empty match moves the next look on by a character).
    void AppendMatches(std::string_view line, std::size_t from, std::vector<MatchSpan>& spans,
                       std::size_t most) const;
    // The match that begins right at `at` in one line, if any.
    MatchResult MatchAt(std::string_view line, std::size_t at, MatchSpan& span) const;
    // The first match from `from` on in text made of lines; from is at a line's start. With
    // multiline the text is one subject and a match may cross line ends.
    MatchResult FindInLines(std::string_view text, std::size_t from, MatchSpan& span) const;
    // The line with its first match at or after from replaced: $1 or ${1} the text of a group,
    // ${name} a named group's, $$ a dollar sign; a group that took part in no match is empty.
    // nullopt with the reason in error for a replacement naming a group the pattern lacks, or
    // when the line holds no match from there on.
    std::optional<std::string> ReplaceInLine(std::string_view line, std::size_t from,
                                             std::string_view replacement,
                                             std::string& error) const;

    bool Multiline() const { return m_multiline; }
    // Whether some match can be empty (as ^$ or x*).
    bool MatchesEmpty() const { return m_matchesEmpty; }
    // Where the character after the one at `at` begins (at + 1 in Windows-1252).
    std::size_t NextCharacter(std::string_view text, std::size_t at) const;

private:
    struct Code;
    RegexMatcher() = default;

    static std::unique_ptr<Code> CompileCode(std::string_view pattern, std::uint32_t options,
                                             bool wholeWords, int& error, std::size_t& offset);
    MatchResult Run(const Code& code, std::string_view subject, std::size_t from, bool checked,
                    MatchSpan& span, std::uint32_t options = 0) const;
    const Code& InvalidTextCode(std::string_view subject, std::size_t from,
                                std::uint32_t options) const;
    MatchResult RunLine(std::string_view line, std::size_t from, bool valid, MatchSpan& span) const;
    MatchResult FindByLiterals(std::string_view text, std::size_t from, MatchSpan& span) const;
    MatchResult FindInStretch(std::string_view text, std::size_t from, MatchSpan& span) const;
    MatchResult FindLineByLine(std::string_view text, std::size_t from, MatchSpan& span) const;
    MatchResult FindAcrossLines(std::string_view text, std::size_t from, MatchSpan& span) const;
    bool IsValid(std::string_view text) const;

    std::unique_ptr<Code> m_code;  // the pattern as it reads
    // UTF-8 only, for text that is not valid UTF-8: the pattern with invalid bytes matching
    // nothing, and (when it compiles so) with every byte a character.
    std::unique_ptr<Code> m_invalid;
    std::unique_ptr<Code> m_bytes;
    std::optional<LiteralScan> m_literals;
    bool m_utf8 = true;
    bool m_lineLocal = false;
    bool m_multiline = false;
    bool m_matchesEmpty = false;
};

// Where in bytes the first invalid UTF-8 sequence of the text begins; its size when it has none.
std::size_t ValidUtf8Length(std::string_view text);

} // namespace search
