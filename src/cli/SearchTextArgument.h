#pragma once

#include "cli/ArgParser.h"
#include "search/Matcher.h"

#include <optional>

namespace cli {

// -e, --regex PATTERN: a regular expression in place of -t TEXT (short -e where the command's
// own -e does not mean something else).
OptionSpec RegexOption(bool withShortName = true);

// How a command takes its search text.
struct SearchTextUse {
    bool required = true;    // without -t or --regex: a usage error, else an empty text
    bool mayBeEmpty = false; // an empty text is one (that every line holds)
};

// The search text of -t TEXT (the program's syntax) or --regex PATTERN as the rules read it
// (rules.regex is set from the options). On failure says why on standard error (a pattern that
// does not compile: PCRE2's message and offset) and returns nullopt: a usage error.
std::optional<search::Matcher> ReadSearchText(const char* name, const ArgParser& args,
                                              search::MatchRules rules, SearchTextUse use);

} // namespace cli
