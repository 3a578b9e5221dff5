#include "cli/SearchTextArgument.h"

#include "cli/Command.h"
#include "search/SearchCrit.h"

#include <cstdio>
#include <string>

namespace cli {

OptionSpec RegexOption(bool withShortName)
{
    return {withShortName ? 'e' : '\0', "regex", true};
}

std::optional<search::Matcher> ReadSearchText(const char* name, const ArgParser& args,
                                              search::MatchRules rules, SearchTextUse use)
{
    rules.regex = args.Has("regex");
    if (args.Has("text") && rules.regex) {
        UsageError(name, "takes either -t TEXT or --regex PATTERN, not both");
        return std::nullopt;
    }
    if (!rules.regex && !args.Has("text") && use.required) {
        UsageError(name, "needs a search text (-t TEXT) or a regular expression (--regex PATTERN)");
        return std::nullopt;
    }
    const std::string text = rules.regex          ? args.Values("regex").back()
                             : args.Has("text") ? args.Values("text").back()
                                                : std::string();
    if (text.empty() && !use.mayBeEmpty) {
        UsageError(name, "the search text is empty");
        return std::nullopt;
    }
    if (text.size() > static_cast<std::size_t>(search::kMaxCriteriaLength)) {
        UsageError(name, "the search text holds at most 511 bytes");
        return std::nullopt;
    }
    search::RegexError error;
    std::optional<search::Matcher> matcher = search::Matcher::Make(text, rules, error);
    if (!matcher)
        std::fprintf(stderr, "trawlix-cli %s: the regular expression does not compile: %s\n", name,
                     search::DescribeRegexError(error).c_str());
    return matcher;
}

} // namespace cli
