// UTF-16 text decoded into the code page: in UTF-8 against a plain reference (units paired into
// code points, a lone surrogate kept as its own value, an odd last byte U+FFFD, each code point
// written as UTF-8), and encoded back to the very units; in Windows-1252 the counted length.
#include "FuzzInput.h"

#include "platform/CodePage.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Surrogate values from 0xD800 to 0xDFFF take the three-byte branch like their neighbours, which
// keeps a lone one distinct from U+FFFD. For 0x20AC the shifts give the bytes 0xE2, 0x82, 0xAC.
void AppendUtf8(std::uint32_t point, std::string& out)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::string ReferenceUtf8(std::string_view units, bool bigEndian)
{
    const auto unit = [&](std::size_t at) -> std::uint32_t {
        const auto first = static_cast<unsigned char>(units[at]);
        const auto second = static_cast<unsigned char>(units[at + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    std::size_t at = 0;
    for (; at + 1 < units.size(); at += 2) {
        const std::uint32_t high = unit(at);
        // The whole second unit must lie inside the text before unit(at + 2) reads it; a high
        // surrogate followed by a single byte is therefore a lone one.
        if (high >= 0xD800 && high < 0xDC00 && at + 3 < units.size()) {
            const std::uint32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of two
                // passes the low unit, on top of the loop's own step.
                AppendUtf8(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00), out);
                at += 2;
                continue;
            }
        }
        // Only one unit is used up here: in D800 D83D DE00 the first is written alone and the next
        // two still pair.
        AppendUtf8(high, out);
    }
    if (at < units.size())
        AppendUtf8(0xFFFD, out);
    return out;
}

std::string Decoded(std::string_view units, bool bigEndian)
{
    std::string text(platform::DecodedLengthBound(units.size()), '\0');
    const std::size_t length = platform::DecodeUtf16(units.data(), units.size(), bigEndian, text.data());
    // Checked before the resize, which would otherwise pad the text with zeros up to a length
    // beyond the bound.
    Check(length <= text.size());
    Check(length == platform::DecodedUtf16Length(units.data(), units.size(), bigEndian));
    text.resize(length);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t flags = input.Byte();
    const bool bigEndian = (flags & 1) != 0;
    const std::string_view units = input.Rest();
    if ((flags & 2) != 0) {
        platform::SelectCodePage(platform::CodePage::Windows1252);
        Decoded(units, bigEndian);
        return 0;
    }
    // Selected anew for each input, since an earlier one may have left Windows-1252 in force.
    platform::SelectCodePage(platform::CodePage::Utf8);
    const std::string text = Decoded(units, bigEndian);
    Check(text == ReferenceUtf8(units, bigEndian));
    // An odd last byte has become U+FFFD, which encodes to two bytes, so only an even size can
    // come back unchanged.
    if (units.size() % 2 == 0) {
        std::string back;
        platform::EncodeUtf16(text, bigEndian, back);
        Check(back == units);
    }
    return 0;
}
