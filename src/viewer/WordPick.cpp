#include "viewer/WordPick.h"

namespace viewer {

bool IsWordChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string WordAt(std::string_view text, std::size_t column)
{
    if (column >= text.size() || !IsWordChar(text[column]))
        return {};
    std::size_t begin = column;
    while (begin > 0 && IsWordChar(text[begin - 1]))
        --begin;
    std::size_t end = column + 1;
    while (end < text.size() && IsWordChar(text[end]))
        ++end;
    return std::string(text.substr(begin, end - begin));
}

std::size_t ColumnAt(std::int64_t x, std::size_t length,
                     const std::function<std::int64_t(std::size_t)>& widthOf)
{
    if (x <= 0 || length <= 1)
        return 0;
    // Widths grow with k, so halving finds the same k as trying 1, 2, ... in turn, with a
    // handful of measurements even on the longest lines.
    std::size_t low = 1;
    std::size_t high = length - 1;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (widthOf(middle) >= x)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace viewer
