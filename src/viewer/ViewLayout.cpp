#include "viewer/ViewLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace viewer {

int VerticalPosition(LineIndex first, LineIndex lineCount)
{
    if (lineCount <= 0)
        return 0;
    return static_cast<int>(first * kScrollRange / lineCount);
}

LineIndex FirstLineAtThumb(int position, LineIndex lineCount)
{
    const LineIndex first = static_cast<LineIndex>(std::max(position, 0)) * lineCount / kScrollRange;
    return std::clamp<LineIndex>(first, 0, std::max<LineIndex>(lineCount - 1, 0));
}

LineIndex ScrolledFirstLine(LineIndex first, LineIndex n, LineIndex lineCount)
{
    if ((n < 0 && first == 0) || (n > 0 && first >= lineCount - 1))
        return first;
    return std::clamp<LineIndex>(first + n, 0, std::max<LineIndex>(lineCount - 1, 0));
}

int ScrolledOffset(int offset, int n, int charWidth)
{
    if (n >= 0)
        return offset + n * charWidth;
    if (offset <= 0)
        return offset;
    return offset - std::min(std::abs(n) * charWidth, offset);
}

int HorizontalPosition(int offset, int charWidth)
{
    if (charWidth <= 0)
        return 0;
    const double column = static_cast<double>(offset / charWidth);
    return static_cast<int>(column * kScrollRange / kPositionColumns);
}

int ColumnsToThumb(int position, int offset, int charWidth)
{
    if (charWidth <= 0)
        return 0;
    const int targetColumn = position * kThumbColumns / kScrollRange;
    return (targetColumn * charWidth - offset) / charWidth;
}

RowSpan RowsToPaint(int top, int bottom, int lineHeight)
{
    if (lineHeight <= 0)
        return {0, -1};
    return {top > 0 ? top / lineHeight : 0, bottom > 0 ? bottom / lineHeight : 0};
}

std::string GutterText(LineIndex line)
{
    char number[32];
    std::snprintf(number, sizeof number, "%6lli ", static_cast<long long>(line + 1));
    return std::string(number, kGutterDigits);
}

} // namespace viewer
