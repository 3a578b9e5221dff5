/*
 * Checks how a place in a line becomes a word: ColumnAt turns an x in pixels into a byte column,
 * and WordAt returns the word around a column, or an empty text where there is none.
 */
#include "viewer/WordPick.h"

#include <gtest/gtest.h>

namespace {

TEST(WordPick, WordAt)
{
    struct Case {
        const char* text;
        // Column 4 is the space and 12 the bracket, so neither gives a word; a column past the end
        // gives none either.
        std::size_t column;
        const char* word;
    } cases[] = {
        {"call foo_bar(2)", 7, "foo_bar"},
        {"call foo_bar(2)", 5, "foo_bar"},
        {"call foo_bar(2)", 4, ""},
        {"call foo_bar(2)", 12, ""},
        {"call foo_bar(2)", 13, "2"},
        {"end", 2, "end"},
        {"", 0, ""},
        {"abc", 7, ""},
        {"caf\xC3\xA9", 1, "caf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " @" << c.column);
        EXPECT_EQ(viewer::WordAt(c.text, c.column), c.word);
    }
}

TEST(WordPick, ColumnAt)
{
    // Ten pixels a byte.
    const auto widthOf = [](std::size_t bytes) { return static_cast<int>(bytes) * 10; };
    struct Case {
        int x;
        // The column is the least number of bytes whose width reaches x, held at length - 1: 35
        // needs four bytes, 40 pixels wide.
        std::size_t length, column;
    } cases[] = {
        {0, 8, 0}, {-4, 8, 0}, {25, 1, 0},
        {1, 8, 1}, {10, 8, 1}, {11, 8, 2}, {35, 8, 4}, {70, 8, 7},
        {500, 8, 7}, // right of the end: the last byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " of " << c.length);
        EXPECT_EQ(viewer::ColumnAt(c.x, c.length, widthOf), c.column);
    }
}

} // namespace
