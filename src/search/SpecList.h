#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

// The items of a list between any of the separators, exactly as they stand: nothing trimmed,
// empty items dropped.
std::vector<std::string> SplitList(std::string_view list, std::string_view separators);

// The wildcard a file specification stands for: one that begins with a period reads as if "*"
// stood before it (".c" is "*.c").
std::string SpecPattern(std::string_view spec);

} // namespace search
