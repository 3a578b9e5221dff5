#pragma once

#include "text/TextBuf.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The view's arithmetic, kept out of the window so that it can be checked without one. Lines
// are 0-based indexes; pixel values are in the view's client coordinates.
namespace viewer {

using text::LineIndex;

// Both scroll bars keep the range 0 .. 100; the view sets positions only.
constexpr int kScrollRange = 100;
// The horizontal thumb maps its range onto columns 0 .. 256, while the position set after a
// horizontal scroll maps columns 0 .. 4096 onto the range.
constexpr int kThumbColumns = 256;
constexpr int kPositionColumns = 4096;
// Digits of the line-number gutter at least, in character widths.
constexpr int kGutterDigits = 6;

// The vertical position for a first line: first × 100 ÷ line count.
int VerticalPosition(LineIndex first, LineIndex lineCount);
// The first line the vertical thumb at a position shows: position × line count ÷ 100, at most
// the last line, so that position 100 shows the last line in the top row.
LineIndex FirstLineAtThumb(int position, LineIndex lineCount);
// The first line after scrolling n lines (negative: up) from first: unchanged when the view is
// already at the top going up or at the last line going down, else limited to the file.
LineIndex ScrolledFirstLine(LineIndex first, LineIndex n, LineIndex lineCount);

// The horizontal offset after scrolling n character widths (negative: left). It never goes
// below 0 and has no upper limit.
std::int64_t ScrolledOffset(std::int64_t offset, std::int64_t n, int charWidth);
// The horizontal position for an offset: (offset ÷ character width) × 100 ÷ 4096, truncated.
int HorizontalPosition(std::int64_t offset, int charWidth);
// The character widths to scroll so that the horizontal thumb's column comes first.
std::int64_t ColumnsToThumb(int position, std::int64_t offset, int charWidth);

// Lines longer than this many bytes are drawn from a window of their bytes at the horizontal
// offset (WideLineWindow): such a line is never decoded or measured whole, whatever its length.
constexpr std::size_t kWideLineBytes = 4096;

// The bytes of a wide line shown in a view `viewWidth` pixels wide at the offset: from the
// byte whose column (offset ÷ character width) the offset reaches, moved back to the start of
// a UTF-8 sequence, on for four bytes per character width of the view and two more (narrow
// glyphs), moved on to the end of a sequence; both within the line. The first byte of the
// window is drawn at its column × character width from the text origin, the others follow at
// their own widths.
struct ByteWindow {
    std::size_t begin;
    std::size_t end;
};
ByteWindow WideLineWindow(std::string_view line, std::int64_t offset, int charWidth,
                          int viewWidth);

// Pixel positions of the view's 64-bit arithmetic limited to what a paint can take: far enough
// outside any screen that clipping keeps what shows.
int ClampToScreen(std::int64_t x);

// The horizontal bar once the widest visible line holds more columns than the 4096 that the
// positions above cover: its range covers that line, each unit `columnsPerUnit` columns so that
// the range stays within 2^20 units, its page is the view's width, and position and thumb map
// columns the same way. The position is the left column ÷ columns per unit; at the maximum the
// line's end shows at the right edge.
struct WideBar {
    std::int64_t columnsPerUnit = 1;
    int maximum = 0;
    int pageStep = 1;
};
constexpr std::int64_t kMaxWideBarUnits = 1 << 20;
// None while the widest line has at most 4096 columns (the bar keeps 0 .. 100).
std::optional<WideBar> WideBarFor(std::int64_t widestColumns, int viewColumns);
int WidePosition(std::int64_t offset, int charWidth, const WideBar& bar);
// The character widths to scroll so that the thumb's column comes first.
std::int64_t WideColumnsToThumb(int position, std::int64_t offset, int charWidth,
                                const WideBar& bar);

// The rows a paint of the band top .. bottom (pixels) draws: from top ÷ h to bottom ÷ h, each
// 0 when its edge is not below the top.
struct RowSpan {
    int top;
    int bottom;
    bool Contains(int row) const { return row >= top && row <= bottom; }
};
RowSpan RowsToPaint(int top, int bottom, int lineHeight);

// The gutter's text for a line index: its number (index + 1), every digit of it.
std::string GutterText(LineIndex line);
// The digits the gutter makes room for: those of the file's largest line number, at least six.
int GutterDigits(LineIndex lineCount);

} // namespace viewer
