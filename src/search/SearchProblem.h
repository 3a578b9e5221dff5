#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace search {

// A file whose regular-expression match gave up (PCRE2's match, depth or heap limit, or its
// JIT stack): it may hold a match, so it is reported, never taken for one without.
inline constexpr int kMatchLimitError = -1;
// What looking inside an archive or a document met (negative, so never an errno value): a
// member or file that does not read as its format says, one protected by a password, an
// archive stopped because it expanded past the limits set for it (a decompression bomb), a
// nested archive deeper than the depth looked into, and a member too large to hold in memory
// for a library that needs it whole.
inline constexpr int kDamagedError = -2;
inline constexpr int kProtectedError = -3;
inline constexpr int kExpansionLimitError = -4;
inline constexpr int kNestingLimitError = -5;
inline constexpr int kMemberTooLargeError = -6;

// Something a search could not search: the path as the search met it and the system's reason
// (an errno value, or kMatchLimitError).
struct SearchProblem {
    std::string path;
    int error = 0;

    bool operator==(const SearchProblem&) const = default;
};

inline std::string DescribeSearchError(int error)
{
    switch (error) {
    case kMatchLimitError:
        return "the regular expression reached its match limit in this file";
    case kDamagedError:
        return "damaged or not in the format its name says";
    case kProtectedError:
        return "protected by a password";
    case kExpansionLimitError:
        return "stopped: it expands past the size or ratio allowed (a decompression bomb?)";
    case kNestingLimitError:
        return "nested deeper than archives are looked into";
    case kMemberTooLargeError:
        return "too large to read inside its archive";
    default:
        break;
    }
    return std::strerror(error);
}

// An entry that vanished between the listing and its opening was there to search no longer:
// nothing to report.
inline bool VanishedMeanwhile(int error)
{
    return error == ENOENT;
}

} // namespace search
