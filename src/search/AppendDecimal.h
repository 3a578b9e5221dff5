#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace search {

// Appends the number in decimal digits, without allocating for them.
inline void AppendDecimal(std::string& out, std::uint64_t number)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

} // namespace search
