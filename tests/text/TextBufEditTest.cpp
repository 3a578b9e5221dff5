/*
 * Edits a loaded line buffer and checks three things together: the lines that result, the revision
 * counter and the reports sent to a change listener. The fixture loads the lines a, b and c before
 * each test, and that load leaves the revision at 0. An edit that changes something raises the
 * revision and is reported at once, or, inside an EditGroup, once when the outermost group closes.
 * The listener collects into m_changes, which has to be cleared before a new phase is compared.
 */
#include "support/BufferLines.h"
#include "support/TempDir.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::LinesOf;
class TextBufEdit : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_buffer.Load(m_dir.Write("f", "a\nb\nc\n"), 8)); }

    void ListenForChanges()
    {
        m_buffer.SetChangeListener(
            [this](const text::LineChange& change) { m_changes.push_back(change); });
    }

    testsupport::TempDir m_dir;
    text::CTextBuf m_buffer;
    std::vector<text::LineChange> m_changes;
};

TEST_F(TextBufEdit, EveryChangeBumpsTheRevision)
{
    EXPECT_TRUE(m_buffer.ReplaceLine(1, "B"));
    EXPECT_EQ(m_buffer.GetRevision(), 1u);
    const std::vector<std::string_view> inserted{"x", "y"};
    // Index 3 is the line count, so these lines go after the last one.
    EXPECT_TRUE(m_buffer.InsertLines(3, inserted));
    EXPECT_TRUE(m_buffer.InsertLines(0, inserted));
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"x", "y", "a", "B", "c", "x", "y"}));
    // A count that runs past the end is cut: of seven lines, 4 to 6 go.
    EXPECT_TRUE(m_buffer.EraseLines(4, 100));
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"x", "y", "a", "B"}));
    m_buffer.RewriteLines([](std::string_view line, std::string&) {
        return line == "a" ? text::LineStore::Edit::Drop : text::LineStore::Edit::Keep;
    });
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"x", "y", "B"}));
    // Two inserts, one replace, one erase and one rewrite make 5; the rewrite counts once however
    // many lines it looks at.
    EXPECT_EQ(m_buffer.GetRevision(), 5u);
}

TEST_F(TextBufEdit, IndexesOutsideTheBufferChangeNothing)
{
    const std::vector<std::string_view> inserted{"x"};
    EXPECT_FALSE(m_buffer.ReplaceLine(3, "x"));
    EXPECT_FALSE(m_buffer.ReplaceLine(-1, "x"));
    // An insert may go at 0 to 3, 3 being the end; a replace needs an existing line, 0 to 2.
    EXPECT_FALSE(m_buffer.InsertLines(4, inserted));
    EXPECT_FALSE(m_buffer.EraseLines(-1, 1));
    EXPECT_FALSE(m_buffer.EraseLines(4, 1));
    EXPECT_TRUE(m_buffer.EraseLines(3, 1)); // nothing there to erase
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(m_buffer.GetRevision(), 0u);
}

// Each edit reports itself once done: the buffer's revision, the lines that may differ and
// whether the lines after them moved; an edit that changes nothing reports nothing.
TEST_F(TextBufEdit, EveryEditReportsItsChange)
{
    const std::vector<std::string_view> two{"x", "y"};
    const auto dropB = [](std::string_view line, std::string&) {
        return line == "b" ? text::LineStore::Edit::Drop : text::LineStore::Edit::Keep;
    };
    const struct {
        const char* name;
        std::function<void(text::CTextBuf&)> edit;
        std::vector<text::LineChange> changes; // revisions counted from the load's
    } cases[] = {
        {"replace", [](text::CTextBuf& b) { b.ReplaceLine(1, "B"); }, {{1, 1, 1, false}}},
        {"insert", [&](text::CTextBuf& b) { b.InsertLines(1, two); }, {{1, 1, 4, true}}},
        {"erase", [](text::CTextBuf& b) { b.EraseLines(0, 2); }, {{1, 0, 0, true}}},
        {"erase to the end", [](text::CTextBuf& b) { b.EraseLines(1, 100); }, {{1, 1, 0, true}}},
        {"rewrite dropping", [&](text::CTextBuf& b) { b.RewriteLines(dropB); }, {{1, 0, 1, true}}},
        {"record length", [](text::CTextBuf& b) { b.SetRecordLength(4); }, {{1, 0, 2, false}}},
        {"paste", [](text::CTextBuf& b) { b.PasteText(0, "p\r\nq"); }, {{1, 1, 4, true}}},
        {"found text", [](text::CTextBuf& b) { b.ReplaceFoundText("c", false, false, 2, 0, "z"); },
            {{1, 2, 2, false}}},
        {"nothing", [](text::CTextBuf& b) {
             // Four ways to change nothing: an erase at the end, an insert of no lines, an index
             // outside and an empty paste.
             b.EraseLines(3, 1);
             b.InsertLines(0, {});
             b.ReplaceLine(5, "x");
             b.PasteText(0, "");
         }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_buffer.Load(m_dir.Write("f", "a\nb\nc\n"), 8));
        const std::uint64_t loaded = m_buffer.GetRevision();
        // From the second case on the listener is already set while Load runs, so whatever it
        // recorded then is dropped here.
        m_changes.clear();
        ListenForChanges();
        c.edit(m_buffer);
        std::vector<text::LineChange> expected = c.changes;
        // The table counts from 1 after each load, so the revision the load left is added.
        for (text::LineChange& change : expected)
            change.revision += loaded;
        EXPECT_EQ(m_changes, expected);
    }
}

// A group reports once, when the outermost group closes: from the first line any edit touched,
// to the end once lines moved; the revision still counts every edit.
TEST_F(TextBufEdit, AGroupOfEditsReportsOnceAtItsEnd)
{
    ListenForChanges();
    {
        const text::CTextBuf::EditGroup outer(m_buffer);
        m_buffer.ReplaceLine(2, "C");
        {
            const text::CTextBuf::EditGroup inner(m_buffer);
            m_buffer.ReplaceLine(1, "B");
        }
        EXPECT_TRUE(m_changes.empty()) << "the inner group's end is not the group's";
        const std::vector<std::string_view> one{"x"};
        m_buffer.InsertLines(3, one);
        // The buffer is a, B, C, x here, and this takes out C and x again, one edited and one
        // inserted in the same group.
        m_buffer.EraseLines(2, 2);
        EXPECT_TRUE(m_changes.empty());
    }
    // Four edits give revision 4. The first line is 1, touched in the inner group, and the last is
    // 1 because only a and B are left.
    EXPECT_EQ(m_changes, (std::vector<text::LineChange>{{4, 1, 1, true}}));
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"a", "B"}));

    m_changes.clear();
    { const text::CTextBuf::EditGroup nothing(m_buffer); }
    EXPECT_TRUE(m_changes.empty());
}

} // namespace
