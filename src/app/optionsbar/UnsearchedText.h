#pragma once

#include "search/SearchProblem.h"

#include <QString>

#include <string>
#include <vector>

namespace app {

// What a search could not search, for the status bar after it: the listed folders that were
// missing are named there already, so only the rest counts. note is "1 could not be searched"
// or "N could not be searched" (empty when nothing is left); list holds one "PATH: REASON" a
// line, the first kListed of them and how many more, for the status bar's tooltip.
struct UnsearchedText {
    static constexpr std::size_t kListed = 20;

    QString note;
    QString list;
};

UnsearchedText DescribeUnsearched(const std::vector<search::SearchProblem>& problems,
                                  const std::vector<std::string>& missing);

} // namespace app
