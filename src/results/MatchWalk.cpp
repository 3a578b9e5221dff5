/*
 * Steps from match to match through the shown files without keeping a position: the caller passes
 * the last place and gets the next. Step picks the file and goes round at the ends, and WithinFile
 * looks for a match among that file's walked lines. When WithinFile finds none, Step enters the
 * neighbouring file at its near edge, marked by kBeforeFile or kAfterFile.
 */
#include "results/MatchWalk.h"

#include "results/FoundRows.h"
#include "session/SearchResults.h"

#include <algorithm>

namespace results {

MatchWalk::MatchWalk(const FoundRows& rows, const session::SearchResults& results)
    : m_rows(rows), m_results(results)
{
}

// Both arguments must be valid indexes. The minimum of one lets callers subtract one for the last
// match's index without wrapping.
std::uint32_t MatchWalk::MatchesIn(std::uint32_t file, std::uint32_t line) const
{
    const auto count = m_results.Files()[file].lines.lines[line].spanCount;
    return std::max<std::uint32_t>(static_cast<std::uint32_t>(count), 1);
}

std::optional<MatchWalk::Place> MatchWalk::Step(const std::optional<Place>& from, bool forward,
                                                std::optional<std::uint32_t>& unknown) const
{
    unknown.reset();
    const std::vector<std::uint32_t> files = m_rows.ShownFiles();
    if (files.empty())
        return std::nullopt;
    // A place whose file is no longer shown counts as no place, and the walk starts from the first
    // or last file.
    const auto shown = from ? std::find(files.begin(), files.end(), from->file) : files.end();
    std::size_t at = shown != files.end() ? static_cast<std::size_t>(shown - files.begin())
                                          : (forward ? 0 : files.size() - 1);
    Place place = shown != files.end() ? *from
                                       : Place{files[at], forward ? kBeforeFile : kAfterFile, 0};
    std::vector<std::uint32_t> lines;
    // One round more than there are files, so the starting file is entered again from its edge.
    // With one file holding a single match, the first round finds nothing beyond it and the second
    // returns that same match.
    for (std::size_t tried = 0; tried <= files.size(); ++tried) {
        if (!m_results.Files()[place.file].linesKnown) {
            unknown = place.file;
            return std::nullopt;
        }
        lines.clear();
        m_rows.AppendWalkedLines(place.file, lines);
        if (const std::optional<Place> found = WithinFile(place, forward, lines))
            return found;
        // Adding the size before subtracting keeps the unsigned index from wrapping: from 0 of 3
        // files, (0 + 3 - 1) % 3 is 2.
        at = forward ? (at + 1) % files.size() : (at + files.size() - 1) % files.size();
        place = {files[at], forward ? kBeforeFile : kAfterFile, 0};
    }
    return std::nullopt;
}

// The next or prior match of the same file, among its walked lines (in line order).
std::optional<MatchWalk::Place> MatchWalk::WithinFile(const Place& from, bool forward,
                                                      const std::vector<std::uint32_t>& lines) const
{
    if (lines.empty())
        return std::nullopt;
    if (from.line == kBeforeFile)
        return forward ? std::optional<Place>(Place{from.file, lines.front(), 0}) : std::nullopt;
    if (from.line == kAfterFile) {
        if (forward)
            return std::nullopt;
        return Place{from.file, lines.back(), MatchesIn(from.file, lines.back()) - 1};
    }
    const auto same = std::lower_bound(lines.begin(), lines.end(), from.line);
    const bool walked = same != lines.end() && *same == from.line;
    if (forward) {
        if (walked && from.match + 1 < MatchesIn(from.file, from.line))
            return Place{from.file, from.line, from.match + 1};
        const auto next = std::upper_bound(lines.begin(), lines.end(), from.line);
        if (next == lines.end())
            return std::nullopt;
        return Place{from.file, *next, 0};
    }
    if (walked && from.match > 0)
        return Place{from.file, from.line, from.match - 1};
    if (same == lines.begin())
        return std::nullopt;
    const std::uint32_t prior = *(same - 1);
    return Place{from.file, prior, MatchesIn(from.file, prior) - 1};
}

} // namespace results
