/*
 * Checks how files become lines in text::CTextBuf and text::TextLoader: line ends, tabs, control
 * bytes, text or binary, the longest line allowed, and what remains after a stopped, failed or
 * cancelled load. Each test writes bytes to a temporary file, loads them and compares the
 * resulting lines. Two helpers record what a load reports on the side: one collects notices
 * through the platform hook, the other collects progress values. Loads that stop early at a long
 * line or an end mark still succeed, while failed and cancelled ones leave an empty buffer.
 */
#include "platform/Hooks.h"
#include "support/BufferLines.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "text/Progress.h"
#include "text/TextBuf.h"
#include "text/TextLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::LinesOf;
using testsupport::TempDir;

// Collects notices instead of printing them.
class NoticeCatcher {
public:
    NoticeCatcher()
    {
        // The hook holds a pointer to this object, so the catcher must stay where it is until its
        // destructor removes the hook.
        platform::SetNoticeHook([this](std::string_view text) { notices.emplace_back(text); });
    }
    // Clears the hook and does not restore an earlier one, so a second catcher in the same scope
    // would leave the first one without notices when it ends.
    ~NoticeCatcher() { platform::SetNoticeHook({}); }
    std::vector<std::string> notices;
};

// Keeps each reported value in call order, repeats included, so that tests can compare the whole
// sequence.
class RecordingMeter : public text::Progress {
public:
    void SetMeter(int percent) override { values.push_back(percent); }
    std::vector<int> values;
};

struct LoadCase {
    const char* name;
    std::string bytes;
    int tabSize;
    bool text;
    std::vector<std::string> lines;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextBufLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(TextBufLoad, YieldsTheLines)
{
    const LoadCase& c = GetParam();
    TempDir dir;
    // Has to exist before the load, or a notice given during it would be missed.
    NoticeCatcher catcher;
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", c.bytes), c.tabSize));
    EXPECT_EQ(buffer.IsText(), c.text);
    EXPECT_EQ(LinesOf(buffer), c.lines);
    EXPECT_TRUE(catcher.notices.empty());
}

// The form feed as first byte makes the file binary. Its 200 bytes give rows of 80, 80 and 40, and
// the control byte itself shows as a space.
const std::string k200Binary = std::string("\x0c") + std::string(199, 'b');
// The same byte after 999 ordinary ones no longer makes the file binary; it only turns into a
// space.
const std::string kFormFeedAt1000 = std::string(999, 'x') + "\x0c" + "y";

// Tabs fill up to the next multiple of the tab size: at size 4, "a" is followed by three spaces,
// and "abcd", already at a stop, by four. Size 0 leaves tabs and control bytes alone. The byte
// \x1a in mid-line works as a line end, but at the start of a line it ends the load. Literals are
// split after a hex escape because a following b, c or d would be read as part of it. The NUL case
// passes its length, since the constructor would otherwise stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBufLoad,
    testing::Values(
        LoadCase{"crlf_with_final_end", "one\r\ntwo\r\n", 8, true, {"one", "two"}},
        LoadCase{"crlf_without_final_end", "one\r\ntwo", 8, true, {"one", "two"}},
        LoadCase{"lf_only", "one\ntwo\n", 8, true, {"one", "two"}},
        LoadCase{"lone_cr", "one\rtwo", 8, true, {"one", "two"}},
        LoadCase{"blank_lines_each_end", "a\r\n\r\nb\n\nc\r\rd", 8, true,
                 {"a", "", "b", "", "c", "", "d"}},
        LoadCase{"only_a_line_end", "\r\n", 8, true, {""}},
        LoadCase{"eof_mark_mid_line_splits", "ab\x1a" "cd", 8, true, {"ab", "cd"}},
        LoadCase{"eof_mark_at_line_start_ends", "ab\r\n\x1a" "cd\r\n", 8, true, {"ab"}},
        LoadCase{"tab_size_4", "a\tb", 4, true, {"a   b"}},
        LoadCase{"tab_at_stop", "abcd\tb", 4, true, {"abcd    b"}},
        LoadCase{"tab_size_0_keeps_tab", "a\tb", 0, true, {"a\tb"}},
        LoadCase{"file_separator_is_text", "a\x1c" "b\tc", 8, true, {"a b     c"}},
        LoadCase{"tab_size_0_keeps_control", "a\x1c" "b", 0, true, {"a\x1c" "b"}},
        LoadCase{"high_bytes_stay", "\xc3\xa9t\xe9\xc3\xa9", 8, true, {"\xc3\xa9t\xe9\xc3\xa9"}},
        LoadCase{"latin1_is_decoded", "\xe9t\xe9", 8, true, {"\xc3\xa9t\xc3\xa9"}},
        LoadCase{"form_feed_after_999_is_text", kFormFeedAt1000, 8, true,
                 {std::string(999, 'x') + " y"}},
        LoadCase{"nul_is_binary", std::string("ab\0cd", 5), 8, false, {"ab cd"}},
        LoadCase{"binary_rows_of_80", k200Binary, 8, false,
                 {" " + std::string(79, 'b'), std::string(80, 'b'), std::string(40, 'b')}}),
    testsupport::CaseName());

struct LimitCase {
    const char* name;
    std::size_t length;
    // The test file has three lines: 3 means all were loaded, 1 means that the long line and
    // everything after it were dropped.
    std::size_t linesKept;
    bool notice;
    // Being optional, it can tell "not set" from 0, and 0 switches the limit off.
    std::optional<std::size_t> maxLine = {}; // the load's default when none
};

void PrintTo(const LimitCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextBufLineLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(TextBufLineLimit, StopsAtTheFirstLineOverTheLongestAllowed)
{
    const LimitCase& c = GetParam();
    TempDir dir;
    NoticeCatcher catcher;
    text::CTextBuf buffer;
    text::CTextBuf::LoadOptions options;
    if (c.maxLine)
        options.maxLineLength = *c.maxLine;
    const std::string bytes = "first\r\n" + std::string(c.length, 'x') + "\r\nlast\r\n";
    // Reaching the limit is not a failed load: the call returns true and the lines before the long
    // one stay.
    ASSERT_TRUE(buffer.Load(dir.Write("f", bytes), 8, options));
    EXPECT_EQ(static_cast<std::size_t>(buffer.GetLineCount()), c.linesKept);
    EXPECT_EQ(LinesOf(buffer).front(), "first");
    if (c.notice)
        EXPECT_EQ(catcher.notices, std::vector<std::string>{"Input line too long\nLoad aborted!"});
    else
        EXPECT_TRUE(catcher.notices.empty());
}

// The limit is the longest length that still loads: 3681 by default, so 3682 is the first to stop.
// A limit of 100 likewise loads 100 bytes and stops at 101.
INSTANTIATE_TEST_SUITE_P(Cases, TextBufLineLimit,
                         testing::Values(LimitCase{"exactly_3681_loads", 3681, 3, false},
                                         LimitCase{"3682_stops", 3682, 1, true},
                                         LimitCase{"far_over_stops", 100000, 1, true},
                                         LimitCase{"5mb_stops_by_default", 5 << 20, 1, true},
                                         LimitCase{"5mb_loads_without_limit", 5 << 20, 3,
                                                   false, 0},
                                         LimitCase{"set_limit_loads_its_length", 100, 3,
                                                   false, 100},
                                         LimitCase{"set_limit_stops_one_over", 101, 1, true,
                                                   100}),
                         testsupport::CaseName());

// The offset is that of the first byte not loaded: "ab\r\n" takes bytes 0 to 3, so both the mark
// and the long line stop the load at 4. A load that ends as Complete reports 0. That includes a
// mark in mid-line, which only splits the line, and a mark that is the last byte, behind which
// nothing is lost.
TEST(TextBuf, SaysWhereAndWhyALoadStopped)
{
    using End = text::CTextBuf::LoadEnd;
    const struct {
        const char* name;
        std::string bytes;
        End end;
        std::uint64_t offset;
    } cases[] = {
        {"whole_file", "ab\r\ncd", End::Complete, 0},
        {"mark_as_last_byte", "ab\r\n\x1a", End::Complete, 0},
        {"mark_mid_line", "ab\x1a" "cd", End::Complete, 0},
        {"mark_at_line_start", "ab\r\n\x1a" "cd", End::EndMark, 4},
        {"long_line", "ab\r\n" + std::string(3682, 'x'), End::LineTooLong, 4},
    };
    TempDir dir;
    NoticeCatcher catcher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text::CTextBuf buffer;
        ASSERT_TRUE(buffer.Load(dir.Write(c.name, c.bytes), 8));
        EXPECT_EQ(buffer.GetLoadEnd(), c.end);
        EXPECT_EQ(buffer.GetLoadEndOffset(), c.offset);
    }
}

// The 1000 lines of 13 bytes make 13000 bytes, well over 3681, but the limit holds for a single
// line. If LF alone did not end a line, the load would stop with a notice.
TEST(TextBuf, LfOnlyFileLongerThanTheLimitLoadsWhole)
{
    TempDir dir;
    NoticeCatcher catcher;
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "line of text\n";
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", bytes), 8));
    EXPECT_EQ(buffer.GetLineCount(), 1000);
    EXPECT_TRUE(catcher.notices.empty());
}

TEST(TextBuf, ExpandedLineLongerThan4095IsKeptWhole)
{
    TempDir dir;
    text::CTextBuf buffer;
    // The limit counts bytes in the file, not the width after expansion: 3000 tabs pass, and at 16
    // columns each they become 48000 spaces.
    ASSERT_TRUE(buffer.Load(dir.Write("f", std::string(3000, '\t')), 16));
    EXPECT_EQ(LinesOf(buffer), std::vector<std::string>{std::string(48000, ' ')});
}

TEST(TextBuf, LinesAcrossReadBlocksStayWhole)
{
    TempDir dir;
    std::string bytes;
    const std::string line = "0123456789 abcdefghijklmnopqrstuvwxyz 0123456789";
    // Each line takes 50 bytes with its line end, so line starts shift against any boundary at a
    // larger power of two. The loop ends at 188744 lines, just over 9 MiB.
    while (bytes.size() < (9u << 20))
        bytes += line + "\r\n";
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", bytes), 8));
    ASSERT_EQ(static_cast<std::size_t>(buffer.GetLineCount()), bytes.size() / (line.size() + 2));
    // An assertion, so the loop stops at the first wrong line and does not report thousands.
    for (text::LineIndex i = 0; i < buffer.GetLineCount(); ++i)
        ASSERT_EQ(*buffer.GetLinePos(i), line) << "line " << i;
}

// An empty file counts as a failure, just like a missing one or a folder. None of them leaves
// lines or a file name behind.
TEST(TextBuf, FailedLoadsLeaveTheBufferEmpty)
{
    TempDir dir;
    const std::string empty = dir.Write("empty", "");
    std::filesystem::create_directory(dir.Join("folder"));
    for (const std::string& path : {empty, dir.Join("missing"), dir.Join("folder")}) {
        SCOPED_TRACE(path);
        text::CTextBuf buffer;
        EXPECT_FALSE(buffer.Load(path, 8));
        EXPECT_EQ(buffer.GetLineCount(), 0);
        EXPECT_EQ(buffer.GetFileName(), "");
    }
}

// The second load replaces the lines rather than adding to them and raises the revision to 1. A
// failed load afterwards does not bring the old lines back: the buffer ends up empty.
TEST(TextBuf, LoadingAgainReplacesTheLines)
{
    TempDir dir;
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("a", "one\ntwo\n"), 8));
    ASSERT_TRUE(buffer.Load(dir.Write("b", "three\n"), 8));
    EXPECT_EQ(buffer.GetLineCount(), 1);
    EXPECT_EQ(*buffer.GetLinePos(0), "three");
    EXPECT_EQ(buffer.GetRevision(), 1u);
    EXPECT_FALSE(buffer.Load(dir.Join("missing"), 8));
    EXPECT_EQ(buffer.GetLineCount(), 0);
}

TEST(TextBuf, SpecialFilesAreNeverOpened)
{
    // Opening a device can act on it (a watchdog starts on open); opening a FIFO shows the same
    // way, as an open event.
    TempDir dir;
    const std::string fifo = dir.Join("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Non-blocking, so that the read below returns at once when no event is waiting. Otherwise the
    // passing case would hang.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Must be in place before the load, as inotify reports only what happens after the watch is
    // added.
    ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
    text::CTextBuf buffer;
    EXPECT_FALSE(buffer.Load(fifo, 8));
    // Has to have room for at least one event. With too small a buffer the read would fail even
    // after an open, and the test would pass wrongly.
    char events[256];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the FIFO was opened";
    ::close(watch);
}

TEST(TextBuf, SuccessfulLoadKeepsTheFileName)
{
    TempDir dir;
    const std::string path = dir.Write("f", "x");
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(path, 8));
    EXPECT_EQ(buffer.GetFileName(), path);
}

// The file shrinks between Open and Load, so the loader meets its end earlier than at opening. Cut
// to 7 bytes, "one\r\n" and "tw" remain, and the partial line is kept. Cut to nothing, there are
// no lines.
TEST(TextLoader, FileTruncatedWhileLoadingIsReadAsFarAsItExists)
{
    struct TruncateCase {
        const char* name;
        std::uintmax_t size;
        std::vector<std::string> lines;
    } cases[] = {
        {"to_mid_line", 7, {"one", "tw"}},
        {"to_nothing", 0, {}},
    };
    for (const TruncateCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Write("f", "one\r\ntwo\r\nthree\r\n");
        RecordingMeter meter;
        text::TextLoader loader(8, {}, meter);
        ASSERT_TRUE(loader.Open(path));
        std::filesystem::resize_file(path, c.size);
        loader.Load();
        const text::LineStore lines = loader.TakeLines();
        std::vector<std::string> taken;
        // The lines are copied into strings so that the whole list can be compared at once.
        for (text::LineIndex i = 0; i < lines.Count(); ++i)
            taken.emplace_back(lines[i]);
        EXPECT_EQ(taken, c.lines);
    }
}

// Cancelled once the meter has moved: the load stops on the calling thread and in pieces alike.
TEST(TextLoader, ACancelledLoadKeepsNoLine)
{
    class CancellingMeter : public RecordingMeter {
    public:
        // Turns true with the first recorded value, so the load has already begun when it learns
        // of the cancellation.
        bool Cancelled() const override { return !values.empty(); }
    };
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "0123456789\r\n";
    // The first byte makes the file binary, and its 8000 bytes are 100 rows, so both ways of
    // loading are cancelled.
    const std::string binary = std::string("\x01") + std::string(7999, 'b');
    for (const unsigned threads : {1u, 3u}) {
        for (const std::string& bytes : {text, binary}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << bytes.size() << " bytes");
            TempDir dir;
            CancellingMeter meter;
            text::CTextBuf buffer;
            EXPECT_FALSE(buffer.Load(dir.Write("f", bytes), 8, {.threads = threads}, &meter));
            EXPECT_EQ(buffer.GetLineCount(), 0);
            EXPECT_EQ(buffer.GetFileName(), "");
            // The meter goes back to 0 after a cancelled load too, so no half-filled display is
            // left.
            EXPECT_EQ(meter.values.back(), 0);
        }
    }
}

TEST(TextBuf, GetLinesClipsToTheBuffer)
{
    TempDir dir;
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", "a\nb\nc\n"), 8));
    std::vector<std::string_view> list{"stale"};
    EXPECT_TRUE(buffer.GetLines(0, 10, list));
    EXPECT_EQ(list, (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_TRUE(buffer.GetLines(1, 1, list));
    EXPECT_EQ(list, (std::vector<std::string_view>{"b", "c"}));
    EXPECT_EQ(buffer.GetLinePos(3), nullptr);
    EXPECT_EQ(buffer.GetLinePos(-1), nullptr);

    text::CTextBuf empty;
    EXPECT_FALSE(empty.GetLines(0, 10, list));
    EXPECT_TRUE(list.empty());
}

TEST(TextBuf, MeterStepsThroughTheLoadAndClears)
{
    TempDir dir;
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "0123456789\r\n";
    const std::string binary = std::string("\x01") + std::string(7999, 'b');
    // The values are compared exactly, with order and repeats. Text moves from 5 to 95 in steps of
    // 10, binary rows in steps of 5 with 100 reported twice. Both begin at 0 and end with 0, which
    // clears the meter.
    struct MeterCase {
        const char* name;
        std::string bytes;
        std::vector<int> values;
    } cases[] = {
        {"text", text, {0, 5, 15, 25, 35, 45, 55, 65, 75, 85, 95, 100, 0}},
        {"binary", binary, {0,  5,  10, 15, 20, 25, 30, 35, 40, 45, 50, 55,
                            60, 65, 70, 75, 80, 85, 90, 95, 100, 100, 0}},
    };
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMeter meter;
        text::CTextBuf buffer;
        ASSERT_TRUE(buffer.Load(dir.Write(c.name, c.bytes), 8, {}, &meter));
        EXPECT_EQ(meter.values, c.values);
    }
}

} // namespace
