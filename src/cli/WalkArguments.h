#pragma once

#include "cli/ArgParser.h"
#include "search/Matcher.h"
#include "search/SearchCrit.h"

#include <string>
#include <vector>

namespace cli {

// What a command that walks folders (search, replace) takes from its options: the criteria
// (the matcher's text and rules, -f, -g and --type, -p, -r, --skip, the filters), the operands
// searched as whole paths (the current directory when neither they nor -p name one), and -j.
struct WalkArguments {
    search::CSearchCrit criteria;
    std::vector<std::string> wholePaths;
    unsigned threads = 0;
    // The names of -g '!GLOB': folders of these names are not entered (as --skip), files of
    // these names are left out of what is found (the caller drops them).
    std::vector<std::string> excludedNames;
};

// The usage error's text, or empty.
std::string ReadWalkArguments(const ArgParser& args, const search::Matcher& matcher,
                              std::vector<std::string> operands, WalkArguments& walk);

} // namespace cli
