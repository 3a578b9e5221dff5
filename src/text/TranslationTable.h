#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text {

// One row of a string translation: the old string and its new string, first as the user typed
// them (control characters as [nnn]), then, once DecodeTranslationTable has run, their bytes.
// An old string is never empty; a new string may be (the old one is then deleted).
struct TranslationEntry {
    std::string old;
    std::string replacement;
};

// The rows in the order they were added, which is the order in which they are tried.
using TranslationTable = std::vector<TranslationEntry>;

// The longest typed string a row takes.
inline constexpr std::size_t kMaxTranslationText = 999;

// The bytes of a typed string: an opening bracket with a closing bracket four places further
// on stands, with the three characters between, for one byte of that decimal value (read as
// atoi reads: leading white space and a sign allowed, stopping at the first non-digit, no digits
// giving 0; the low 8 bits kept). Every other character stands for itself. So "[013][010]" is
// CR LF, "[ 65]" is "A", "[abc]" a NUL byte, "[300]" byte 44, while "[9]" stays as it is.
std::string DecodeControlCodes(std::string_view typed);

// Replaces every row's typed strings by their bytes.
void DecodeTranslationTable(TranslationTable& table);

} // namespace text
