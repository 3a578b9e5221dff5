#pragma once

#include "cli/ArgParser.h"
#include "search/Matcher.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

// How a command takes its search text.
struct SearchTextUse {
    bool required = true;    // without -t or -e: a usage error, else an empty text
    bool mayBeEmpty = false; // an empty text is one (that every line holds)
    // Without -t or -e, the first operand is the text, as in "grep PATTERN FILE"; taken from
    // these operands. Null: the command's operands are files only.
    std::vector<std::string>* operands = nullptr;
};

// The search text of -t TEXT (the program's syntax; with -F a plain literal) or -e PATTERN
// (a regular expression; with -F a plain literal too), under the case (-i, -s: the later one
// counts), whole-word and --multiline options. On failure says why on standard error (a
// pattern that does not compile: PCRE2's message and offset) and returns nullopt: a usage
// error.
std::optional<search::Matcher> ReadSearchText(const char* name, const ArgParser& args,
                                              SearchTextUse use);

} // namespace cli
