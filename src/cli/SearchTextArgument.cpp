#include "cli/SearchTextArgument.h"

#include "cli/FileLoad.h"

#include "cli/Command.h"
#include "search/Matching.h"
#include "search/SearchCrit.h"

#include <cstdio>
#include <string>

namespace cli {
namespace {

// The text that the program's syntax reads as the literal text: the first "\[" makes a whole
// text literal and stands for "[", so one goes where the first "[" stands (nothing before it
// can then form "\[").
std::string LiteralSyntax(std::string text)
{
    const std::size_t bracket = text.find('[');
    if (bracket != std::string::npos)
        text.insert(bracket, 1, '\\');
    return text;
}

// The list-all marker taken literally has no spelling in the program's syntax: a regular
// expression for its two characters, between spaces when whole words count, as the syntax's
// whole words are.
std::string LiteralMarkerRegex(bool wholeWords)
{
    return wholeWords ? "(?<!\\S)\\\\\\?(?!\\S)" : "\\\\\\?";
}

bool TakeText(const char* name, const ArgParser& args, SearchTextUse use, std::string& text,
              bool& regex)
{
    regex = args.Has("regex");
    if (args.Has("text") && regex) {
        UsageError(name, "takes either -t TEXT or -e PATTERN, not both");
        return false;
    }
    if (regex) {
        text = args.Values("regex").back();
    } else if (args.Has("text")) {
        text = args.Values("text").back();
    } else if (use.operands != nullptr && !use.operands->empty()) {
        text = use.operands->front();
        use.operands->erase(use.operands->begin());
    } else if (use.required) {
        UsageError(name, "needs a search text (-t TEXT, -e PATTERN or the first operand)");
        return false;
    }
    if (text.empty() && !use.mayBeEmpty) {
        UsageError(name, "the search text is empty");
        return false;
    }
    if (text.size() > static_cast<std::size_t>(search::kMaxCriteriaLength)) {
        UsageError(name, "the search text holds at most 511 bytes");
        return false;
    }
    return true;
}

} // namespace

std::optional<search::Matcher> ReadSearchText(const char* name, const ArgParser& args,
                                              SearchTextUse use)
{
    std::string text;
    search::MatchRules rules;
    if (!TakeText(name, args, use, text, rules.regex))
        return std::nullopt;
    rules.matchCase = args.Overrides("case-sensitive", "ignore-case");
    rules.wholeWords = args.Has("word-regexp");
    rules.multiline = args.Has("multiline");
    if (args.Has("fixed-strings")) {
        rules.regex = text == search::kListAllMarker;
        text = rules.regex ? LiteralMarkerRegex(rules.wholeWords) : LiteralSyntax(text);
        if (rules.regex)
            rules.wholeWords = false;
    }
    rules.multiline = rules.multiline && rules.regex;
    if (const char* error = ReadEncoding(args, rules.encoding)) {
        UsageError(name, error);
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
