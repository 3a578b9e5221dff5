/*
 * Turns the choices made in a replace's plan, per match and per file, into the ordinals to pass
 * over and the number left to replace.
 */
#include "text/ReplacePlan.h"

namespace text {

std::vector<std::uint64_t> FilePlan::SkippedMatches() const
{
    std::vector<std::uint64_t> skipped;
    for (std::uint64_t ordinal = 0; ordinal < changes.size(); ++ordinal) {
        if (!chosen || !changes[ordinal].chosen)
            skipped.push_back(ordinal);
    }
    // Matches beyond the kept changes (none kept) follow the file's own choice.
    if (!chosen)
        for (std::uint64_t ordinal = changes.size(); ordinal < matches; ++ordinal)
            skipped.push_back(ordinal);
    return skipped;
}

std::uint64_t FilePlan::ChosenMatches() const
{
    if (!chosen)
        return 0;
    // Starting from all matches counts those without a kept change as chosen: 5 matches with 3
    // kept, one unchosen, give 4.
    std::uint64_t count = matches;
    for (const ReplaceChange& change : changes)
        count -= change.chosen ? 0 : 1;
    return count;
}

} // namespace text
