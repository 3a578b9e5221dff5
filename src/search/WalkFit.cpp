#include "search/WalkFit.h"

#include <algorithm>

namespace search {
namespace {

// What a walking thread holds besides the folders it keeps open.
constexpr std::size_t kHeldBesides = 4;
// Below this depth a walk in pieces is not worth it: a piece is handed over only from the
// folders kept open, and the deeper ones cost two opens each.
constexpr std::size_t kFewestKeptOpenInPieces = 4;

std::size_t DepthWithin(std::size_t budget, std::size_t walkers)
{
    const std::size_t each = budget / walkers;
    return each > kHeldBesides ? each - kHeldBesides : 0;
}

} // namespace

WalkFit WalkFit::For(unsigned wanted, std::size_t free)
{
    const std::size_t budget = free > kLeftToTheProgram ? free - kLeftToTheProgram : 0;
    // The pool's threads and the search's own, each with two loans at least to hand over.
    for (unsigned threads = wanted; threads >= 2; --threads) {
        const std::size_t walkers = threads + 1;
        const std::size_t fewestLoans = 2 * threads;
        if (budget < fewestLoans)
            continue;
        const std::size_t depth =
            std::min(kDepthKeptOpenInPieces, DepthWithin(budget - fewestLoans, walkers));
        if (depth < kFewestKeptOpenInPieces)
            continue;
        const int loans = static_cast<int>(std::min<std::size_t>(
            DirectoryLoan::kMostLent, budget - walkers * (depth + kHeldBesides)));
        return {threads, depth, loans,
                threads < wanted || depth < kDepthKeptOpenInPieces ||
                    loans < DirectoryLoan::kMostLent};
    }
    const std::size_t depth = std::clamp<std::size_t>(DepthWithin(budget, 1), 1, kDepthKeptOpen);
    return {1, depth, 0, wanted > 1 || depth < kDepthKeptOpen};
}

} // namespace search
