#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// The UTF-16 units as bytes in the given order, without a mark.
inline std::string Utf16Units(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The bytes of a UTF-16 file holding the text, behind its byte-order mark.
inline std::string Utf16File(std::u16string_view text, bool bigEndian)
{
    return (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE"))
           + Utf16Units(text, bigEndian);
}

} // namespace testsupport
