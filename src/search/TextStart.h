#pragma once

#include <cstddef>
#include <string_view>

namespace search {

// How much of a file's start decides whether it is text.
inline constexpr std::size_t kTextStartLength = 999;

// Whether a file whose first bytes these are is text: none of its first kTextStartLength bytes
// is a control byte other than tab, line feed, carriage return, 26 (end of file) and 28 (file
// separator). So a form feed or a NUL near the start makes a file binary.
bool StartsAsText(std::string_view start);

} // namespace search
