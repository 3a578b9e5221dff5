// The decoding of typed translation strings: "[nnn]" codes against a reference that reads the
// three characters with the C library's strtol, and the round trip of any bytes written as
// codes.
#include "text/TranslationTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Reads the three characters between the brackets as atoi does (strtol stops at the NUL that
// ends the copy) and keeps the low 8 bits.
char ReferenceCode(std::string_view digits)
{
    const std::string copy(digits);
    return static_cast<char>(static_cast<unsigned long>(std::strtol(copy.c_str(), nullptr, 10)) & 0xFF);
}

std::string ReferenceDecode(std::string_view typed)
{
    std::string bytes;
    std::size_t at = 0;
    while (at < typed.size()) {
        const std::string_view rest = typed.substr(at);
        if (rest.size() >= 5 && rest[0] == '[' && rest[4] == ']') {
            bytes += ReferenceCode(rest.substr(1, 3));
            at += 5;
        } else {
            bytes += rest[0];
            at += 1;
        }
    }
    return bytes;
}

std::string AsCodes(std::string_view bytes)
{
    std::string typed;
    char code[8];
    for (const char c : bytes) {
        std::snprintf(code, sizeof code, "[%03u]", static_cast<unsigned>(static_cast<unsigned char>(c)));
        typed += code;
    }
    return typed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    Check(text::DecodeControlCodes(typed) == ReferenceDecode(typed));
    Check(text::DecodeControlCodes(AsCodes(typed)) == typed);
    return 0;
}
