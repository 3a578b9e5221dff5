#pragma once

#include "search/FilterCrit.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace search {

// The values of the filters as the user writes them, in the options of trawlix-cli and in the
// window's fields, and back.

// A size: a whole number of bytes, or with k, M or G after it (1024, 1024², 1024³; case
// ignored, a trailing "B" or "iB" taken): "512", "10k", "1.5M" is not taken. False for
// anything else, and for 0.
bool ParseSize(std::string_view text, std::uint64_t& bytes);
// The shortest such text: "1M" for 1,048,576, "1000" for 1,000.
std::string FormatSize(std::uint64_t bytes);

// A length of time: a whole number and s, m, h, d or w (seconds to weeks): "7d", "2h". False
// for anything else, and for 0.
bool ParseAge(std::string_view text, std::int64_t& seconds);
std::string FormatAge(std::int64_t seconds);

// A moment in local time: "2026-12-01", "2026-12-01 14:30" or "2026-12-01T14:30:05"; as
// seconds since 1970. False for anything else.
bool ParseDate(std::string_view text, std::int64_t& seconds);
// "2026-12-01", with the time of day when it is not midnight.
std::string FormatDate(std::int64_t seconds);

// What the filters leave out beyond the default, in a few words for a caption ("ignore files,
// hidden, links, at most 3 deep, larger than 1M, changed within 7d, no binary"); empty for
// the default.
std::string FilterSummary(const FilterCrit& filters);

} // namespace search
