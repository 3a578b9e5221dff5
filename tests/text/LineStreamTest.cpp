// A file's lines streamed a block at a time are the lines the viewer's load gives: the same
// lines, the same stop at the same offset with the same notice, wherever a block edge falls.
#include "platform/Hooks.h"
#include "support/CaseName.h"
#include "support/RandomLoadFile.h"
#include "support/TempDir.h"
#include "text/LineStream.h"
#include "text/RecordEdit.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

// What one way of reading a file gives. The defaulted comparison takes in every field, so two
// readings with the same lines still differ when they stop at another offset or give another
// notice.
struct Lines {
    bool text = false;
    std::vector<std::string> lines;
    text::CTextBuf::LoadEnd end = text::CTextBuf::LoadEnd::Complete;
    std::uint64_t endOffset = 0;
    std::vector<std::string> notices;

    bool operator==(const Lines&) const = default;
};

// GoogleTest finds this by argument type and prints the summary when a comparison fails, instead
// of thousands of lines.
void PrintTo(const Lines& lines, std::ostream* out)
{
    *out << (lines.text ? "text" : "binary") << ", " << lines.lines.size() << " lines, end "
         << static_cast<int>(lines.end) << " at " << lines.endOffset << ", "
         << lines.notices.size() << " notices";
}

// Reads the file through the buffer; the result is the yardstick for the stream. The hook holds a
// reference to the local result, so it is taken down before the function returns.
Lines Loaded(const std::string& path, int tabSize)
{
    Lines result;
    platform::SetNoticeHook([&](std::string_view text) { result.notices.emplace_back(text); });
    text::CTextBuf buffer;
    EXPECT_TRUE(buffer.Load(path, tabSize));
    platform::SetNoticeHook({});
    result.text = buffer.IsText();
    for (text::LineIndex i = 0; i < buffer.GetLineCount(); ++i)
        result.lines.emplace_back(*buffer.GetLinePos(i));
    result.end = buffer.GetLoadEnd();
    result.endOffset = buffer.GetLoadEndOffset();
    return result;
}

// The smallest block the stream takes, so that small files cross many block edges.
constexpr std::size_t kSmallBlock = 1;

// Reads the file through the stream, in the same form as Loaded. The hook stays up until the last
// line is read, because a notice can come in the middle of the file and not just from Open. End
// and EndOffset are asked after that loop, when the stream has reached its stop.
Lines Streamed(const std::string& path, int tabSize)
{
    Lines result;
    platform::SetNoticeHook([&](std::string_view text) { result.notices.emplace_back(text); });
    text::LineStream stream(tabSize, kSmallBlock);
    EXPECT_TRUE(stream.Open(path));
    result.text = stream.IsText();
    std::string_view line;
    while (result.text && stream.NextLine(line))
        result.lines.emplace_back(line);
    platform::SetNoticeHook({});
    // For a binary file the loop does not run, so the count must be 0.
    EXPECT_EQ(stream.LineCount(), static_cast<std::int64_t>(result.lines.size()));
    result.end = stream.End();
    result.endOffset = stream.EndOffset();
    return result;
}

// Compares both readings of one file. When the load calls the file binary, the stream has to agree
// on that alone, since Streamed takes no lines from such a file and the rest could differ.
void ExpectTheLoadedLines(const std::string& path, int tabSize)
{
    const Lines loaded = Loaded(path, tabSize);
    if (!loaded.text) {
        EXPECT_FALSE(Streamed(path, tabSize).text);
        return;
    }
    EXPECT_EQ(Streamed(path, tabSize), loaded);
}

std::string Repeat(std::string_view line, int times)
{
    std::string bytes;
    for (int i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

// Lines of up to 80 bytes, LF ended, exactly size bytes in all.
std::string Filler(std::size_t size)
{
    std::string bytes;
    // For size 200 the loop adds two lines of 80 bytes and stops at 160, since 160 + 81 is not
    // below 200. The last line then takes the other 40 bytes: 39 letters and the line end. The
    // remainder is 81 bytes at most.
    while (bytes.size() + 81 < size)
        bytes += std::string(79, 'f') + "\n";
    if (bytes.size() < size)
        bytes += std::string(size - bytes.size() - 1, 'g') + "\n";
    return bytes.substr(0, size);
}

// Asked of a stream with the same block size as the tests use, so the offsets built from it follow
// the stream if its buffer size changes.
const std::size_t kCapacity = text::LineStream(8, kSmallBlock).Capacity();
// 14 bytes a line, 16800 bytes in all.
const std::string kLines = Repeat("line of text\r\n", 1200);
// One byte more than the line in the line_of_3681_loads case, so the cases lie on both sides of
// the longest line a load takes.
const std::string kLong(3682, 'x');

// One file to read both ways. The name becomes part of the test's name, so it must be unique in
// the table and keep to letters, digits and underscores.
struct StreamCase {
    const char* name;
    std::string bytes;
    int tabSize;
};

void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.name;
}

class StreamLines : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamLines, GivesTheLoadedLines)
{
    const StreamCase& c = GetParam();
    TempDir dir;
    ExpectTheLoadedLines(dir.Write("f", c.bytes), c.tabSize);
}

// The cases give no expected lines, as the load supplies them. Literals such as "\x1c" "c" are
// split because a hex escape takes in every hex digit that follows: "\x1cc" would be one escape.
INSTANTIATE_TEST_SUITE_P(
    Files, StreamLines,
    testing::Values(
        StreamCase{"crlf", kLines, 8},
        StreamCase{"lf", Repeat("a line\n", 3000), 8},
        StreamCase{"lone_cr", Repeat("a line\r", 3000), 8},
        StreamCase{"mixed_ends_and_blank_lines", Repeat("a\r\n\r\nb\n\nc\r\rd", 2000), 8},
        StreamCase{"no_final_end", kLines + "last", 8},
        StreamCase{"one_line_without_end", std::string(3000, 'y'), 8},
        StreamCase{"only_line_ends", Repeat("\r\n", 9000), 8},
        StreamCase{"tabs_expanded", Repeat("a\tbc\t\td\r\n", 2000), 4},
        StreamCase{"tabs_kept_with_size_0", Repeat("a\tb\x1c" "c\r\n", 2000), 0},
        StreamCase{"control_bytes_to_spaces", Repeat("a\x1c" "b\x1c\r\n", 3000), 8},
        StreamCase{"marks_mid_line_split_lines", Repeat("ab\x1a" "cd\x1a", 4000), 8},
        StreamCase{"mark_at_line_start_late", kLines + kLines + "\x1a" "after\r\n" + kLines, 8},
        StreamCase{"mark_as_last_byte", kLines + "\x1a", 8},
        StreamCase{"mark_at_the_start", "\x1a" + kLines, 8},
        StreamCase{"mark_alone", "\x1a", 8},
        StreamCase{"line_too_long_late", kLines + kLines + kLong + "\r\n" + kLines, 8},
        StreamCase{"line_too_long_at_the_end", kLines + std::string(3 * kCapacity, 'l'), 8},
        StreamCase{"tabs_in_a_line_too_long", kLines + Repeat("\t", 3700) + "\n", 8},
        StreamCase{"mark_then_line_too_long", kLines + "\x1a" + kLines + kLong, 8},
        StreamCase{"line_of_3681_loads", kLines + std::string(3681, 'x') + "\r\n" + kLines, 8},
        StreamCase{"binary", std::string("\x01") + kLines, 8},
        StreamCase{"utf8_mark_begins_no_line", "\xEF\xBB\xBF" + kLines, 8},
        StreamCase{"utf8_mark_alone", "\xEF\xBB\xBF", 8},
        StreamCase{"utf8_mark_on_binary", "\xEF\xBB\xBF\x01" + kLines, 8},
        StreamCase{"two_bytes", "a\n", 8}),
    testsupport::CaseName());

// What lies where one block ends and the next begins, at every offset around the edge.
TEST(StreamLines, AtEveryOffsetAroundABlockEdge)
{
    // With shift at kCapacity - 1, the first entry has its CR at offset kCapacity - 1 and its LF
    // at kCapacity, so the pair straddles that offset.
    const std::string across[] = {"\r\n",        "\rx\r",         "ab\x1a" "cd\n",
                                  "\n\x1a" "z",  "a\tb\t\n",      std::string(3681, 'w') + "\n",
                                  kLong + "\n",  "\r"};
    TempDir dir;
    for (std::size_t shift = kCapacity - 8; shift <= kCapacity + 2; ++shift)
        for (const std::string& bytes : across) {
            // Eight bytes are enough to tell the entries apart and keep the long lines out of the
            // message.
            SCOPED_TRACE(testing::Message() << "at " << shift << ": " << bytes.substr(0, 8));
            const std::string path = dir.Write("f", Filler(shift) + bytes + kLines);
            ExpectTheLoadedLines(path, 8);
            // The same bytes again with nothing after them: a CR at the very end, for one, has no
            // next byte to show whether an LF belongs to it.
            const std::string ending = dir.Write("e", Filler(shift) + bytes);
            ExpectTheLoadedLines(ending, 8);
        }
}

// Files of random lines, line ends, tabs, marks and now and then a line over the limit.
TEST(StreamLines, RandomFilesGiveTheLoadedLines)
{
    TempDir dir;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The seeds are fixed, so the seed in a failure's trace is enough to make the same file
        // again. Sizes run from 1000 to 60999 bytes.
        const std::string bytes = RandomLoadFile(seed, 60000);
        // Every fifth seed loads with tab size 0, the others with 4, so both ways of treating tabs
        // meet random block edges.
        ExpectTheLoadedLines(dir.Write("f" + std::to_string(seed), bytes), seed % 5 == 0 ? 0 : 4);
    }
}

TEST(StreamLines, AMissingFileIsNotOpened)
{
    TempDir dir;
    text::LineStream stream(8);
    EXPECT_FALSE(stream.Open(dir.Join("missing")));
    EXPECT_EQ(stream.ErrorText(), "No such file or directory");
    std::string_view line;
    // A stream that failed to open must still answer NextLine, with false.
    EXPECT_FALSE(stream.NextLine(line));
}

} // namespace

namespace {

// A record tool over the streamed lines (each tested with a look at the lines after it) gives
// the lines the same tool leaves in a loaded buffer.
std::vector<std::string> Streamed(const std::string& path, text::RecordEdit edit)
{
    std::vector<std::string> result;
    text::LineStream stream(4, kSmallBlock);
    EXPECT_TRUE(stream.Open(path));
    std::string_view line;
    std::string replacement;
    while (stream.NextLine(line)) {
        // The string is shared by all lines, so it is emptied to keep one line's replacement from
        // reaching the next call.
        replacement.clear();
        // The third argument is built anew for each line, because what the stream has read can
        // change with every NextLine.
        switch (edit(line, replacement, {stream.ReadBytes(), stream.ReadLength()})) {
        case text::LineStore::Edit::Keep:
            // The line is a view, so its text is copied before the next NextLine can change what
            // lies under it.
            result.emplace_back(line);
            break;
        case text::LineStore::Edit::Replace:
            result.push_back(replacement);
            break;
        case text::LineStore::Edit::Drop:
            break;
        }
    }
    return result;
}

// The same tool run over a fully loaded buffer. The tab size must be the 4 that Streamed uses,
// since expanded tabs shift the columns that some tools work by.
std::vector<std::string> Buffered(const std::string& path, text::RecordEdit edit)
{
    text::CTextBuf buffer;
    EXPECT_TRUE(buffer.Load(path, 4));
    buffer.RewriteLines(std::move(edit));
    std::vector<std::string> result;
    for (text::LineIndex i = 0; i < buffer.GetLineCount(); ++i)
        result.emplace_back(*buffer.GetLinePos(i));
    return result;
}

TEST(StreamLines, RecordToolsGiveWhatTheyGiveInABuffer)
{
    using text::RecordEdit;
    // Each run gets its own copy of the edit, as both functions take it by value, so one entry
    // serves all seeds and both readings.
    const struct {
        const char* name;
        RecordEdit edit;
    } tools[] = {
        {"delete_case_ignored", RecordEdit::DeleteRecords("error", false, 0, false, true)},
        {"delete_no_matches", RecordEdit::DeleteRecords("ERROR", true, 0, false, false)},
        {"delete_at_column", RecordEdit::DeleteRecords("rr", false, 3, false, true)},
        {"delete_whole_words", RecordEdit::DeleteRecords("error", false, 0, true, true)},
        {"delete_text_with_a_space", RecordEdit::DeleteRecords("d e", false, 0, false, true)},
        {"delete_text_with_a_tab", RecordEdit::DeleteRecords("d\te", false, 0, false, true)},
        {"replace_chosen", RecordEdit::ReplaceColumns(2, 4, "Err", true, false, "#", 0)},
        {"replace_every_line", RecordEdit::ReplaceColumns(1, 1, "", false, false, "<", 0)},
        {"record_length", RecordEdit::RecordLength(7)},
    };
    // "d\x1c" "e" holds "d e" only once the load has made the control byte a space.
    const std::string parts[] = {"word ", "ERROR ", "error", "Err", "d\x1c" "e ", "d e ",
                                 "\r\n",  "\n",     "\r",    "\t",  "\x1c",          "\x1a"};
    TempDir dir;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        std::string bytes;
        while (bytes.size() < 30000) {
            const unsigned pick = random() % 100;
            // About 70 of 100 picks are text from the first six parts; the rest are line ends,
            // tabs and control bytes. Odd seeds choose among parts 6 to 10 and so never write
            // "\x1a", which is part 11; those files have no mark to stop at, while even seeds can
            // have many.
            bytes += pick < 70 ? parts[random() % 6] : parts[6 + random() % (seed % 2 ? 5 : 6)];
        }
        const std::string path = dir.Write("f" + std::to_string(seed), bytes);
        for (const auto& tool : tools) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << tool.name);
            // Only the resulting lines are compared here; notices and end offsets are left to the
            // tests above.
            EXPECT_EQ(Streamed(path, tool.edit), Buffered(path, tool.edit));
        }
    }
}

} // namespace
