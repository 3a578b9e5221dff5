#include "platform/Hooks.h"
#include "search/FoundLines.h"
#include "search/SearchThd.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "text/MatchingLines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each found line as "LINE:COLUMN:TEXT {begin-end ...}" (line and column 1-based, the spans
// 0-based offsets into the text), then "+N" for lines only counted.
std::vector<std::string> Described(const search::FoundLines& found)
{
    std::vector<std::string> described;
    for (const search::FoundLine& line : found.lines) {
        std::string row = std::to_string(line.line + 1) + ":" + std::to_string(line.column + 1)
                          + ":" + std::string(found.Text(line)) + " {";
        for (std::size_t i = 0; i < line.spanCount; ++i) {
            // Spans are kept in found and not in the line, so they have to be asked for through
            // the result that holds the line.
            const search::MatchSpan& span = found.Spans(line)[i];
            row += (i == 0 ? "" : " ") + std::to_string(span.begin) + "-" + std::to_string(span.end);
        }
        described.push_back(row + "}");
    }
    // The count row appears only when lines were left out, so a case whose lines are all kept
    // lists no "+0".
    if (found.more != 0)
        described.push_back("+" + std::to_string(found.more));
    return described;
}

// 200 bytes make rows of 80, 80 and 40, and the NUL at the start makes the file binary. HOOK at 78
// leaves "HO" as the last two bytes of row 1. The lower-case hook at 170 is at offset 10 of row 3,
// which starts at 160.
std::string Binary()
{
    std::string bytes(200, 'b');
    bytes[0] = '\0';
    bytes.replace(78, 4, "HOOK"); // runs across the end of the first row
    bytes.replace(170, 4, "hook");
    return bytes;
}

// One file and one search. The members are filled by position in kCases, so a new one placed in
// the middle shifts the values of every case.
struct LinesCase {
    const char* name;
    std::string bytes;
    std::string text;
    bool matchCase = false;
    bool wholeWords = false;
    text::MatchingLines::Options options = {};
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << c.name;
}

// Columns and spans refer to the text as shown: with tab size 8, "\tx\ty" puts x at 8 and y at 16,
// hence column 17 and span 16-17. A match that runs over a line end is reported once, on the line
// where it begins, with its span ending at that line's end. In the options the first number is the
// tab size, the second the most lines kept and the third the bytes of text kept. The UTF-16 bytes
// carry their length, 22, because they hold NULs.
const LinesCase kCases[] = {
    {"LineFeeds", "one the\ntwo\nthe three\n", "the", false, false, {},
     {"1:5:one the {4-7}", "3:1:the three {0-3}"}},
    {"CarriageReturnLineFeeds", "a\r\nb x\r\nx\r\n", "x", false, false, {},
     {"2:3:b x {2-3}", "3:1:x {0-1}"}},
    {"LoneCarriageReturns", "a x\rb\rc x", "x", false, false, {}, {"1:3:a x {2-3}", "3:3:c x {2-3}"}},
    {"MixedLineEnds", "x\r\n\nx\rx\n", "x", false, false, {}, {"1:1:x {0-1}", "3:1:x {0-1}", "4:1:x {0-1}"}},
    {"TabsExpandedAsTheViewerShowsThem", "\tx\ty", "y", false, false, {},
     {"1:17:        x       y {16-17}"}},
    {"TabsKeptWithTabSizeZero", "\tx\ty", "y", false, false, {0}, {"1:4:\tx\ty {3-4}"}},
    {"EveryMatchOfALineCaseIgnored", "The THE the x", "the", false, false, {},
     {"1:1:The THE the x {0-3 4-7 8-11}"}},
    {"CaseMatters", "The THE the", "THE", true, false, {}, {"1:5:The THE the {4-7}"}},
    {"WholeWordsOnly", "other the xthe\nthere\n", "the", false, true, {},
     {"1:7:other the xthe {6-9}"}},
    {"DistanceInALine", "alpha, beta\nalpha.......... beta\n", "alpha[3]beta", false, false, {},
     {"1:1:alpha, beta {0-11}"}},
    {"DistanceAcrossALineEnd", "x\nsome alpha\nbeta gamma\n", "alpha[2]beta", false, false, {},
     {"2:6:some alpha {5-10}"}},
    {"SpaceAcrossALineEnd", "one\r\ntwo\r\n", "one two", false, false, {}, {"1:1:one {0-3}"}},
    {"AcrossAndInLineInOrder", "alpha\nbeta alpha beta\nalpha\n\nbeta", "alpha[1]beta", false, false,
     {}, {"1:1:alpha {0-5}", "2:6:beta alpha beta {5-15}"}},
    {"BinaryRows", Binary(), "hook", false, false, {},
     {"1:79: " + std::string(77, 'b') + "HO {78-80}", "3:11:" + std::string(10, 'b') + "hook"
      + std::string(26, 'b') + " {10-14}"}},
    {"ManyMatchesKeepTheMostAndCountTheRest", "x\nx\nx\nx\nx\n", "x", false, false, {8, 3},
     {"1:1:x {0-1}", "2:1:x {0-1}", "3:1:x {0-1}", "+2"}},
    {"LongTextCutWithItsSpans", "abc x x x", "x", false, false, {8, 0, 6},
     {"1:5:abc x  {4-5}"}},
    {"NoMatch", "nothing here\n", "zzz", false, false, {}, {}},
    {"Utf16LittleEndianByItsText", std::string("\xFF\xFE" "a\0 \0x\0\r\0\n\0b\0\r\0\n\0\xC9\0X\0", 22),
     "\xC3\xA9x", false, false, {}, {"3:1:\xC3\x89X {0-3}"}},
};

class MatchingLinesTable : public testing::TestWithParam<LinesCase> {};

// Checks loaded apart from the rows, since a file that failed to load would also give no lines, as
// the NoMatch case does.
TEST_P(MatchingLinesTable, FindsTheLinesTheViewerStopsAt)
{
    const LinesCase& c = GetParam();
    testsupport::TempDir dir;
    const text::MatchingLines matching(c.text, c.matchCase, c.wholeWords, c.options);
    search::FoundLines found;
    matching.FindInFile(dir.Write("f", c.bytes), found);
    EXPECT_TRUE(found.loaded);
    EXPECT_EQ(Described(found), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchingLinesTable, testing::ValuesIn(kCases),
                         testsupport::CaseName());

// Every match of every matching line is counted, also those of lines only counted and those
// past a text cut short; without spans each line counts once.
TEST(MatchingLines, CountsEveryMatchOfTheMatchingLines)
{
    struct Case {
        const char* name;
        text::MatchingLines::Options options;
        std::uint64_t matches;
    } cases[] = {
        {"all kept", {}, 6},
        {"one kept, the rest counted", {8, 1}, 6},
        {"texts cut short", {8, 0, 2}, 6},
        {"without spans", {8, 0, 0, false}, 3},
    };
    testsupport::TempDir dir;
    const std::string path = dir.Write("f", "x x\nnone\nx\nx x x\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search::FoundLines found;
        text::MatchingLines(std::string("x"), false, false, c.options).FindInFile(path, found);
        EXPECT_EQ(found.matches, c.matches);
    }
}

// The lines around each kept matching line are its context, once each and in line order; no
// matching line (kept or only counted) is context, and the texts are cut as the lines' are.
TEST(MatchingLines, KeepsTheLinesAroundTheMatchingOnesAsContext)
{
    struct Case {
        const char* name;
        text::MatchingLines::Options options;
        std::vector<std::string> context; // "LINE:TEXT", 1-based
    } cases[] = {
        {"none asked", {}, {}},
        {"one before and after", {.before = 1, .after = 1},
         {"1:a", "3:bcd", "4:c", "6:d", "8:f"}},
        {"before only, ranges meeting", {.before = 2}, {"1:a", "3:bcd", "4:c", "7:e", "8:f"}},
        {"around the kept line only", {.most = 1, .after = 3}, {"3:bcd", "4:c"}},
        {"cut as the lines are", {.longestText = 1, .after = 1}, {"3:b", "6:d"}},
    };
    testsupport::TempDir dir;
    const std::string path = dir.Write("f", "a\nx\nbcd\nc\nx\nd\ne\nf\nxx\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search::FoundLines found;
        text::MatchingLines(std::string("x"), false, false, c.options).FindInFile(path, found);
        std::vector<std::string> context;
        for (const search::FoundLine& line : found.context) {
            EXPECT_EQ(line.spanCount, 0u);
            context.push_back(std::to_string(line.line + 1) + ":" + std::string(found.Text(line)));
        }
        EXPECT_EQ(context, c.context);
    }
}

// Lines of C-like source over several blocks of the stream: tab-indented, now and then a control
// byte, a line end of the kind asked for, and the word "needle" in some lines, in either case.
std::string Source(std::size_t size, const char* lineEnd, std::uint32_t seed)
{
    // Control bytes past the first 999 bytes only, which tell a text file from a binary one.
    std::string bytes;
    while (bytes.size() < text::CTextBuf::kDetectLength)
        bytes += std::string("/* plain */") + lineEnd;
    while (bytes.size() < size) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t pick = seed >> 16;
        bytes.append(pick % 4, '\t');
        bytes += pick % 7 == 0 ? "if (x)\x01 return" : "int value = other;";
        if (pick % 13 == 0)
            bytes += pick % 2 ? " Needle" : " xneedle needle";
        bytes.append(pick % 90, 'a');
        bytes += lineEnd;
    }
    return bytes;
}

std::string Inserted(std::string bytes, std::size_t at, std::string_view what)
{
    return bytes.insert(bytes.find('\n', at) + 1, what);
}

// A file read as a stream of lines without loading it gives the lines, the stop and the line
// count of the load, across the edges of its blocks and past its odd lines.
TEST(MatchingLines, StreamedLinesAreThoseOfTheLoad)
{
    constexpr std::size_t kSize = 3 << 20;
    const std::string lf = Source(kSize, "\n", 1);
    struct Case {
        const char* name;
        std::string bytes;
        std::string text = "needle";
        bool matchCase = false;
        bool wholeWords = false;
        int tabSize = 8;
        std::size_t longestLine = text::CTextBuf::kMaxLineLength;
    } cases[] = {
        {"line feeds", lf},
        {"case matters", lf, "needle", true},
        {"whole words", lf, "needle", false, true},
        {"tabs kept", lf, "needle", false, false, 0},
        {"carriage returns and line feeds", Source(kSize, "\r\n", 2)},
        {"lone carriage returns", Source(kSize, "\r", 3)},
        {"a lone carriage return among line feeds", Inserted(lf, 1'500'000, "a\rneedle\r")},
        {"an end mark inside a line", Inserted(lf, 1'200'000, "needle\x1a needle\n")},
        {"an end mark ends the load", Inserted(lf, 1'200'000, "\x1aneedle\n")},
        {"a line too long ends the load",
         Inserted(lf, 1'100'000, std::string(3682, 'n') + "\n" + lf.substr(0, 990) + "needle\n")},
        {"lines of the longest length",
         Inserted(lf, 1'100'000, "needle" + std::string(3675, 'n') + "\n" + std::string(3681, 'n') + "\n")},
        {"a longer limit",
         Inserted(lf, 1'100'000, std::string(5000, 'n') + "\n" + lf.substr(0, 990) + "needle\n"), "needle",
         false, false, 8, 6000},
        {"a UTF-8 mark", "\xEF\xBB\xBFneedle\n" + lf},
        {"no line end after the last line", lf + "a needle"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("f", c.bytes);
        const text::MatchingLines matching(c.text, c.matchCase, c.wholeWords,
                                           {.tabSize = c.tabSize, .longestLine = c.longestLine});
        search::FoundLines streamed;
        matching.FindInFile(path, streamed);
        text::MatchingLines::StreamEnd end;
        ASSERT_TRUE(matching.StreamLines(path, [](text::LineIndex, std::string_view, std::size_t) {}, end));

        text::CTextBuf buffer;
        ASSERT_TRUE(buffer.Load(path, c.tabSize, {.maxLineLength = c.longestLine, .threads = 1,
                                                  .noticesShown = false}));
        search::FoundLines loaded;
        matching.FindInBuffer(buffer, loaded);
        EXPECT_EQ(Described(streamed), Described(loaded));
        EXPECT_EQ(streamed.matches, loaded.matches);
        EXPECT_EQ(end.end, buffer.GetLoadEnd());
        EXPECT_EQ(end.offset, buffer.GetLoadEndOffset());
        EXPECT_EQ(end.lines, buffer.GetLineCount());
    }
}

// The same found is passed to each search, so this also checks that a search replaces the lines
// and the notice of the one before.
TEST(MatchingLines, LoadStopsAreSaidAndTheLinesBeforeKept)
{
    testsupport::TempDir dir;
    const text::MatchingLines matching("x", false, false, {});
    search::FoundLines found;
    matching.FindInFile(dir.Write("mark", "x\n\x1a\nx\n"), found);
    EXPECT_TRUE(found.loaded);
    EXPECT_EQ(Described(found), std::vector<std::string>{"1:1:x {0-1}"});
    EXPECT_EQ(found.notice, "an end-of-file mark (0x1A) at byte 2 ends the load after line 1");

    matching.FindInFile(dir.Write("long", "x\n" + std::string(4000, 'y') + "\nx\n"), found);
    EXPECT_EQ(Described(found), std::vector<std::string>{"1:1:x {0-1}"});
    EXPECT_EQ(found.notice, "a line longer than 3681 bytes ends the load after line 1");

    // Without a limit, as the viewer set to "Longest line" 0 loads it, the long line is taken.
    const text::MatchingLines anyLength("x", false, false, {8, 0, 0, false, 0});
    // Searches the file written just above again, so this step depends on the name "long".
    anyLength.FindInFile(dir.Join("long"), found);
    EXPECT_TRUE(found.notice.empty());
    // Stops the test if the second line is missing, because the next check indexes it. That line
    // number is 0-based, so 2 is the third line.
    ASSERT_EQ(found.lines.size(), 2u);
    EXPECT_EQ(found.lines[1].line, 2);
}

// A missing file need only give some notice, while for an empty file the exact words are checked.
TEST(MatchingLines, AFileThatCannotBeLoadedSaysWhy)
{
    testsupport::TempDir dir;
    const text::MatchingLines matching("x", false, false, {});
    search::FoundLines found;
    matching.FindInFile(dir.Join("missing"), found);
    EXPECT_FALSE(found.loaded);
    EXPECT_TRUE(found.lines.empty());
    EXPECT_FALSE(found.notice.empty());
    matching.FindInFile(dir.Write("empty", ""), found);
    EXPECT_FALSE(found.loaded);
    EXPECT_EQ(found.notice, "the file is empty");
}

// The loads of a search's line finder run on the search's threads: the program's notices belong
// to the thread that installed them and are never shown from there.
TEST(MatchingLines, ASearchsLoadsCallNoHookOffTheThreadThatInstalledIt)
{
    testsupport::TempDir dir;
    std::string lines;
    for (int i = 0; i < 400; ++i)
        lines += "line " + std::to_string(i) + " hit\n";
    const std::string tooLong = lines + std::string(4000, 'y') + "\n";
    for (int i = 0; i < 24; ++i)
        dir.Write("f" + std::to_string(i) + ".txt", i % 4 == 0 ? tooLong : lines);

    const std::thread::id installer = std::this_thread::get_id();
    std::atomic<int> offThread = 0;
    const auto count = [&] {
        if (std::this_thread::get_id() != installer)
            ++offThread;
    };
    platform::SetNoticeHook([&](std::string_view) { count(); });
    search::CSearchCrit criteria;
    criteria.m_text = "hit";
    criteria.m_specs = "*.txt";
    criteria.m_paths = dir.Path();
    const text::MatchingLines matching("hit", false, false, {});
    search::CSearchThd search(criteria, {});
    search.SetThreads(3);
    search.SetLineFinder([&matching](const std::string& path, search::FoundLines& found) {
        matching.FindInFile(path, found);
    });
    search.Progress().SetWindowExists(true);
    ASSERT_TRUE(search.Start());
    search.Wait();
    platform::SetNoticeHook({});

    EXPECT_EQ(offThread, 0);
    ASSERT_EQ(search.FoundLinesList().size(), 24u);
    for (const search::FoundLines& found : search.FoundLinesList())
        EXPECT_EQ(found.lines.size(), 400u);
}

} // namespace

// A search that reads each file once, its lines found in place of its test, finds the files and
// lines that the test and the finder after it find: also where the lines stop before a match
// the test sees, and in files the lines cannot be streamed from.
TEST(MatchingLines, FilesReadOnceAreFoundAsTheTestFindsThem)
{
    testsupport::TempDir dir;
    dir.Write("plain.txt", "a hit\nnone\n\thit again\n");
    dir.Write("none.txt", "nothing\n");
    dir.Write("after-mark.txt", "x\n\x1ahit\n");
    dir.Write("after-long-line.txt", std::string(4000, 'y') + "\nhit\n");
    dir.Write("binary.txt", std::string("\0\0hit", 5));
    dir.Write("utf16.txt", std::string("\xFF\xFEh\0i\0t\0", 8));
    dir.Write("empty.txt", "");
    const auto search = [&](bool readOnce) {
        search::CSearchCrit criteria;
        criteria.m_text = "hit";
        criteria.m_specs = "*.txt";
        criteria.m_paths = dir.Path();
        const text::MatchingLines matching("hit", false, false, {});
        search::CSearchThd thread(criteria, {});
        thread.SetThreads(1);
        thread.SetLineFinder([&matching](const std::string& path, search::FoundLines& found) {
            matching.FindInFile(path, found);
        });
        if (readOnce)
            thread.SetFileDecider([&matching](const search::WalkFile& file, search::FoundLines& found) {
                matching.DecideFile(file, found);
            });
        thread.Progress().SetWindowExists(true);
        EXPECT_TRUE(thread.Start());
        thread.Wait();
        std::vector<std::string> described;
        for (std::size_t i = 0; i < thread.Found().size(); ++i) {
            described.push_back(thread.Found()[i] + " " + thread.FoundLinesList()[i].notice);
            for (const std::string& line : Described(thread.FoundLinesList()[i]))
                described.push_back(line);
        }
        return described;
    };
    const std::vector<std::string> tested = search(false);
    // Five files (not none.txt, not empty.txt), four lines in three of them.
    EXPECT_EQ(tested.size(), 9u);
    EXPECT_EQ(search(true), tested);
}

// A search that takes lines early gets a big file's lines in several parts while they are
// found, each file's lines together and in the order the search commits the files, the same
// lines as taken with their files.
TEST(MatchingLines, LinesTakenEarlyComeInTheSearchsOrder)
{
    testsupport::TempDir dir;
    std::string big;
    while (big.size() < (3 << 20))
        big += "a hit on a line of the big file\n";
    for (const char* name : {"a.txt", "c.txt", "d.txt"})
        dir.Write(name, "one hit\nno\nhit two\n");
    dir.Write("b.txt", big);
    const auto search = [&](unsigned threads, bool early) {
        search::CSearchCrit criteria;
        criteria.m_text = "hit";
        criteria.m_specs = "*.txt";
        criteria.m_paths = dir.Path();
        const text::MatchingLines matching("hit", false, false, {.spans = false});
        search::CSearchThd thread(criteria, {});
        thread.SetThreads(threads);
        thread.SetLineFinder([&matching](const std::string& path, search::FoundLines& found) {
            matching.FindInFile(path, found);
        });
        thread.SetFileDecider([&matching](const search::WalkFile& file, search::FoundLines& found) {
            matching.DecideFile(file, found);
        });
        std::vector<std::string> taken; // each file's lines, a part each time the file changes
        int parts = 0;
        std::string last;
        thread.SetFoundSink(
            [&](const std::string& path, search::FoundLines& found) {
                if (found.lines.empty())
                    return;
                ++parts;
                if (path != last)
                    taken.push_back(path + ":");
                last = path;
                for (const search::FoundLine& line : found.lines)
                    taken.back() += std::to_string(line.line) + ",";
            },
            early);
        thread.Progress().SetWindowExists(true);
        EXPECT_TRUE(thread.Start());
        thread.Wait();
        return std::pair(taken, parts);
    };
    const auto [whole, wholeParts] = search(1, false);
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_EQ(wholeParts, 4);
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        const auto [early, parts] = search(threads, true);
        EXPECT_EQ(early, whole);
        if (threads == 1) {
            EXPECT_GT(parts, 5); // the big file's lines in parts, the others whole
        }
    }
}

// A search cancelled while a file's lines are found stops reading the file, keeping the lines
// found before.
TEST(MatchingLines, AStopAskedEndsTheFilesLines)
{
    testsupport::TempDir dir;
    const std::string path = dir.Write("f", "hit\nhit\nhit\n");
    const text::MatchingLines matching("hit", false, false, {});
    int asked = 0;
    const std::function<bool()> stopAsked = [&asked] { return ++asked > 1; };
    search::FoundLines found;
    found.stopAsked = &stopAsked;
    matching.FindInFile(path, found);
    EXPECT_TRUE(found.loaded);
    EXPECT_EQ(Described(found), std::vector<std::string>{"1:1:hit {0-3}"});
}
