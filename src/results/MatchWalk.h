#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace session {
class SearchResults;
}

namespace results {

class FoundRows;

// The walk over the matches of every file the search pane shows, in the pane's order: each
// file's matching lines that the filter lets through, in line order, and each line's matches
// one after the other (a line without spans is one match). Round from the last to the first.
class MatchWalk {
public:
    // A match: its line's index among the file's lines and its own index in the line; or, with
    // line kBeforeFile, the place just before the file's first match.
    struct Place {
        std::uint32_t file = 0;
        std::uint32_t line = 0;
        std::uint32_t match = 0;
        bool operator==(const Place&) const = default;
    };
    static constexpr std::uint32_t kBeforeFile = UINT32_MAX;

    MatchWalk(const FoundRows& rows, const session::SearchResults& results);

    // The match after the place (forward) or before it; from none, the first (or the last).
    // None when no file shown has a match, or when the walk comes to a file shown whose lines
    // are not known yet: that file is then `unknown`.
    std::optional<Place> Step(const std::optional<Place>& from, bool forward,
                              std::optional<std::uint32_t>& unknown) const;
    // How many matches the line has (at least one).
    std::uint32_t MatchesIn(std::uint32_t file, std::uint32_t line) const;

private:
    static constexpr std::uint32_t kAfterFile = UINT32_MAX - 1;

    std::optional<Place> WithinFile(const Place& from, bool forward,
                                    const std::vector<std::uint32_t>& lines) const;

    const FoundRows& m_rows;
    const session::SearchResults& m_results;
};

} // namespace results
