// The load in pieces gives what the one-thread load gives: the same lines, the same stop at the
// same offset with the same notice, and the same meter values in the same order.
#include "platform/Hooks.h"
#include "support/CaseName.h"
#include "support/RandomLoadFile.h"
#include "support/TempDir.h"
#include "text/Progress.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

// Keeps each value as it comes, so a repeated, missing or misplaced step makes two loads differ.
class RecordingMeter : public text::Progress {
public:
    void SetMeter(int percent) override { values.push_back(percent); }
    std::vector<int> values;
};

// Everything a load shows to its caller, gathered so that two loads can be compared with a single
// ==.
struct Loaded {
    bool loaded = false;
    bool text = false;
    std::vector<std::string> lines;
    text::CTextBuf::LoadEnd end = text::CTextBuf::LoadEnd::Complete;
    std::uint64_t endOffset = 0;
    std::vector<std::string> notices;
    std::vector<int> meter;

    // Defaulted, so a field added later takes part in the comparison by itself.
    bool operator==(const Loaded&) const = default;
};

// GoogleTest calls this when a comparison fails. It prints counts instead of thousands of lines,
// so two loads that differ only in a line's text or in a notice look alike here.
void PrintTo(const Loaded& loaded, std::ostream* out)
{
    *out << (loaded.text ? "text" : "binary") << ", " << loaded.lines.size() << " lines, end "
         << static_cast<int>(loaded.end) << " at " << loaded.endOffset << ", "
         << loaded.notices.size() << " notices, meter";
    for (int value : loaded.meter)
        *out << " " << value;
}

Loaded LoadWith(const std::string& path, int tabSize, unsigned threads,
                std::size_t maxLine = text::CTextBuf::kMaxLineLength)
{
    Loaded result;
    // The hook is shared by the whole process and refers to the local result, so it is taken out
    // again right after the load.
    platform::SetNoticeHook([&](std::string_view text) { result.notices.emplace_back(text); });
    RecordingMeter meter;
    text::CTextBuf buffer;
    text::CTextBuf::LoadOptions options;
    options.maxLineLength = maxLine;
    options.threads = threads;
    result.loaded = buffer.Load(path, tabSize, options, &meter);
    platform::SetNoticeHook({});
    result.text = buffer.IsText();
    for (text::LineIndex i = 0; i < buffer.GetLineCount(); ++i)
        result.lines.emplace_back(*buffer.GetLinePos(i));
    result.end = buffer.GetLoadEnd();
    result.endOffset = buffer.GetLoadEndOffset();
    result.meter = meter.values;
    return result;
}

void ExpectTheSameLoads(const std::string& path, int tabSize,
                        std::size_t maxLine = text::CTextBuf::kMaxLineLength)
{
    // The load on one thread is the reference. The other counts cut the file at different places,
    // and 0, which names no number of threads, must give the same load too.
    const Loaded alone = LoadWith(path, tabSize, 1, maxLine);
    for (unsigned threads : {2u, 3u, 7u, 0u}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(LoadWith(path, tabSize, threads, maxLine), alone);
    }
}

std::string Repeat(std::string_view line, int times)
{
    std::string bytes;
    for (int i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

struct PieceCase {
    const char* name;
    std::string bytes;
    int tabSize;
};

// Shows the case's name in messages instead of a dump of its bytes.
void PrintTo(const PieceCase& c, std::ostream* out)
{
    *out << c.name;
}

class LoadInPieces : public testing::TestWithParam<PieceCase> {};

TEST_P(LoadInPieces, GivesTheOneThreadLoad)
{
    const PieceCase& c = GetParam();
    TempDir dir;
    ExpectTheSameLoads(dir.Write("f", c.bytes), c.tabSize);
}

// 300 lines of 14 bytes, 4200 in all, so what a case puts behind them lies well inside the file.
const std::string kLines = Repeat("line of text\r\n", 300);
// One character over the longest line that loads by default, which the case line_of_3681_loads
// shows.
const std::string kLong(3682, 'x');

// The cases place line ends, tabs and stops where a border between pieces could split or misread
// them. A 0x1A ends the load only at the start of a line; inside a line it splits it. Where a file
// holds both that mark and a line too long, the earlier one must win, so both orders are tried,
// although a later piece may meet the other first. The files named binary begin with a control
// byte, which makes them load in rows.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadInPieces,
    testing::Values(
        PieceCase{"crlf", kLines, 8},
        PieceCase{"lf", Repeat("a line\n", 500), 8},
        PieceCase{"lone_cr", Repeat("a line\r", 500), 8},
        PieceCase{"mixed_ends_and_blank_lines", Repeat("a\r\n\r\nb\n\nc\r\rd", 200), 8},
        PieceCase{"no_final_end", kLines + "last", 8},
        PieceCase{"one_line_without_end", std::string(3000, 'y'), 8},
        PieceCase{"only_line_ends", Repeat("\r\n", 2000), 8},
        PieceCase{"tabs_expanded", Repeat("a\tbc\t\td\r\n", 300), 4},
        PieceCase{"tabs_kept_with_size_0", Repeat("a\tb\x1c" "c\r\n", 300), 0},
        PieceCase{"control_bytes_to_spaces", Repeat("a\x1c" "b\x1c\r\n", 300), 8},
        PieceCase{"mark_mid_line_splits", Repeat("ab\x1a" "cd\r\n", 300), 8},
        PieceCase{"mark_at_line_start_late", kLines + kLines + "\x1a" "after\r\n" + kLines, 8},
        PieceCase{"mark_as_last_byte", kLines + "\x1a", 8},
        PieceCase{"mark_at_the_start", "\x1a" + kLines, 8},
        PieceCase{"line_too_long_late", kLines + kLines + kLong + "\r\n" + kLines, 8},
        PieceCase{"line_too_long_then_mark", kLines + kLong + "\r\n\x1a" + kLines, 8},
        PieceCase{"mark_then_line_too_long", kLines + "\x1a" + kLines + kLong, 8},
        PieceCase{"line_of_3681_loads", kLines + std::string(3681, 'x') + "\r\n" + kLines, 8},
        PieceCase{"long_lines_cross_meter_steps", Repeat(std::string(3000, 'z') + "\n", 4), 8},
        PieceCase{"binary_stays_rows", std::string("\x01") + kLines, 8},
        PieceCase{"binary_last_row_short", std::string("\x02") + Repeat(std::string("b\0\x1a\r\n\t", 6), 1001), 8},
        PieceCase{"binary_of_two_rows", std::string("\x03") + std::string(150, 'r'), 8},
        PieceCase{"binary_of_one_row", std::string("\x04\x05"), 8},
        PieceCase{"two_bytes", "a\n", 8}),
    testsupport::CaseName());

// A set limit stops at the same line in pieces; without a limit a line of any length, one
// that spans several pieces too, is taken whole.
TEST(LoadInPieces, FollowsTheLongestLineAllowed)
{
    TempDir dir;
    // The long lines have 200, 20000 and 60000 characters. A limit of 100 stops at the first,
    // 30000 lets two pass and stops at the last, and 0 means no limit.
    const std::string path =
        dir.Write("f", kLines + std::string(200, 'w') + "\r\n" + kLines + std::string(20000, 'v') +
                           "\n" + kLines + std::string(60000, 'u'));
    for (std::size_t maxLine : {std::size_t{0}, std::size_t{100}, std::size_t{30000}}) {
        SCOPED_TRACE(maxLine);
        ExpectTheSameLoads(path, 8, maxLine);
    }
    // The file has 92803 bytes. Cut evenly in seven, a piece is some 13000, so the last line of
    // 60000 has to be joined from several.
    const Loaded whole = LoadWith(path, 8, 7, 0);
    EXPECT_EQ(whole.end, text::CTextBuf::LoadEnd::Complete);
    EXPECT_EQ(whole.lines.back(), std::string(60000, 'u'));
}

// A file of 1 GiB whose first line is too long (a hole follows a line of text) stops the load
// at that line without reading the rest of the file into memory first.
TEST(LoadInPieces, AFirstLineTooLongStopsBeforeTheFileIsRead)
{
    TempDir dir;
    const std::string path = dir.Write("f", std::string(4000, 'x'));
    // Lengthens the file to 1 GiB with a hole that reads as zero bytes, so hardly any disk space
    // is used and no line end follows the 4000 characters.
    ASSERT_EQ(::truncate(path.c_str(), 1LL << 30), 0);
    // Linux gives ru_maxrss in KiB, as the highest use so far. It never falls, so the difference
    // is what the load added to the earlier peak.
    const auto peakKiB = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long before = peakKiB();
    text::CTextBuf buffer;
    buffer.Load(path, 8, {.threads = 4, .noticesShown = false});
    EXPECT_EQ(buffer.GetLineCount(), 0);
    EXPECT_EQ(buffer.GetLoadEnd(), text::CTextBuf::LoadEnd::LineTooLong);
    // 256 * 1024 KiB are 256 MiB, a quarter of the file; reading it whole would go far beyond.
    EXPECT_LT(peakKiB() - before, 256L << 10);
}

// Files of random lines, line ends, tabs, marks and now and then a line over the limit.
TEST(LoadInPieces, RandomFilesGiveTheOneThreadLoad)
{
    TempDir dir;
    // Fixed seeds make the same files on each run, and the trace names the one that failed.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const std::string bytes = RandomLoadFile(seed, 20000);
        // Each fifth seed keeps its tabs with size 0, 8 files of the 40; the others expand them to
        // 4.
        ExpectTheSameLoads(dir.Write("f" + std::to_string(seed), bytes), seed % 5 == 0 ? 0 : 4);
    }
}

} // namespace
