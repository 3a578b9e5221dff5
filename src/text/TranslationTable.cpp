/*
 * Decodes typed [nnn] codes in one pass from left to right: DecodeTranslationTable runs both
 * strings of each row through DecodeControlCodes, which leaves a code's value to CodeValue. A
 * table must be decoded only once, since decoded bytes can form a new code: "[091]013]" becomes
 * "[013]", which a second run would turn into CR.
 */
#include "text/TranslationTable.h"

namespace text {
namespace {

constexpr std::size_t kCodeLength = 5; // "[nnn]"

bool IsWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The three characters of a code read as atoi reads them.
unsigned char CodeValue(std::string_view digits)
{
    std::size_t at = 0;
    while (at < digits.size() && IsWhiteSpace(digits[at]))
        ++at;
    bool negative = false;
    if (at < digits.size() && (digits[at] == '+' || digits[at] == '-'))
        negative = digits[at++] == '-';
    int value = 0;
    for (; at < digits.size() && digits[at] >= '0' && digits[at] <= '9'; ++at)
        value = value * 10 + (digits[at] - '0');
    // The cast keeps the low 8 bits, so "300" gives 300 - 256 = 44 and "-1" gives 255.
    return static_cast<unsigned char>(negative ? -value : value);
}

} // namespace

std::string DecodeControlCodes(std::string_view typed)
{
    std::string bytes;
    bytes.reserve(typed.size());
    for (std::size_t at = 0; at < typed.size();) {
        if (typed[at] == '[' && at + kCodeLength - 1 < typed.size()
            && typed[at + kCodeLength - 1] == ']') {
            bytes.push_back(static_cast<char>(CodeValue(typed.substr(at + 1, 3))));
            at += kCodeLength;
        } else {
            // Only one character is passed over, so a code may start right behind a stray bracket:
            // "[[065]" gives "[A".
            bytes.push_back(typed[at++]);
        }
    }
    return bytes;
}

void DecodeTranslationTable(TranslationTable& table)
{
    for (TranslationEntry& entry : table) {
        entry.old = DecodeControlCodes(entry.old);
        entry.replacement = DecodeControlCodes(entry.replacement);
    }
}

} // namespace text
