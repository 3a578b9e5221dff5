#pragma once

#include <cstddef>
#include <string_view>

namespace platform {
class Charset;
}

namespace search {

// The first occurrence of needle in haystack at or after from, or npos; an empty needle occurs
// at from itself (while from <= haystack.size()). Same answers as std::string_view::find, but
// several times faster on long haystacks: a vector filter on the needle's first and last byte
// picks the few places worth a full compare.
std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// The first place where haystack, folded to upper case with the active code page, holds
// foldedNeedle (already folded), or npos: the answer of folding the haystack and then calling
// FindText, without writing the haystack. The same vector filter takes both cases of the
// needle's first and last byte.
std::size_t FindFoldedText(std::string_view haystack, std::string_view foldedNeedle);
// The same with the case of a single-byte legacy encoding's letters.
std::size_t FindFoldedText(std::string_view haystack, std::string_view foldedNeedle,
                           const platform::Charset& charset);

} // namespace search
