/*
 * Builds a matcher from a search text in one of two forms, a compiled regular expression or a
 * parsed plain pattern. Which one it is shows only in whether m_regex is set.
 */
#include "search/Matcher.h"

#include "search/SearchCrit.h"

namespace search {

MatchRules RulesOf(const CSearchCrit& criteria)
{
    return {criteria.m_matchCase, criteria.m_wholeWords, criteria.m_regex, criteria.m_multiline,
            criteria.m_encoding};
}

std::optional<Matcher> Matcher::Make(std::string_view text, const MatchRules& rules,
                                     RegexError& error)
{
    if (!rules.regex) {
        Matcher matcher = Plain(text, rules.matchCase, rules.wholeWords);
        // Plain leaves the encoding rules at their defaults, so the requested ones are put in
        // here; multiline stays false whatever rules asked for.
        matcher.m_rules.encoding = rules.encoding;
        return matcher;
    }
    Matcher matcher;
    matcher.m_text = text;
    matcher.m_rules = rules;
    matcher.m_regex =
        RegexMatcher::Compile(text, {rules.matchCase, rules.wholeWords, rules.multiline}, error);
    if (!matcher.m_regex)
        return std::nullopt;
    // The parsed pattern stays empty in this form.
    return matcher;
}

Matcher Matcher::Plain(std::string_view text, bool matchCase, bool wholeWords)
{
    Matcher matcher;
    matcher.m_text = text;
    matcher.m_rules = {matchCase, wholeWords, false, false};
    matcher.m_pattern = MakeSearchPattern(text, matchCase, wholeWords);
    return matcher;
}

std::string DescribeRegexError(const RegexError& error)
{
    return error.message + " at offset " + std::to_string(error.offset);
}

} // namespace search
