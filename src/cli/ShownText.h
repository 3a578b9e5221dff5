#pragma once

#include "search/SearchProblem.h"

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A name or message as the terminal is given it: control bytes as '?', so that a name cannot
// break the line or move the cursor.
std::string ShownText(std::string_view text);

// "trawlix-cli COMMAND: PATH: REASON" on standard error for each path that could not be
// searched, with the system's reason.
void SaySearchProblems(const char* command, const std::vector<search::SearchProblem>& problems);

} // namespace cli
