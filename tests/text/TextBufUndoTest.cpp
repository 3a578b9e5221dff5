#include "support/BufferLines.h"
#include "support/TempDir.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::LinesOf;
using Lines = std::vector<std::string>;

class TextBufUndo : public testing::Test {
protected:
    void Load(std::string_view bytes)
    {
        ASSERT_TRUE(m_buffer.Load(m_dir.Write("f", bytes), 8));
        m_buffer.SetUndoLimit(64 << 20);
        m_buffer.SetChangeListener(
            [this](const text::LineChange& change) { m_changes.push_back(change); });
    }

    testsupport::TempDir m_dir;
    text::CTextBuf m_buffer;
    std::vector<text::LineChange> m_changes;
};

// Every kind of edit, alone and in a group, goes back with one Undo and comes again with one
// Redo; the lines are the file's again after the Undo.
TEST_F(TextBufUndo, EveryEditIsOneStepBackAndForth)
{
    const std::vector<std::string_view> two{"x", "y"};
    const struct {
        const char* name;
        std::function<void(text::CTextBuf&)> edit;
    } cases[] = {
        {"replace", [](text::CTextBuf& b) { b.ReplaceLine(1, "B"); }},
        {"insert", [&](text::CTextBuf& b) { b.InsertLines(1, two); }},
        {"delete", [](text::CTextBuf& b) { b.DeleteLines(0, 1); }},
        {"paste at the end", [](text::CTextBuf& b) { b.PasteText(-1, "p\r\nq"); }},
        {"record length", [](text::CTextBuf& b) { b.SetRecordLength(2); }},
        {"delete records", [](text::CTextBuf& b) { b.DeleteMatchingLines("b", true, 0, false, true); }},
        {"delete the rest", [](text::CTextBuf& b) { b.DeleteMatchingLines("b", true, 0, false, false); }},
        {"columns", [](text::CTextBuf& b) { b.ReplaceColumnsInLines(1, 1, "", true, false, "Z", 0); }},
        {"a group: one line twice, back up, then lines in and out", [&](text::CTextBuf& b) {
             const text::CTextBuf::EditGroup group(b);
             b.ReplaceLine(2, "c1");
             b.ReplaceLine(2, "c2");
             b.ReplaceLine(3, "D");
             b.ReplaceLine(0, "A");
             b.InsertLines(2, two);
             b.ReplaceLine(2, "X");
             b.EraseLines(4, 2);
             b.SetRecordLength(1);
         }},
    };
    const Lines file{"a", "bb", "c", "ddd", "b e"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("a\nbb\nc\nddd\nb e\n");
        EXPECT_FALSE(m_buffer.IsModified());
        c.edit(m_buffer);
        const Lines edited = LinesOf(m_buffer);
        ASSERT_NE(edited, file);
        EXPECT_TRUE(m_buffer.IsModified());
        m_changes.clear();
        ASSERT_TRUE(m_buffer.Undo());
        EXPECT_EQ(LinesOf(m_buffer), file);
        EXPECT_FALSE(m_buffer.IsModified());
        EXPECT_FALSE(m_buffer.CanUndo());
        ASSERT_EQ(m_changes.size(), 1U) << "the change of an Undo is reported";
        EXPECT_EQ(m_changes[0].revision, m_buffer.GetRevision());
        ASSERT_TRUE(m_buffer.Redo());
        EXPECT_EQ(LinesOf(m_buffer), edited);
        EXPECT_TRUE(m_buffer.IsModified());
        EXPECT_FALSE(m_buffer.CanRedo());
    }
}

// Random edits of every kind, undone one by one back to the file and redone to the end, pass
// through the same lines both ways.
TEST_F(TextBufUndo, RandomEditsUndoAndRedoThroughTheSameLines)
{
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += "line " + std::to_string(i % 17) + "\n";
    Load(bytes);
    std::vector<Lines> states{LinesOf(m_buffer)};
    const auto pick = [&random](text::LineIndex below) {
        return std::uniform_int_distribution<text::LineIndex>(0, std::max<text::LineIndex>(below, 1) - 1)(random);
    };
    for (int step = 0; step < 200; ++step) {
        const text::LineIndex count = m_buffer.GetLineCount();
        const std::string mark = "#" + std::to_string(step);
        switch (step % 6) {
        case 0: m_buffer.ReplaceLine(pick(count), mark); break;
        case 1: m_buffer.PasteText(pick(count), mark + "\n" + mark); break;
        case 2: m_buffer.DeleteLines(pick(count), std::min(count - 1, pick(count) + 3)); break;
        case 3: m_buffer.DeleteMatchingLines(std::to_string(step % 17), true, 0, false, true); break;
        case 4: m_buffer.ReplaceColumnsInLines(1, 2, "", true, false, mark, 0); break;
        default: {
            const text::CTextBuf::EditGroup group(m_buffer);
            for (int k = 0; k < 5; ++k)
                m_buffer.ReplaceLine(pick(m_buffer.GetLineCount()), mark + std::to_string(k));
            m_buffer.PasteText(pick(m_buffer.GetLineCount()), mark);
        }
        }
        // A pass that finds no record to delete changes nothing and makes no step.
        if (LinesOf(m_buffer) != states.back())
            states.push_back(LinesOf(m_buffer));
    }
    for (std::size_t back = states.size() - 1; back-- > 0;) {
        ASSERT_TRUE(m_buffer.Undo());
        ASSERT_EQ(LinesOf(m_buffer), states[back]) << back;
    }
    EXPECT_FALSE(m_buffer.CanUndo());
    EXPECT_FALSE(m_buffer.IsModified());
    for (std::size_t forth = 1; forth < states.size(); ++forth) {
        ASSERT_TRUE(m_buffer.Redo());
        ASSERT_EQ(LinesOf(m_buffer), states[forth]) << forth;
    }
    EXPECT_FALSE(m_buffer.CanRedo());
}

// A step holds the lines it changed, not the file: a pass over a 10 MB file that changes three
// lines keeps a few hundred bytes.
TEST_F(TextBufUndo, AStepHoldsWhatItChangedOnly)
{
    std::string bytes;
    while (bytes.size() < (10U << 20))
        bytes += "a line of a large file that a replace all passes over\n";
    Load(bytes);
    {
        const text::CTextBuf::EditGroup replaceAll(m_buffer);
        for (const text::LineIndex line : {10, 5000, 90000})
            m_buffer.ReplaceLine(line, "changed");
    }
    EXPECT_LT(m_buffer.GetUndoBytes(), 1024U);
    ASSERT_TRUE(m_buffer.Undo());
    EXPECT_EQ(*m_buffer.GetLinePos(5000), "a line of a large file that a replace all passes over");
    EXPECT_FALSE(m_buffer.IsModified());
}

// The steps fit the limit: the oldest go first; a step larger than the limit cannot be undone,
// nor anything before it, and the lines stay changed for good. No limit keeps no step.
TEST_F(TextBufUndo, TheStepsStayWithinTheLimit)
{
    Load("a\nb\nc\n");
    m_buffer.SetUndoLimit(1000);
    for (int i = 0; i < 100; ++i)
        m_buffer.ReplaceLine(i % 3, std::string(50, static_cast<char>('d' + i % 20)));
    EXPECT_LE(m_buffer.GetUndoBytes(), 1000U);
    int undone = 0;
    while (m_buffer.Undo())
        ++undone;
    EXPECT_GT(undone, 0);
    EXPECT_LT(undone, 100);
    EXPECT_TRUE(m_buffer.IsModified()) << "the file's lines are beyond the oldest step kept";

    Load("a\nb\nc\n");
    m_buffer.SetUndoLimit(1000);
    m_buffer.ReplaceLine(0, "x");
    m_buffer.ReplaceLine(1, std::string(2000, 'y')); // its step would need the old line only
    m_buffer.PasteText(0, std::string(3000, 'z'));
    m_buffer.DeleteLines(1, 1); // removes the 3000 bytes: more than the limit
    EXPECT_FALSE(m_buffer.CanUndo());
    EXPECT_TRUE(m_buffer.IsModified());
    EXPECT_LE(m_buffer.GetUndoBytes(), 1000U);

    Load("a\n");
    m_buffer.SetUndoLimit(0);
    m_buffer.ReplaceLine(0, "b");
    EXPECT_FALSE(m_buffer.CanUndo());
    EXPECT_TRUE(m_buffer.IsModified());
}

// A change after an Undo ends the Redo; when the saved lines were among those undone, they
// cannot be reached again. Saving marks the lines as the file's.
TEST_F(TextBufUndo, SavingAndChangingAfterAnUndoMoveTheFilesLines)
{
    Load("a\nb\n");
    m_buffer.ReplaceLine(0, "x");
    m_buffer.MarkSaved();
    EXPECT_FALSE(m_buffer.IsModified());
    m_buffer.Undo();
    EXPECT_TRUE(m_buffer.IsModified());
    m_buffer.Redo();
    EXPECT_FALSE(m_buffer.IsModified());
    m_buffer.Undo();
    m_buffer.ReplaceLine(1, "y");
    EXPECT_FALSE(m_buffer.CanRedo());
    m_buffer.Undo();
    EXPECT_EQ(LinesOf(m_buffer), (Lines{"a", "b"}));
    EXPECT_TRUE(m_buffer.IsModified()) << "the saved x is gone";

    ASSERT_TRUE(m_buffer.Load(m_dir.Write("g", "c\n"), 8));
    EXPECT_FALSE(m_buffer.CanUndo());
    EXPECT_FALSE(m_buffer.IsModified());
}

} // namespace
