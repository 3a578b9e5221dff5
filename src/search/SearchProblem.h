#pragma once

#include <cerrno>
#include <string>

namespace search {

// Something a search could not search: the path as the search met it and the system's reason
// (an errno value).
struct SearchProblem {
    std::string path;
    int error = 0;

    bool operator==(const SearchProblem&) const = default;
};

// An entry that vanished between the listing and its opening was there to search no longer:
// nothing to report.
inline bool VanishedMeanwhile(int error)
{
    return error == ENOENT;
}

} // namespace search
