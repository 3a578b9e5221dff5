/*
 * Checks the arithmetic behind a file view's scrolling and painting, with plain numbers and no
 * window. Lines are counted from 0, and horizontal offsets are pixels, here mostly with columns 7
 * pixels wide. The tests go from line and thumb positions through painted rows and gutter numbers
 * to very long lines, where a byte window and a scaled scroll bar take over. Many expected values
 * sit at a limit or just beside a rounding step, so a change in clamping or rounding shows up
 * here.
 */
#include "viewer/ViewLayout.h"

#include <gtest/gtest.h>

namespace {

using viewer::LineIndex;

TEST(ViewLayout, ScrolledFirstLine)
{
    struct Case {
        const char* name;
        LineIndex first, n, count, expected;
    } cases[] = {
        {"down one", 0, 1, 10, 1},
        {"two down from the second-to-last line moves one", 8, 2, 10, 9},
        {"down from the last line stays", 9, 5, 10, 9},
        {"up from the top stays", 0, -3, 10, 0},
        {"up past the top stops at 0", 2, -5, 10, 0},
        {"a page past the end stops at the last line", 3, 40, 10, 9},
        {"one line only", 0, 1, 1, 0},
        {"end key from the middle", 5, 10 - 5, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewer::ScrolledFirstLine(c.first, c.n, c.count), c.expected);
    }
}

// The line is position * count / 100, rounded down and held at the last line: 99 of 10 lines gives
// 9, and 100 would give 10 but also stays at 9.
TEST(ViewLayout, VerticalThumb)
{
    struct Case {
        int position;
        LineIndex count, first;
    } cases[] = {
        {0, 10, 0}, {50, 10, 5}, {99, 10, 9}, {100, 10, 9}, {100, 1, 0},
        {100, 2'000'000, 1'999'999}, {1, 2'000'000, 20'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.count);
        EXPECT_EQ(viewer::FirstLineAtThumb(c.position, c.count), c.first);
    }
    // The way back is first * 100 / count, rounded down, so even the last of 2,000,000 lines gives
    // 99 and not 100.
    EXPECT_EQ(viewer::VerticalPosition(9, 10), 90);
    EXPECT_EQ(viewer::VerticalPosition(1'999'999, 2'000'000), 99);
    EXPECT_EQ(viewer::VerticalPosition(0, 1), 0);
}

TEST(ViewLayout, HorizontalScroll)
{
    // The step is in columns and the offset in pixels: 30 - 2 * 7 is 16, while 10 - 14 would be
    // negative and stops at 0.
    EXPECT_EQ(viewer::ScrolledOffset(0, -2, 7), 0);
    EXPECT_EQ(viewer::ScrolledOffset(10, -2, 7), 0) << "never below 0";
    EXPECT_EQ(viewer::ScrolledOffset(30, -2, 7), 16);
    EXPECT_EQ(viewer::ScrolledOffset(0, 30, 7), 210);
    EXPECT_EQ(viewer::ScrolledOffset(1'000'000, 30, 7), 1'000'210) << "no upper limit";

    // The position maps columns 0 .. 4096 onto 0 .. 100, the thumb 0 .. 100 onto 0 .. 256.
    EXPECT_EQ(viewer::HorizontalPosition(0, 7), 0);
    EXPECT_EQ(viewer::HorizontalPosition(2048 * 7, 7), 50);
    // Column 40 is still under one hundredth of 4096, so the position rounds down to 0; column 41
    // would be the first to give 1.
    EXPECT_EQ(viewer::HorizontalPosition(40 * 7 + 6, 7), 0);
    // The result is a signed distance from the present column: thumb 50 means column 128, and
    // thumb 0 seen from column 10 means ten columns back.
    EXPECT_EQ(viewer::ColumnsToThumb(50, 0, 7), 128);
    EXPECT_EQ(viewer::ColumnsToThumb(0, 70, 7), -10);
    EXPECT_EQ(viewer::ColumnsToThumb(100, 256 * 7, 7), 0);
}

TEST(ViewLayout, RowsToPaint)
{
    EXPECT_EQ(viewer::RowsToPaint(0, 0, 16).top, 0);
    // Pixel 100 falls in row 6, which starts at 96, so a row that is partly covered is painted
    // too.
    EXPECT_EQ(viewer::RowsToPaint(0, 100, 16).bottom, 6);
    EXPECT_EQ(viewer::RowsToPaint(32, 48, 16).top, 2);
    EXPECT_EQ(viewer::RowsToPaint(-5, -1, 16).bottom, 0);
}

// Every digit of a number shows, and the gutter makes room for the file's largest.
TEST(ViewLayout, GutterText)
{
    // The argument is an index from 0 and the text a number from 1, hence a seventh digit already
    // at index 999,999.
    EXPECT_EQ(viewer::GutterText(0), "1");
    EXPECT_EQ(viewer::GutterText(999'999), "1000000");
    EXPECT_EQ(viewer::GutterText(24'999'999), "25000000");
    // This takes the line count, not an index; six digits is the least width, and the gutter
    // widens at 1,000,000 lines.
    EXPECT_EQ(viewer::GutterDigits(1), 6);
    EXPECT_EQ(viewer::GutterDigits(999'999), 6);
    EXPECT_EQ(viewer::GutterDigits(1'000'000), 7);
    EXPECT_EQ(viewer::GutterDigits(25'000'000), 8);
}

} // namespace

TEST(ViewLayout, WideLineWindowCoversTheViewFromTheOffsetsColumn)
{
    const std::string ascii(10'000, 'a');
    std::string euros(5'000, 'a');
    for (int i = 0; i < 2'000; ++i)
        euros += "\xe2\x82\xac"; // three bytes each
    const struct {
        const char* name;
        // A reference, so the long lines are not copied; both strings are declared before the
        // table and outlive it.
        const std::string& line;
        std::int64_t offset;
        int viewWidth;
        std::size_t begin;
        std::size_t end;
    } cases[] = {
        {"at_the_start", ascii, 0, 700, 0, 408},
        {"mid_line_inside_a_column", ascii, 5'000 * 7 + 3, 700, 5'000, 5'408},
        {"near_the_end", ascii, 9'900 * 7, 700, 9'900, 10'000},
        {"past_the_end", ascii, 20'000 * 7, 700, 10'000, 10'000},
        {"back_to_a_sequence_start", euros, 5'002 * 7, 700, 5'000, 5'408},
        {"on_to_a_sequence_end", euros, 5'002 * 7, 707, 5'000, 5'414},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const viewer::ByteWindow window = viewer::WideLineWindow(c.line, c.offset, 7, c.viewWidth);
        EXPECT_EQ(window.begin, c.begin);
        EXPECT_EQ(window.end, c.end);
    }
}

TEST(ViewLayout, WideBarCoversTheLineWithinAnIntsRange)
{
    EXPECT_FALSE(viewer::WideBarFor(4096, 100).has_value()) << "the positions cover 4096 columns";
    // One column past 4096 is enough for a bar of its own; its maximum is 4097 - 100, which leaves
    // the last screenful in view.
    const auto wide = viewer::WideBarFor(4097, 100);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->columnsPerUnit, 1);
    EXPECT_EQ(wide->maximum, 3997);
    EXPECT_EQ(wide->pageStep, 100);

    const auto minified = viewer::WideBarFor(50'000'000, 120);
    ASSERT_TRUE(minified.has_value());
    EXPECT_EQ(minified->columnsPerUnit, 48);
    // (50,000,000 - 120) / 48 is rounded up; rounded down, the bar would stop 8 columns short of
    // the line's end. The page step, 120 / 48, rounds down to 2.
    EXPECT_EQ(minified->maximum, 1'041'665);
    EXPECT_EQ(minified->pageStep, 2);
    EXPECT_EQ(viewer::WidePosition(1'000'000 * 7, 7, *minified), 20'833);
    EXPECT_EQ(viewer::WidePosition(60'000'000LL * 7, 7, *minified), 1'041'665) << "held at the end";
    // The thumb's unit is turned back into columns, less the 10 already scrolled.
    EXPECT_EQ(viewer::WideColumnsToThumb(20'833, 7 * 10, 7, *minified), 20'833 * 48 - 10);

    // Five billion columns do not fit in 32 bits, yet the bar's maximum must, so more columns
    // share a unit while offsets stay 64-bit.
    const auto huge = viewer::WideBarFor(5'000'000'000LL, 120);
    ASSERT_TRUE(huge.has_value());
    EXPECT_LE(huge->maximum, viewer::kMaxWideBarUnits);
    EXPECT_EQ(viewer::ScrolledOffset(4'000'000'000LL * 7, 30, 7), 4'000'000'030LL * 7)
        << "offsets beyond an int";
}
