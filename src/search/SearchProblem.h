#pragma once

#include <string>

namespace search {

// Something a search could not search: the path as the search met it and the system's reason
// (an errno value).
struct SearchProblem {
    std::string path;
    int error = 0;

    bool operator==(const SearchProblem&) const = default;
};

} // namespace search
