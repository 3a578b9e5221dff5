#pragma once

#include "search/SkipCounts.h"

#include <cstdint>
#include <string>

namespace search {

// A number with a comma between each three digits: "14,022".
std::string GroupedNumber(std::uint64_t number);

// What a search found and what its filters left out, as its end text says it: "2,310 files;
// 14,022 skipped by ignore files, 310 hidden, 2 too large" (found: the files listed). The
// reasons without any entry are left out, and the files whose names fit no specification,
// which every search has, and (deep false) the folders a search that is not deep never enters.
std::string SkipSummary(std::uint64_t found, const SkipCounts& counts, bool deep);

// The same without the files: "14,022 skipped by ignore files, 310 hidden"; empty when the
// filters left nothing out.
std::string SkippedSummary(const SkipCounts& counts, bool deep);

// The phrase of one reason after its number, as the summary puts it ("hidden", "too large").
const char* SkipPhrase(SkipReason reason);

} // namespace search
