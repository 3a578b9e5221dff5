/*
 * Converts between lines, columns and pixels for scrolling and painting, using nothing but its
 * arguments. Position functions turn a first line or pixel offset into a scroll bar position, and
 * the thumb functions go the other way. Integer division truncates, so a round trip may land on an
 * earlier line or column. WideBarFor supplies the scale that WidePosition and WideColumnsToThumb
 * must share.
 */
#include "viewer/ViewLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace viewer {
namespace {

// The most bytes of one UTF-8 sequence.
constexpr std::size_t kLongestSequence = 4;
// Bytes of a wide line's window per character width of the view.
constexpr std::size_t kWindowBytesPerColumn = 4;
constexpr std::int64_t kScreenLimit = 1 << 24;

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

} // namespace

int VerticalPosition(LineIndex first, LineIndex lineCount)
{
    if (lineCount <= 0)
        return 0;
    return static_cast<int>(first * kScrollRange / lineCount);
}

LineIndex FirstLineAtThumb(int position, LineIndex lineCount)
{
    const LineIndex first = static_cast<LineIndex>(std::max(position, 0)) * lineCount / kScrollRange;
    // Position 100 of 200 lines computes 200 and is limited to 199. An empty file gives 0, as the
    // upper limit is kept from falling below the lower.
    return std::clamp<LineIndex>(first, 0, std::max<LineIndex>(lineCount - 1, 0));
}

LineIndex ScrolledFirstLine(LineIndex first, LineIndex n, LineIndex lineCount)
{
    if ((n < 0 && first == 0) || (n > 0 && first >= lineCount - 1))
        return first;
    return std::clamp<LineIndex>(first + n, 0, std::max<LineIndex>(lineCount - 1, 0));
}

std::int64_t ScrolledOffset(std::int64_t offset, std::int64_t n, int charWidth)
{
    if (n >= 0)
        return offset + n * charWidth;
    if (offset <= 0)
        return offset;
    // Offset 20, three widths of 8 to the left: min(24, 20) is taken off, leaving 0.
    return offset - std::min(-n * charWidth, offset);
}

int HorizontalPosition(std::int64_t offset, int charWidth)
{
    if (charWidth <= 0)
        return 0;
    const double column = static_cast<double>(offset / charWidth);
    return static_cast<int>(column * kScrollRange / kPositionColumns);
}

std::int64_t ColumnsToThumb(int position, std::int64_t offset, int charWidth)
{
    if (charWidth <= 0)
        return 0;
    const std::int64_t targetColumn = position * kThumbColumns / kScrollRange;
    // Position 50 means column 128; at offset 80 and width 8 that is (1024 - 80) / 8 = 118 widths
    // to the right.
    return (targetColumn * charWidth - offset) / charWidth;
}

ByteWindow WideLineWindow(std::string_view line, std::int64_t offset, int charWidth,
                          int viewWidth)
{
    const std::int64_t width = std::max(charWidth, 1);
    const auto column = static_cast<std::uint64_t>(std::max<std::int64_t>(offset, 0) / width);
    std::size_t begin = static_cast<std::size_t>(std::min<std::uint64_t>(column, line.size()));
    // Steps back three bytes at most, so a run of stray continuation bytes cannot pull the start
    // far away. An offset past the line leaves begin at its size, which gives an empty window.
    for (std::size_t back = 1; back < kLongestSequence && begin > 0 && begin < line.size() &&
                               IsContinuationByte(line[begin]);
         ++back)
        --begin;
    const auto viewColumns = static_cast<std::size_t>(std::max<std::int64_t>(viewWidth, 0) / width);
    // Offset 8000, width 8 and a view of 800 pixels on a 10000-byte line: begin 1000, end 1000 +
    // 102 * 4 = 1408.
    std::size_t end = begin + std::min(line.size() - begin, (viewColumns + 2) * kWindowBytesPerColumn);
    for (std::size_t on = 1;
         on < kLongestSequence && end < line.size() && IsContinuationByte(line[end]); ++on)
        ++end;
    return {begin, end};
}

int ClampToScreen(std::int64_t x)
{
    return static_cast<int>(std::clamp(x, -kScreenLimit, kScreenLimit));
}

std::optional<WideBar> WideBarFor(std::int64_t widestColumns, int viewColumns)
{
    if (widestColumns <= kPositionColumns)
        return std::nullopt;
    WideBar bar;
    // Rounded up to keep the range within its limit: 5,000,000 columns need 5 per unit, and a view
    // of 100 columns then gets maximum 999980 and page step 20.
    bar.columnsPerUnit = (widestColumns + kMaxWideBarUnits - 1) / kMaxWideBarUnits;
    const std::int64_t view = std::max(viewColumns, 1);
    const std::int64_t last = std::max<std::int64_t>(widestColumns - view, 0);
    bar.maximum = static_cast<int>((last + bar.columnsPerUnit - 1) / bar.columnsPerUnit);
    bar.pageStep = static_cast<int>(std::max<std::int64_t>(view / bar.columnsPerUnit, 1));
    return bar;
}

int WidePosition(std::int64_t offset, int charWidth, const WideBar& bar)
{
    const std::int64_t column = std::max<std::int64_t>(offset, 0) / std::max(charWidth, 1);
    return static_cast<int>(std::min<std::int64_t>(column / bar.columnsPerUnit, bar.maximum));
}

std::int64_t WideColumnsToThumb(int position, std::int64_t offset, int charWidth,
                                const WideBar& bar)
{
    const std::int64_t width = std::max(charWidth, 1);
    // With 5 columns per unit, position 1000 is column 5000; from offset 80 at width 8 that is
    // 4990 widths.
    return std::max(position, 0) * bar.columnsPerUnit - offset / width;
}

RowSpan RowsToPaint(int top, int bottom, int lineHeight)
{
    // A span ending at -1 contains no row, so nothing is painted and the division is avoided.
    if (lineHeight <= 0)
        return {0, -1};
    return {top > 0 ? top / lineHeight : 0, bottom > 0 ? bottom / lineHeight : 0};
}

std::string GutterText(LineIndex line)
{
    return std::to_string(line + 1);
}

int GutterDigits(LineIndex lineCount)
{
    // The index lineCount - 1 yields the number lineCount: 1234567 lines need 7 digits, 200 lines
    // get the minimum of 6.
    return std::max(kGutterDigits, static_cast<int>(GutterText(lineCount - 1).size()));
}

} // namespace viewer
