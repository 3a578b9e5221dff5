#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// How a double-click in the view picks a word: the byte column under the pointer, then the
// word around it.
namespace viewer {

// Letters, digits and the underscore.
bool IsWordChar(char c);

// The word of word characters around the byte at the column; empty when that byte is no word
// character or the column lies past the text.
std::string WordAt(std::string_view text, std::size_t column);

// The byte column at distance x (pixels) from the start of a text of `length` bytes: 0 when
// x <= 0 or the text is at most one byte long, else the smallest k in 1 .. length - 1 whose
// first k bytes are at least x wide, or length - 1 when none is. `widthOf(k)` gives the
// width of the first k bytes and grows with k.
std::size_t ColumnAt(std::int64_t x, std::size_t length,
                     const std::function<std::int64_t(std::size_t)>& widthOf);

} // namespace viewer
