#pragma once

#include "cli/InputFiles.h"
#include "search/SearchProblem.h"

#include <string>
#include <vector>

namespace cli {

// The operands of search, in order, as the searches that take them: folders are walked, a run
// of files is tested whatever their names and the specifications (as rg FILE does), "-" and
// streams through their spools. An operand that names nothing is a problem, said in order.
struct SearchRun {
    bool files = false;              // the items are files to test, not folders to walk
    bool pathList = false;           // the run walks the --paths list first
    std::vector<std::string> items;
};

struct SearchOperands {
    std::vector<SearchRun> runs;
    std::vector<search::SearchProblem> problems; // operands that name nothing readable
    std::vector<std::string> unreadable;         // streams that could not be read, with why
};

// pathList: --paths gave folders, walked before the operands. Without operands and without
// --paths: standard input when it is piped, else the current folder.
SearchOperands ReadSearchOperands(const std::vector<std::string>& operands, bool pathList,
                                  InputFiles& inputs);

} // namespace cli
