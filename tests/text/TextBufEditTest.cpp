/*
 * Checks the line edits of CTextBuf and the revision number that goes with them. The tests start
 * from the same loaded three lines, at revision 0. An edit that changes lines raises the number by
 * one, and a refused or empty one leaves it alone.
 */
#include "support/TempDir.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(const text::CTextBuf& buffer)
{
    std::vector<std::string> lines;
    for (text::LineIndex i = 0; i < buffer.GetLineCount(); ++i)
        lines.emplace_back(*buffer.GetLinePos(i));
    return lines;
}

class TextBufEdit : public testing::Test {
protected:
    // A failed ASSERT here keeps GoogleTest from running the test body on an unloaded buffer.
    void SetUp() override { ASSERT_TRUE(m_buffer.Load(m_dir.Write("f", "a\nb\nc\n"), 8)); }

    // Declared before the buffer, so it is destroyed after it.
    testsupport::TempDir m_dir;
    text::CTextBuf m_buffer;
};

TEST_F(TextBufEdit, EveryChangeBumpsTheRevision)
{
    EXPECT_TRUE(m_buffer.ReplaceLine(1, "B"));
    EXPECT_EQ(m_buffer.GetRevision(), 1u);
    const std::vector<std::string_view> inserted{"x", "y"};
    // Index 3 equals the line count, which is allowed for an insert and appends.
    EXPECT_TRUE(m_buffer.InsertLines(3, inserted));
    EXPECT_TRUE(m_buffer.InsertLines(0, inserted));
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"x", "y", "a", "B", "c", "x", "y"}));
    // The count is cut to what is there: of seven lines, 4 to 6 go.
    EXPECT_TRUE(m_buffer.EraseLines(4, 100));
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"x", "y", "a", "B"}));
    m_buffer.RewriteLines([](std::string_view line, std::string&) {
        return line == "a" ? text::LineStore::Edit::Drop : text::LineStore::Edit::Keep;
    });
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"x", "y", "B"}));
    // Five edits, one step each: inserting or erasing several lines counts once.
    EXPECT_EQ(m_buffer.GetRevision(), 5u);
}

TEST_F(TextBufEdit, IndexesOutsideTheBufferChangeNothing)
{
    const std::vector<std::string_view> inserted{"x"};
    EXPECT_FALSE(m_buffer.ReplaceLine(3, "x"));
    EXPECT_FALSE(m_buffer.ReplaceLine(-1, "x"));
    EXPECT_FALSE(m_buffer.InsertLines(4, inserted));
    EXPECT_FALSE(m_buffer.EraseLines(-1, 1));
    // With three lines, 3 is the position after the last and is accepted, while 4 is out of range.
    EXPECT_FALSE(m_buffer.EraseLines(4, 1));
    EXPECT_TRUE(m_buffer.EraseLines(3, 1)); // nothing there to erase
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(m_buffer.GetRevision(), 0u);
}

} // namespace
