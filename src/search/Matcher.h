#pragma once

#include "platform/EncodingDetector.h"
#include "search/Matching.h"
#include "search/RegexMatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace search {

struct CSearchCrit;

// How a search text is read: the program's own syntax (the default) or a regular expression.
struct MatchRules {
    bool matchCase = false;
    bool wholeWords = false;
    bool regex = false;
    bool multiline = false; // a regular expression only
    // How a file's encoding is decided, for the text to be found in it.
    platform::EncodingDetector::Rules encoding = {};
};

MatchRules RulesOf(const CSearchCrit& criteria);

// One search text as the criteria read it, made once and used by every search of it: the
// directory search, the viewer's finds, matching lines, highlights and the record tools. Either
// the program's own syntax (Pattern: folded unless case matters, parsed once) or a compiled
// regular expression (Regex), shared by copies of the matcher.
class Matcher {
public:
    // nullopt, with the reason in error, for a regular expression that does not compile.
    static std::optional<Matcher> Make(std::string_view text, const MatchRules& rules,
                                       RegexError& error);
    // The program's own syntax, which always reads.
    static Matcher Plain(std::string_view text, bool matchCase, bool wholeWords);

    bool IsRegex() const { return m_regex != nullptr; }
    const SearchPattern& Pattern() const { return m_pattern; }
    const RegexMatcher& Regex() const { return *m_regex; }
    const std::shared_ptr<const RegexMatcher>& SharedRegex() const { return m_regex; }
    const std::string& Text() const { return m_text; }
    const MatchRules& Rules() const { return m_rules; }

private:
    Matcher() = default;

    std::string m_text;
    MatchRules m_rules;
    SearchPattern m_pattern;
    std::shared_ptr<const RegexMatcher> m_regex;
};

// The pattern's compile error as one line: "MESSAGE at offset N" (PCRE2's offset in bytes).
std::string DescribeRegexError(const RegexError& error);

} // namespace search
