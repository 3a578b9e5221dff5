#pragma once

#include "text/TextBuf.h"

#include <string>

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
// Digits of the line-number gutter, in character widths.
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
int ScrolledOffset(int offset, int n, int charWidth);
// The horizontal position for an offset: (offset ÷ character width) × 100 ÷ 4096, truncated.
int HorizontalPosition(int offset, int charWidth);
// The character widths to scroll so that the horizontal thumb's column comes first.
int ColumnsToThumb(int position, int offset, int charWidth);

// The rows a paint of the band top .. bottom (pixels) draws: from top ÷ h to bottom ÷ h, each
// 0 when its edge is not below the top.
struct RowSpan {
    int top;
    int bottom;
    bool Contains(int row) const { return row >= top && row <= bottom; }
};
RowSpan RowsToPaint(int top, int bottom, int lineHeight);

// The gutter's text for a line index: its number (index + 1) right-aligned in six places;
// longer numbers are cut to their first six digits.
std::string GutterText(LineIndex line);

} // namespace viewer
