/*
 * Turns the found and skip counts into one line of English, such as "2 files; 1,200 skipped
 * hidden, 3 binary". The reasons come in the order of SkipReason, and those with a count of zero
 * are left out.
 */
#include "search/SkipSummary.h"

namespace search {

std::string GroupedNumber(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    // Works from the right, so a comma put in does not shift the places still to come: 1234567
    // gets one at 4, then at 1, giving 1,234,567. The loop ends at three digits or fewer, so no
    // comma leads.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

const char* SkipPhrase(SkipReason reason)
{
    switch (reason) {
    case SkipReason::Specs: return "fitting no specification";
    case SkipReason::Ignored: return "by ignore files";
    case SkipReason::Hidden: return "hidden";
    case SkipReason::SkipFolder: return "folders to skip";
    case SkipReason::TooDeep: return "folders too deep";
    case SkipReason::Link: return "links to folders";
    case SkipReason::Loop: return "link loops";
    case SkipReason::Repeat: return "links into the tree";
    case SkipReason::Special: return "special files";
    case SkipReason::TooSmall: return "too small";
    case SkipReason::TooLarge: return "too large";
    case SkipReason::TooOld: return "too old";
    case SkipReason::TooNew: return "too new";
    case SkipReason::Binary: return "binary";
    case SkipReason::PseudoFiles: return "on /proc, /sys or /dev";
    }
    return "";
}

std::string SkippedSummary(const SkipCounts& counts, bool deep)
{
    std::string text;
    for (std::size_t i = 0; i < kSkipReasons; ++i) {
        const auto reason = static_cast<SkipReason>(i);
        // A search that is not deep enters no folder, so its too-deep count would only tell how
        // many folders there were.
        if (reason == SkipReason::Specs || (reason == SkipReason::TooDeep && !deep)
            || counts[reason] == 0)
            continue;
        text.append(text.empty() ? "" : ", ").append(GroupedNumber(counts[reason]));
        // No space in the text yet means this is the first count, and it alone gets the word
        // skipped.
        text.append(text.find(' ') == std::string::npos ? " skipped " : " ").append(SkipPhrase(reason));
    }
    return text;
}

std::string SkipSummary(std::uint64_t found, const SkipCounts& counts, bool deep)
{
    std::string text = GroupedNumber(found) + (found == 1 ? " file" : " files");
    const std::string skipped = SkippedSummary(counts, deep);
    if (!skipped.empty())
        text.append("; ").append(skipped);
    return text;
}

} // namespace search
