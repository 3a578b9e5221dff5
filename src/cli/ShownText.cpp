/*
 * Makes names fit for a terminal and reports the paths a search could not read.
 */
#include "cli/ShownText.h"

#include <cstdio>

namespace cli {

std::string ShownText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would turn into question marks.
    for (const char c : text)
        shown.push_back(static_cast<unsigned char>(c) < 32 || c == 0x7f ? '?' : c);
    return shown;
}

void SaySearchProblems(const char* command, const std::vector<search::SearchProblem>& problems)
{
    for (const search::SearchProblem& problem : problems)
        std::fprintf(stderr, "trawlix-cli %s: %s: %s\n", command, ShownText(problem.path).c_str(),
                     search::DescribeSearchError(problem.error).c_str());
}

} // namespace cli
