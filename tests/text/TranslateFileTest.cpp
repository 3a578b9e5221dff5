/*
 * Checks the decoding of control codes typed in brackets and the rewriting of a file by a table of
 * old and new byte strings. A typed table goes through Decoded first, then TranslateFile reads an
 * input from a temporary folder, writes the output and returns the number of replacements. The
 * tests compare that count, the output bytes, the progress values and the failure text. The block
 * tests place matches around the edges of the blocks read, where a match can be split between two
 * reads.
 */
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "text/Progress.h"
#include "text/TextBuf.h"
#include "text/TranslationTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

class RecordingMeter : public text::Progress {
public:
    void SetMeter(int percent) override { values.push_back(percent); }
    std::vector<int> values;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Takes the table by value because the decoding changes its argument in place. The caller's typed
// table, such as that of a const test case, stays as it was.
text::TranslationTable Decoded(text::TranslationTable table)
{
    text::DecodeTranslationTable(table);
    return table;
}

TEST(DecodeControlCodes, ReadsThreeCharactersInBrackets)
{
    // A code is an opening bracket, exactly three characters and a closing bracket; anything else
    // is copied. The number is read as far as its digits go and cut to one byte: 300 gives 300 -
    // 256 = 44, a comma, -1 gives 0xff, "12x" gives 12 and "abc" gives 0. In "[[065]]" the first
    // bracket has no closing one four places on, so it is copied and the code starts at the
    // second.
    const struct {
        const char* typed;
        std::string bytes;
    } cases[] = {
        {"[013][010]", "\r\n"},
        {"a[9]b", "a[9]b"},
        {"[1234]", "[1234]"},
        {"[ 65]", "A"},
        {"[abc]", std::string(1, '\0')},
        {"[300]", ","},
        {"[-01]", "\xff"},
        {"[12x]", "\x0c"},
        {"x[065", "x[065"},
        {"[[065]]", "[A]"},
        {"[065]]", "A]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(text::DecodeControlCodes(c.typed), c.bytes);
    }
}

struct TranslateCase {
    const char* name;
    text::TranslationTable table; // as typed
    std::string input;
    std::string output;
    std::uint64_t translations;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as TranslateCase.
void PrintTo(const TranslateCase& c, std::ostream* out)
{
    *out << c.name;
}

class TranslateFile : public testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateFile, RewritesTheInput)
{
    const TranslateCase& c = GetParam();
    TempDir dir;
    // Starts with text in it, so that the check for an empty string proves a successful call
    // clears it.
    std::string failure = "not cleared";
    EXPECT_EQ(text::CTextBuf::TranslateFile(dir.Write("in", c.input), dir.Join("out"),
                                            Decoded(c.table), &failure),
              c.translations);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadAll(dir.Join("out")), c.output);
}

// Since 7 is odd, its multiples pass through all 256 byte values before repeating; 1000 bytes hold
// each value at least three times, NUL and line ends included.
std::string Binary()
{
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    return bytes;
}

std::string Repeated(const std::string& text, int times)
{
    std::string bytes;
    for (int i = 0; i < times; ++i)
        bytes += text;
    return bytes;
}

// Rows are tried in table order at each position, so "ab" wins over a later, longer "abc".
// Replaced text is not searched again: "aa" with the row a to aa gives "aaaa". A row that replaces
// a byte by itself still counts: in "abcd" nine times, a, b and c match, which makes 27. The run
// of tabs has three in each of nine pieces and one at the end, which makes 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateFile,
    testing::Values(
        TranslateCase{"crlf_to_lf", {{"[013][010]", "[010]"}}, "a\r\nb\r\n\rc\n", "a\nb\n\rc\n", 2},
        TranslateCase{"earlier_row_wins", {{"ab", "X"}, {"abc", "Y"}}, "abc", "Xc", 1},
        TranslateCase{"empty_new_deletes", {{",", ""}}, "a,b,,c", "abc", 3},
        TranslateCase{"no_overlapping_matches", {{"aa", "b"}}, "aaaa", "bb", 2},
        TranslateCase{"row_past_the_end", {{"xyz", "!"}}, "abxy", "abxy", 0},
        TranslateCase{"empty_input", {{"a", "b"}}, "", "", 0},
        TranslateCase{"empty_table_copies", {}, Binary(), Binary(), 0},
        TranslateCase{"new_not_looked_at_again", {{"a", "aa"}, {"aa", "X"}}, "aa", "aaaa", 2},
        TranslateCase{"many_first_bytes", {{"b", "B"}, {"[000]", "0"}}, std::string("ab\0c", 4),
                      "aB0c", 2},
        TranslateCase{"one_byte_row_in_runs_and_alone", {{"[009]", " "}},
                      Repeated("a\tbc\t\t", 9) + "\t", Repeated("a bc  ", 9) + " ", 28},
        TranslateCase{"one_byte_rows_first_row_of_a_byte_wins",
                      {{"a", "b"}, {"b", "c"}, {"a", "z"}, {"c", "c"}}, Repeated("abcd", 9),
                      Repeated("bccd", 9), 27}),
    testsupport::CaseName());

// A match that straddles the end of the first block read, at every offset.
TEST(TranslateFileBlocks, MatchAcrossTheFirstBlockEdge)
{
    TempDir dir;
    const std::string old = "<" + std::string(40, '=') + ">";
    const text::TranslationTable table = Decoded({{old, "#"}, {"<", "("}});
    const std::size_t block = text::CTextBuf::kTranslateBlock;
    // The old text is 42 bytes long. The first offset, block - 43, ends it one byte before the
    // edge, and the last, block + 1, starts it one byte after, so each way of splitting it is met
    // in between.
    for (std::size_t before = block - old.size() - 1; before <= block + 1; ++before) {
        SCOPED_TRACE(before);
        // The input ends in the first ten bytes of the old text. That beginning must not be held
        // back as a possible match: its "<" falls to the second row and the nine "=" are copied,
        // which makes three translations with the "#" and the single "<".
        const std::string input = std::string(before, 'x') + old + "<" + old.substr(0, 10);
        const std::string expected = std::string(before, 'x') + "#((" + old.substr(1, 9);
        EXPECT_EQ(text::CTextBuf::TranslateFile(dir.Write("in", input), dir.Join("out"), table), 3u);
        // Compared inside EXPECT_TRUE so that a failure does not print both long strings.
        EXPECT_TRUE(ReadAll(dir.Join("out")) == expected);
    }
}

// Over many blocks, with the carried bytes shifting every edge, the output is what the rows
// give when applied to the whole input at once.
TEST(TranslateFileBlocks, ManyBlocksAsInOne)
{
    TempDir dir;
    const std::string old = "<" + std::string(40, '=') + ">";
    const text::TranslationTable table = Decoded({{old, "#"}, {"<", "("}, {"q[013]", ""}});
    std::string input;
    std::string expected;
    std::uint64_t count = 0;
    // The run of x changes its length from piece to piece, 0, 13, 51, 52, 6 and so on, so the
    // matches do not keep one distance from the block edges. Each piece holds three matches: the
    // long text, the "<" and the "q\r", which is deleted.
    for (std::size_t length = 0; input.size() < 12 * text::CTextBuf::kTranslateBlock;
         length = (length * 7 + 13) % 53) {
        input += std::string(length, 'x') + old + "<q\r";
        expected += std::string(length, 'x') + "#(";
        count += 3;
    }
    EXPECT_EQ(text::CTextBuf::TranslateFile(dir.Write("in", input), dir.Join("out"), table), count);
    EXPECT_TRUE(ReadAll(dir.Join("out")) == expected);
}

TEST(TranslateFileMeter, SmallFileGoesFrom5StraightTo100)
{
    TempDir dir;
    RecordingMeter meter;
    text::CTextBuf::TranslateFile(dir.Write("in", "abc"), dir.Join("out"), {}, nullptr, &meter);
    // The whole sequence is compared, so an extra step for these three bytes or a missing 0 at the
    // end fails the test.
    EXPECT_EQ(meter.values, (std::vector<int>{5, 100, 100, 0}));
}

TEST(TranslateFileFailure, SameFileIsRefusedWithoutTouchingIt)
{
    TempDir dir;
    const std::string input = dir.Write("in", "a\r\n");
    fs::create_hard_link(input, dir.Join("hard"));
    fs::create_symlink(input, dir.Join("soft"));
    const std::string cwd = fs::current_path();
    // The working folder belongs to the whole process. It is changed so that the relative names
    // "in" and "./in" reach the input, and put back below for the tests that follow.
    fs::current_path(dir.Path());
    const char* outputs[] = {"in", "./in", "hard", "soft"};
    for (const char* output : outputs) {
        SCOPED_TRACE(output);
        std::string failure;
        EXPECT_EQ(text::CTextBuf::TranslateFile(input, output, Decoded({{"[013]", ""}}), &failure),
                  0u);
        EXPECT_EQ(failure, "Cannot overwrite input file");
    }
    fs::current_path(cwd);
    EXPECT_EQ(ReadAll(input), "a\r\n");
    // The input and "hard" are two names of one file. Had a refused call put a new file in place
    // of either, the count would have dropped to 1.
    EXPECT_EQ(fs::hard_link_count(input), 2u);
}

TEST(TranslateFileFailure, SaysWhichFileAndWhy)
{
    TempDir dir;
    const std::string input = dir.Write("in", "abc");
    const std::string old = dir.Write("old", "kept");
    std::string failure;
    // The missing input must be noticed before the output is created, hence the check that no
    // output exists.
    EXPECT_EQ(text::CTextBuf::TranslateFile(dir.Join("missing"), dir.Join("out"), {}, &failure), 0u);
    EXPECT_EQ(failure, "Cannot read " + dir.Join("missing") + ": No such file or directory");
    EXPECT_FALSE(fs::exists(dir.Join("out")));

    EXPECT_EQ(text::CTextBuf::TranslateFile(input, dir.Path(), {}, &failure), 0u);
    EXPECT_EQ(failure, "Cannot write " + dir.Path() + ": Is a directory");

    // On Linux, /dev/full can be opened but fails each write with a full-disk error, so this
    // reaches a failure after the opening.
    EXPECT_EQ(text::CTextBuf::TranslateFile(input, "/dev/full", {}, &failure), 0u);
    EXPECT_NE(failure.find("Cannot write /dev/full"), std::string::npos);
    EXPECT_EQ(ReadAll(old), "kept");
}

} // namespace
