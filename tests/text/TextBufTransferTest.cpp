/*
 * Checks how lines leave and enter a text buffer as text: copying a range out as one string,
 * deleting a range and pasting a string. The tests write a small file into the fixture's temporary
 * folder, load it into the fixture's one buffer and compare the resulting lines or the copied
 * string. A new load replaces what the buffer held, so the cases of a table do not build on one
 * another.
 */
#include "support/BufferLines.h"
#include "support/TempDir.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::LinesOf;
using text::LineIndex;
using Lines = std::vector<std::string>;

class Transfer : public testing::Test {
protected:
    // The check is an EXPECT because the ASSERT macros return without a value and so cannot stand
    // in a function that returns a reference. After a failed load the test therefore goes on with
    // whatever the buffer holds.
    text::CTextBuf& Loaded(const std::string& bytes, int tabSize = 8)
    {
        EXPECT_TRUE(m_buffer.Load(m_dir.Write("f", bytes), tabSize));
        return m_buffer;
    }

    testsupport::TempDir m_dir;
    text::CTextBuf m_buffer;
};

TEST_F(Transfer, CopyLinesJoinsThemWithCrLf)
{
    const text::CTextBuf& buffer = Loaded("ab\nc\n");
    const std::optional<std::string> copied = buffer.CopyLines(0, 1);
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, std::string("ab\r\nc\r\n"));
    EXPECT_EQ(copied->c_str()[copied->size()], '\0');
    EXPECT_EQ(buffer.CopyLines(1, 1), std::optional<std::string>("c\r\n"));
}

TEST_F(Transfer, CopyLinesRefusesRangesOutsideTheBuffer)
{
    const text::CTextBuf& buffer = Loaded("ab\nc\n");
    const struct {
        LineIndex first;
        LineIndex last;
    } refused[] = {{0, 2}, {1, 0}, {-1, 0}, {2, 2}};
    for (const auto& range : refused) {
        SCOPED_TRACE(testing::Message() << range.first << ".." << range.last);
        EXPECT_FALSE(buffer.CopyLines(range.first, range.last));
    }
    EXPECT_FALSE(text::CTextBuf().CopyLines(0, 0));
}

TEST_F(Transfer, DeleteLines)
{
    // With seven lines, a last line of 7 is taken as the end of the buffer, while 8 is refused. A
    // first line after the last is a success that removes nothing.
    const struct {
        const char* name;
        LineIndex first;
        LineIndex last;
        bool result;
        Lines left;
    } cases[] = {
        {"one_line", 1, 1, true, {"0", "2", "3", "4", "5", "6"}},
        {"first_after_last", 5, 3, true, {"0", "1", "2", "3", "4", "5", "6"}},
        {"to_the_line_count", 5, 7, true, {"0", "1", "2", "3", "4"}},
        {"first_below_0", -1, 2, false, {"0", "1", "2", "3", "4", "5", "6"}},
        {"last_beyond_the_count", 5, 8, false, {"0", "1", "2", "3", "4", "5", "6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text::CTextBuf& buffer = Loaded("0\n1\n2\n3\n4\n5\n6\n");
        const std::uint64_t revision = buffer.GetRevision();
        EXPECT_EQ(buffer.DeleteLines(c.first, c.last), c.result);
        EXPECT_EQ(LinesOf(buffer), c.left);
        // The buffer starts with seven lines in each case, so a size other than 7 means lines were
        // removed, and the revision must move just then.
        EXPECT_EQ(buffer.GetRevision() != revision, c.left.size() != 7);
    }
}

TEST_F(Transfer, PasteText)
{
    // The strings with a NUL are given their length, since a plain literal would end at the first
    // NUL. With tab size 4, the tab after "a" fills columns 1 to 3, and the control byte 1 becomes
    // a space. That literal is split because "\x01c" would be read as one escape.
    const struct {
        const char* name;
        int tabSize;
        LineIndex after;
        std::string text;
        Lines lines;
    } cases[] = {
        {"after_line_0", 8, 0, "x\r\ny", {"one", "x", "y", "two"}},
        {"after_the_last_line", 8, 1, "x\r\ny", {"one", "two", "x", "y"}},
        {"below_0_appends", 8, -1, "x\r\ny", {"one", "two", "x", "y"}},
        {"beyond_the_last_appends", 8, 2, "x\r\ny", {"one", "two", "x", "y"}},
        {"every_line_end", 8, 0, "a\nb\rc\r\n\nd\r\n", {"one", "a", "b", "c", "", "d", "two"}},
        {"nothing_after_the_end", 8, 0, "x\r\n", {"one", "x", "two"}},
        {"nul_as_a_load_reads_it", 8, 0, std::string("x\ny\0z\n\0", 7),
         {"one", "x", "y z", " ", "two"}},
        {"tab_size_0_keeps_a_nul", 0, 0, std::string("y\0z", 3),
         {"one", std::string("y\0z", 3), "two"}},
        {"empty", 8, 0, "", {"one", "two"}},
        {"tab_size_0_keeps_tabs", 0, 0, "a\tb", {"one", "a\tb", "two"}},
        {"tab_size_4_expands", 4, 0, "a\tb\x01" "c", {"one", "a   b c", "two"}},
        {"long_line_whole", 8, 0, std::string(5000, 'y'), {"one", std::string(5000, 'y'), "two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text::CTextBuf& buffer = Loaded("one\ntwo\n", c.tabSize);
        EXPECT_TRUE(buffer.PasteText(c.after, c.text));
        EXPECT_EQ(LinesOf(buffer), c.lines);
    }
}

// The pasted lines are the buffer's own: the caller's text may go at once.
TEST_F(Transfer, PastedLinesOutliveTheText)
{
    text::CTextBuf& buffer = Loaded("one\n");
    {
        std::string text = "x\ty\nz";
        ASSERT_TRUE(buffer.PasteText(0, text));
        // Overwriting at the same length would turn any line that still pointed into the text into
        // '#' signs.
        text.assign(text.size(), '#');
    }
    ASSERT_TRUE(buffer.PasteText(0, "w"));
    EXPECT_EQ(LinesOf(buffer), (Lines{"one", "w", "x       y", "z"}));
}

} // namespace
