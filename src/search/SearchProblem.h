#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace search {

// A file whose regular-expression match gave up (PCRE2's match, depth or heap limit, or its
// JIT stack): it may hold a match, so it is reported, never taken for one without.
inline constexpr int kMatchLimitError = -1;

// Something a search could not search: the path as the search met it and the system's reason
// (an errno value, or kMatchLimitError).
struct SearchProblem {
    std::string path;
    int error = 0;

    bool operator==(const SearchProblem&) const = default;
};

inline std::string DescribeSearchError(int error)
{
    if (error == kMatchLimitError)
        return "the regular expression reached its match limit in this file";
    return std::strerror(error);
}

// An entry that vanished between the listing and its opening was there to search no longer:
// nothing to report.
inline bool VanishedMeanwhile(int error)
{
    return error == ENOENT;
}

} // namespace search
