/*
 * Loads small temporary files into text buffers, runs record tools on them, and compares the
 * outcome with expected values. Two tests check the buffer's lines after a record length is set or
 * refused. The last one passes a recording meter to three tools and compares the percentages it
 * was sent.
 */
#include "support/BufferLines.h"
#include "support/TempDir.h"
#include "text/Progress.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::LinesOf;
using testsupport::TempDir;

struct RecordLengthCase {
    const char* name;
    std::string bytes;
    std::size_t n;
    std::vector<std::string> lines;
};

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
    // The explicit size 3 keeps the NUL and the "b"; built from the literal alone, the string
    // would end after "a".
    ASSERT_TRUE(binary.Load(dir.Write("b", std::string("a\0b", 3)), 8));
    EXPECT_FALSE(binary.SetRecordLength(5));
    EXPECT_EQ(LinesOf(binary), std::vector<std::string>{"a b"});

    text::CTextBuf empty;
    EXPECT_FALSE(empty.SetRecordLength(5));

    text::CTextBuf text;
    ASSERT_TRUE(text.Load(dir.Write("t", "abc"), 8));
    // 0 and 4097 lie just outside the accepted range, whose upper end 4096 is covered above; a
    // refusal must leave the lines as loaded.
    EXPECT_FALSE(text.SetRecordLength(0));
    EXPECT_FALSE(text.SetRecordLength(4097));
    EXPECT_EQ(LinesOf(text), std::vector<std::string>{"abc"});
}

class RecordingMeter : public text::Progress {
public:
    void SetMeter(int percent) override { values.push_back(percent); }
    std::vector<int> values;
};

// Each record tool tells the meter its share of the lines in steps of 5, then clears it.
TEST(RecordTools, TellTheMeterHowFarTheyHaveCome)
{
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "record " + std::to_string(i) + "\n";
    // With 200 lines a step of 5 percent is 10 lines, so the meter gets 5, 10, ... 100 and then
    // the clearing 0, 21 values in all.
    std::vector<int> steps;
    for (int percent = 5; percent <= 100; percent += 5)
        steps.push_back(percent);
    steps.push_back(0);
    const std::function<bool(text::CTextBuf&, text::Progress*)> tools[] = {
        [](text::CTextBuf& b, text::Progress* p) { return b.SetRecordLength(4, p); },
        [](text::CTextBuf& b, text::Progress* p) {
            return b.DeleteMatchingLines("1", true, 0, false, true, p);
        },
        [](text::CTextBuf& b, text::Progress* p) {
            return b.ReplaceColumnsInLines(1, 2, "", true, false, "R", 0, p);
        },
    };
    TempDir dir;
    for (const auto& tool : tools) {
        // The tools edit the buffer in place, so each starts from a new load of the same 200
        // lines.
        text::CTextBuf buffer;
        ASSERT_TRUE(buffer.Load(dir.Write("f", lines), 8));
        RecordingMeter meter;
        EXPECT_TRUE(tool(buffer, &meter));
        EXPECT_EQ(meter.values, steps);
    }
}

} // namespace
