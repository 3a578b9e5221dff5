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
    EXPECT_EQ(viewer::VerticalPosition(9, 10), 90);
    EXPECT_EQ(viewer::VerticalPosition(1'999'999, 2'000'000), 99);
    EXPECT_EQ(viewer::VerticalPosition(0, 1), 0);
}

TEST(ViewLayout, HorizontalScroll)
{
    EXPECT_EQ(viewer::ScrolledOffset(0, -2, 7), 0);
    EXPECT_EQ(viewer::ScrolledOffset(10, -2, 7), 0) << "never below 0";
    EXPECT_EQ(viewer::ScrolledOffset(30, -2, 7), 16);
    EXPECT_EQ(viewer::ScrolledOffset(0, 30, 7), 210);
    EXPECT_EQ(viewer::ScrolledOffset(1'000'000, 30, 7), 1'000'210) << "no upper limit";

    // The position maps columns 0 .. 4096 onto 0 .. 100, the thumb 0 .. 100 onto 0 .. 256.
    EXPECT_EQ(viewer::HorizontalPosition(0, 7), 0);
    EXPECT_EQ(viewer::HorizontalPosition(2048 * 7, 7), 50);
    EXPECT_EQ(viewer::HorizontalPosition(40 * 7 + 6, 7), 0);
    EXPECT_EQ(viewer::ColumnsToThumb(50, 0, 7), 128);
    EXPECT_EQ(viewer::ColumnsToThumb(0, 70, 7), -10);
    EXPECT_EQ(viewer::ColumnsToThumb(100, 256 * 7, 7), 0);
}

TEST(ViewLayout, RowsToPaint)
{
    EXPECT_EQ(viewer::RowsToPaint(0, 0, 16).top, 0);
    EXPECT_EQ(viewer::RowsToPaint(0, 100, 16).bottom, 6);
    EXPECT_EQ(viewer::RowsToPaint(32, 48, 16).top, 2);
    EXPECT_EQ(viewer::RowsToPaint(-5, -1, 16).bottom, 0);
}

TEST(ViewLayout, GutterText)
{
    EXPECT_EQ(viewer::GutterText(0), "     1");
    EXPECT_EQ(viewer::GutterText(99'999), "100000");
    EXPECT_EQ(viewer::GutterText(999'998), "999999");
    EXPECT_EQ(viewer::GutterText(999'999), "100000") << "seven digits: the first six drawn";
    EXPECT_EQ(viewer::GutterText(12'345'677), "123456");
}

} // namespace
