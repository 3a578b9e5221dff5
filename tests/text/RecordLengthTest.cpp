/*
 * Checks CTextBuf::SetRecordLength, which makes each line of a loaded text exactly n characters by
 * cutting or by adding spaces. One test compares the lines after the change, the other checks that
 * a refused call returns false and leaves the lines as they were.
 */
#include "support/TempDir.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

std::vector<std::string> LinesOf(const text::CTextBuf& buffer)
{
    std::vector<std::string> lines;
    for (text::LineIndex i = 0; i < buffer.GetLineCount(); ++i)
        lines.emplace_back(*buffer.GetLinePos(i));
    return lines;
}

// n is the wanted length, and lines holds the whole buffer expected afterwards.
struct RecordLengthCase {
    const char* name;
    std::string bytes;
    std::size_t n;
    std::vector<std::string> lines;
};

// In the largest case the lengths add up to 4096 both times: 1 + 4095 and 3681 + 415. 3681 is the
// longest line a load takes by default.
TEST(SetRecordLength, CutsAndPadsEveryLine)
{
    const RecordLengthCase cases[] = {
        {"short_padded_long_cut", "abc\r\nabcdefgh\r\n", 5, {"abc  ", "abcde"}},
        {"empty_line_becomes_spaces", "x\r\n\r\ny", 3, {"x  ", "   ", "y  "}},
        {"exact_length_stays", "abcde", 5, {"abcde"}},
        {"largest_length", "a\r\n" + std::string(3681, 'b'), 4096,
         {"a" + std::string(4095, ' '), std::string(3681, 'b') + std::string(415, ' ')}},
    };
    for (const RecordLengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        text::CTextBuf buffer;
        ASSERT_TRUE(buffer.Load(dir.Write("f", c.bytes), 8));
        EXPECT_TRUE(buffer.SetRecordLength(c.n));
        EXPECT_EQ(LinesOf(buffer), c.lines);
    }
}

TEST(SetRecordLength, RefusesBinaryEmptyAndOutOfRange)
{
    TempDir dir;
    text::CTextBuf binary;
    // The length 3 is given because the literal holds a NUL, which would otherwise end it after
    // "a". The NUL is shown as a space.
    ASSERT_TRUE(binary.Load(dir.Write("b", std::string("a\0b", 3)), 8));
    EXPECT_FALSE(binary.SetRecordLength(5));
    EXPECT_EQ(LinesOf(binary), std::vector<std::string>{"a b"});

    text::CTextBuf empty;
    EXPECT_FALSE(empty.SetRecordLength(5));

    text::CTextBuf text;
    ASSERT_TRUE(text.Load(dir.Write("t", "abc"), 8));
    // 0 and 4097 lie just outside the accepted range of 1 to 4096.
    EXPECT_FALSE(text.SetRecordLength(0));
    EXPECT_FALSE(text.SetRecordLength(4097));
    EXPECT_EQ(LinesOf(text), std::vector<std::string>{"abc"});
}

} // namespace
