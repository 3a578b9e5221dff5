/*
 * Drives the find, replace and delete calls of text::CTextBuf with small files written to a
 * temporary directory. Most tests are tables: a case struct names the input lines, the call's
 * arguments and the expected outcome, and one parameterised body loads the lines, makes the call
 * and compares. Searches are checked in text and in binary mode, and once more against a plain
 * line-by-line search over a mixed buffer. The replace and delete tests then read the whole buffer
 * back, so an unwanted change to a neighbouring line shows too. Buffers that were never loaded
 * cover the refusals.
 */
#include "platform/CodePage.h"
#include "search/Matching.h"
#include "support/BufferLines.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::LinesOf;
using text::LineIndex;

// Every line gets a line end, the last one too, so an empty string at the end of the list still
// loads as a line of its own: {"abc", ""} gives "abc\r\n\r\n". A line must not contain a line end
// itself, or it would load as two.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Shared by the parameterised and plain fixtures below. GoogleTest builds a new fixture object for
// each case, so no buffer content carries over from one case to the next.
class BufferFixture {
protected:
    text::CTextBuf& Loaded(const std::string& bytes)
    {
        // The check does not stop the test: after a failed load the body goes on and reports its
        // own mismatches as well. The 8 is the tab size, so tabs in the given bytes would come
        // back as spaces.
        EXPECT_TRUE(m_buffer.Load(m_dir.Write("f", bytes), 8));
        return m_buffer;
    }

    // Declared before the buffer, so it is destroyed after it and the directory outlives the
    // buffer loaded from it.
    testsupport::TempDir m_dir;
    text::CTextBuf m_buffer;
};

struct FindCase {
    const char* name;
    std::vector<std::string> lines;
    std::string text;
    bool matchCase;
    bool wholeWords;
    // Both start and line are zero-based. The column is zero-based too and is compared only when
    // found is true.
    LineIndex start;
    bool found;
    LineIndex line; // the line reported, or where line is left without a match
    std::size_t column;
};

// GoogleTest picks this overload up by argument-dependent lookup, so it has to stay in the
// namespace of the struct.
void PrintTo(const FindCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<std::string> kSeven{"zero", "one", "two", "three", "four", "five x", "6",
                                      "x seven", "eight"};

class FindTextCases : public BufferFixture, public testing::TestWithParam<FindCase> {};

TEST_P(FindTextCases, ReportsLineAndColumn)
{
    const FindCase& c = GetParam();
    text::CTextBuf& buffer = Loaded(Joined(c.lines));
    // FindText uses this variable both ways: the start line goes in, and the line of the match or
    // the place where the search ended comes out.
    LineIndex line = c.start;
    // A marker that no case expects as a column. Finding it unchanged after a failed search proves
    // that FindText leaves the column alone when nothing matches.
    std::size_t column = 999;
    EXPECT_EQ(buffer.FindText(c.text, c.matchCase, line, column, c.wholeWords), c.found);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(column, c.found ? c.column : 999u);
}

// Without a match the line ends on the last one, but a start outside the buffer stays as given:
// index 9 of nine lines remains 9. A whole-word search decides by the whole word yet reports the
// first occurrence of the text: "food foo" gives column 0, not 5. The number in brackets is a gap
// in bytes, so "ab[2]cd" passes over "ab...cd" and matches "ab..cd". A backslash before the
// bracket makes it an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    TextMode, FindTextCases,
    testing::Values(
        FindCase{"StartOnTheMatchingLine", kSeven, "x", true, false, 5, true, 5, 5},
        FindCase{"StartAfterIt", kSeven, "x", true, false, 6, true, 7, 0},
        FindCase{"NoMatchLeavesTheLastLine", kSeven, "x", true, false, 8, false, 8, 0},
        FindCase{"StartOutsideTheBuffer", kSeven, "x", true, false, 9, false, 9, 0},
        FindCase{"WholeWordReportsTheFirstOccurrence", {"food foo"}, "foo", true, true, 0, true,
                 0, 0},
        FindCase{"WholeWordMissing", {"food fool"}, "foo", true, true, 0, false, 0, 0},
        FindCase{"CaseIgnored", {"abc", "xx Needle"}, "nEEDLE", false, false, 0, true, 1, 3},
        FindCase{"CaseMatters", {"NEEDLE", "needle"}, "needle", true, false, 0, true, 1, 0},
        FindCase{"Distance", {"ab...cd", "ab..cd"}, "ab[2]cd", true, false, 0, true, 1, 0},
        FindCase{"EscapedBracket", {"a[2]b"}, "a\\[2]b", true, false, 0, true, 0, 0},
        FindCase{"LineLongerThanAnyWorkArea", {std::string(3000, 'a') + "tail"}, "TAIL", false,
                 false, 0, true, 0, 3000},
        // Lines are searched many at a time over the loaded bytes, line ends included: a text
        // that holds a line end, or begins in one, matches no line.
        FindCase{"TextAcrossALineEnd", {"xab", "cdx"}, "b\r\nc", true, false, 0, false, 1, 0},
        FindCase{"TextBeginningInALineEnd", {"xab", "cdx"}, "\ncd", false, false, 0, false, 1, 0},
        FindCase{"WholeWordFailsThenALaterLine", {"food", "x", "a foo"}, "foo", true, true, 0,
                 true, 2, 2},
        FindCase{"AcrossEmptyLines", {"a", "", "", "b c"}, "B C", false, false, 0, true, 3, 0},
        FindCase{"PastManyLines", std::vector<std::string>(10000, "line"), "LINE", false, false,
                 9999, true, 9999, 0}),
    testsupport::CaseName());

// Every search from every start line agrees with testing each line on its own, over lines that
// lie in the loaded block, in copies of edited and inserted lines, and empty ones.
TEST(FindText, AgreesWithALineByLineSearchWhereverTheLinesLie)
{
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // So few characters make matches frequent, in both cases and next to blanks, which the
    // whole-word searches need.
    const std::string letters = "abAB \t";
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 0 to 11, so some of the lines are empty.
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k)
            bytes += letters[random() % letters.size()];
        bytes += i % 7 == 0 ? "\r\n" : "\n";
    }
    testsupport::TempDir dir;
    text::CTextBuf buffer;
    // Tab size 0 keeps the tabs as they are. With expansion the search for a tab would have
    // nothing to find in the loaded lines.
    ASSERT_TRUE(buffer.Load(dir.Write("f", bytes), 0));
    for (LineIndex i = 5; i < buffer.GetLineCount(); i += 9)
        buffer.ReplaceLine(i, std::string(*buffer.GetLinePos(i)) + "ba");
    const std::vector<std::string_view> inserted{"ab", "ba", "", "b a", "ab ab"};
    buffer.InsertLines(40, inserted);

    // No line holds a bracket, so the last text never matches and covers the failed search from
    // every start line. "a[2]b" asks for an "a", two bytes and a "b".
    for (const char* text : {"ab", "BA", "b a", "a[2]b", "\t", "a\\[b"}) {
        for (const bool matchCase : {true, false}) {
            for (const bool wholeWords : {true, false}) {
                SCOPED_TRACE(testing::Message() << text << " case " << matchCase << " words "
                                                << wholeWords);
                const search::SearchPattern pattern =
                    search::MakeSearchPattern(text, matchCase, wholeWords);
                for (LineIndex start = 0; start < buffer.GetLineCount(); start += 13) {
                    // The outcome expected without a match: the last line and the untouched marker
                    // column. The loop below overwrites both at the first line that passes.
                    LineIndex expectedLine = buffer.GetLineCount() - 1;
                    std::size_t expectedColumn = 999;
                    for (LineIndex i = start; i < buffer.GetLineCount(); ++i) {
                        // A copy, because the upper-casing below works in place and must not touch
                        // the buffer. It keeps the length, so a column found in the copy holds for
                        // the line as well.
                        std::string unit(*buffer.GetLinePos(i));
                        if (!matchCase)
                            platform::UpperCaseInPlace(unit.data(), unit.size());
                        if (search::MatchTextUnit(unit, pattern)) {
                            expectedLine = i;
                            // The first occurrence of the pattern's first part, even when a later
                            // one satisfied the whole-word test. This is the column that FindText
                            // reports.
                            expectedColumn = unit.find(pattern.first);
                            break;
                        }
                    }
                    LineIndex line = start;
                    std::size_t column = 999;
                    // The marker doubles as the found flag. Lines here are at most 13 bytes long,
                    // so 999 cannot be a real column.
                    EXPECT_EQ(buffer.FindText(text, matchCase, line, column, wholeWords),
                              expectedColumn != 999);
                    EXPECT_EQ(line, expectedLine);
                    EXPECT_EQ(column, expectedColumn);
                }
            }
        }
    }
}

// Lines copied into the buffer lie against each other without line ends between them.
TEST(FindText, TextAcrossTwoAdjacentCopiedLinesIsNotFound)
{
    testsupport::TempDir dir;
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", "first\n"), 8));
    const std::vector<std::string_view> pasted{"xab", "cdx", "abcd"};
    ASSERT_TRUE(buffer.InsertLines(1, pasted));
    LineIndex line = 0;
    std::size_t column = 0;
    EXPECT_TRUE(buffer.FindText("bc", true, line, column, false));
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 1u);
}

// Binary files: a NUL at the start, rows of 80 bytes.
std::string BinaryWith(std::size_t size, std::size_t at, const std::string& text)
{
    std::string bytes(size, '.');
    bytes[0] = '\0';
    // Overwrites as many bytes as the text has, so the size stays the same. This needs at +
    // text.size() to be no more than size, and at to be 1 or more, or the leading NUL that makes
    // the file binary is lost.
    bytes.replace(at, text.size(), text);
    return bytes;
}

struct BinaryCase {
    const char* name;
    std::string bytes;
    LineIndex start;
    bool found;
    LineIndex line;
    std::size_t column;
};

void PrintTo(const BinaryCase& c, std::ostream* out)
{
    *out << c.name;
}

class FindTextBinaryCases : public BufferFixture, public testing::TestWithParam<BinaryCase> {};

TEST_P(FindTextBinaryCases, ReportsTheRowWhereTheTextBegins)
{
    const BinaryCase& c = GetParam();
    text::CTextBuf& buffer = Loaded(c.bytes);
    // Stops the case if the bytes were taken for text, since the rows and columns below hold only
    // for rows of 80 bytes.
    ASSERT_FALSE(buffer.IsText());
    LineIndex line = c.start;
    std::size_t column = 999;
    EXPECT_EQ(buffer.FindText("hello", false, line, column, false), c.found);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(column, c.found ? c.column : 999u);
}

// Row and column follow from the offset divided by 80: 85 is row 1, column 5, and 190 is row 2,
// column 30. At 77 the text covers bytes 77 to 81 and runs into the second row, yet row 0 is
// reported, where it begins. 200 bytes make three rows, so a failed search ends on row 2.
INSTANTIATE_TEST_SUITE_P(
    BinaryMode, FindTextBinaryCases,
    testing::Values(BinaryCase{"AcrossARowEnd", BinaryWith(200, 77, "HELLO"), 0, true, 0, 77},
                    BinaryCase{"InTheSecondRow", BinaryWith(200, 85, "HeLLo"), 0, true, 1, 5},
                    BinaryCase{"InTheLastRow", BinaryWith(200, 190, "hello"), 0, true, 2, 30},
                    BinaryCase{"StartOnTheLastRow", BinaryWith(200, 190, "hello"), 2, true, 2,
                               30},
                    BinaryCase{"OneRowFile", BinaryWith(50, 40, "hello"), 0, true, 0, 40},
                    BinaryCase{"NoMatch", BinaryWith(200, 77, "help"), 0, false, 2, 0}),
    testsupport::CaseName());

struct ReplaceCase {
    const char* name;
    std::string line;
    std::string replacement;
    // Columns count from 1 and end is included, unlike the zero-based columns that FindText
    // reports.
    std::size_t start;
    std::size_t end;
    bool replaced;
    std::string result;
};

void PrintTo(const ReplaceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReplaceColumnsCases : public BufferFixture, public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceColumnsCases, RewritesTheLine)
{
    const ReplaceCase& c = GetParam();
    // The second line must come back unchanged whatever happens to the first.
    text::CTextBuf& buffer = Loaded(c.line + "\nnext\n");
    EXPECT_EQ(buffer.ReplaceColumns(c.replacement, 0, c.start, c.end), c.replaced);
    EXPECT_EQ(LinesOf(buffer), (std::vector<std::string>{c.result, "next"}));
}

// The result is the first start - 1 bytes, the replacement, then everything after column end. For
// 3 to 5 in "abcdefg" that is "ab", "XY" and "fg". With 5 and 2 it is "abcd", "XY" and "cdefg", so
// "cd" appears twice. A line shorter than end is refused, as is start 0, and the line stays as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Columns, ReplaceColumnsCases,
    testing::Values(ReplaceCase{"ThreeToFive", "abcdefg", "XY", 3, 5, true, "abXYfg"},
                    ReplaceCase{"LineTooShort", "abcd", "XY", 3, 5, false, "abcd"},
                    ReplaceCase{"EndBeforeStartInserts", "abcdefg", "XY", 3, 2, true,
                                "abXYcdefg"},
                    ReplaceCase{"EndFarBeforeStartRepeats", "abcdefg", "XY", 5, 2, true,
                                "abcdXYcdefg"},
                    ReplaceCase{"EmptyReplacementDeletes", "abcdefg", "", 2, 6, true, "ag"},
                    ReplaceCase{"StartZeroRefused", "abcdefg", "XY", 0, 2, false, "abcdefg"}),
    testsupport::CaseName());

TEST(ReplaceColumns, NoSuchLine)
{
    text::CTextBuf empty;
    EXPECT_FALSE(empty.ReplaceColumns("x", 0, 1, 1));
}

// The replace searches the line again from the given column instead of trusting it. In "food foo"
// the find reports column 0, but the whole word at 5 is what gets replaced. In "ab....ab.cd" the
// first "ab" has four bytes before the next, so the match for "ab[1]cd" starts at 6. If nothing
// matches from the column on, the call returns false and the line is kept.
TEST(ReplaceFoundText, ReplacesWhatTheFindMatched)
{
    const struct {
        const char* name;
        std::string line;
        std::string text;
        bool matchCase;
        bool wholeWords;
        std::size_t column; // as FindText reports it
        bool replaced;
        std::string result;
    } cases[] = {
        {"plain", "a foo b", "foo", true, false, 2, true, "a X b"},
        {"case_ignored", "a Foo b", "fOO", false, false, 2, true, "a X b"},
        {"escaped_bracket_is_one_character", "xa[by", "a\\[b", true, false, 1, true, "xXy"},
        {"whole_word_not_a_part_of_a_longer_word", "food foo", "foo", true, true, 0, true,
         "food X"},
        {"distance_from_first_to_second", "ab..cd ef", "ab[2]cd", true, false, 0, true, "X ef"},
        {"distance_at_the_occurrence_that_is_close", "ab....ab.cd", "ab[1]cd", true, false, 0,
         true, "ab....X"},
        {"from_the_column_on", "foo foo", "foo", true, false, 1, true, "foo X"},
        {"no_match_any_more", "a fob b", "foo", true, false, 2, false, "a fob b"},
        {"column_past_the_line", "foo", "foo", true, false, 9, false, "foo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        text::CTextBuf buffer;
        ASSERT_TRUE(buffer.Load(dir.Write("f", c.line + "\n"), 8));
        EXPECT_EQ(buffer.ReplaceFoundText(c.text, c.matchCase, c.wholeWords, 0, c.column, "X"),
                  c.replaced);
        EXPECT_EQ(*buffer.GetLinePos(0), c.result);
    }
    text::CTextBuf empty;
    EXPECT_FALSE(empty.ReplaceFoundText("x", true, false, 0, 0, "X"));
}

struct RecordCase {
    const char* name;
    std::string text;
    bool matchCase;
    // Column 0 accepts the text anywhere in the line; any other value is the position, counted
    // from 1, where it must begin.
    std::size_t column;
    bool wholeWords;
    std::vector<std::string> lines;
    std::vector<std::string> holding;
};

void PrintTo(const RecordCase& c, std::ostream* out)
{
    *out << c.name;
}

// FindLine walks the buffer; the lines it returns for the wanted outcome true are those that
// hold the text, and DeleteMatchingLines keeps them or drops them in one pass.
class RecordTestCases : public BufferFixture, public testing::TestWithParam<RecordCase> {
protected:
    // Collects the lines whose test result equals wanted. Each call moves position to just behind
    // the line it returns, which is what makes the loop advance; the call that finds nothing more
    // leaves it at the line count.
    std::vector<std::string> Walk(bool wanted)
    {
        const RecordCase& c = GetParam();
        std::vector<std::string> found;
        LineIndex position = 0;
        while (auto line = m_buffer.FindLine(c.text, c.matchCase, position, c.column,
                                             c.wholeWords, wanted)) {
            EXPECT_EQ(position, *line + 1);
            found.emplace_back(*m_buffer.GetLinePos(*line));
        }
        EXPECT_EQ(position, m_buffer.GetLineCount());
        return found;
    }
};

TEST_P(RecordTestCases, FindsAndDeletesTheLines)
{
    const RecordCase& c = GetParam();
    Loaded(Joined(c.lines));
    EXPECT_EQ(Walk(true), c.holding);
    // The remaining lines in their original order. They are chosen by content, so two equal lines
    // in a case would have to share the same outcome.
    std::vector<std::string> others;
    for (const std::string& line : c.lines)
        if (std::find(c.holding.begin(), c.holding.end(), line) == c.holding.end())
            others.push_back(line);
    EXPECT_EQ(Walk(false), others);

    // The last argument selects the lines to delete: true removes those that hold the text. The
    // call succeeds even when no line matches, as in the cases with an empty holding list.
    ASSERT_TRUE(m_buffer.DeleteMatchingLines(c.text, c.matchCase, c.column, c.wholeWords, true));
    EXPECT_EQ(LinesOf(m_buffer), others);
}

// At column 4, "abcdefgh" matches "DEF" without case, while "abdefg" has it at column 3 and does
// not. Empty text at column 3 needs two bytes before it, so "ab" counts and "a" does not. With
// whole words, empty text matches nothing, and neither does a text with a space at a fixed column.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordTestCases,
    testing::Values(
        RecordCase{"AtColumnFour", "DEF", false, 4, false, {"abcdefgh", "abdefg", "ab"},
                   {"abcdefgh"}},
        RecordCase{"AtColumnFourCaseMatters", "DEF", true, 4, false, {"abcdefgh", "abcDEF"},
                   {"abcDEF"}},
        RecordCase{"WholeWords", "foo", false, 0, true, {"x foo y", "xfoo y", "FOO"},
                   {"x foo y", "FOO"}},
        RecordCase{"WholeWordsAtAColumnHoldNoSpace", "a b", true, 1, true, {"a b c", "a b"}, {}},
        RecordCase{"Anywhere", "b", true, 0, false, {"abc", "xyz", "b"}, {"abc", "b"}},
        RecordCase{"EmptyTextAtAColumn", "", true, 3, false, {"abc", "ab", "a"}, {"abc", "ab"}},
        RecordCase{"EmptyTextWholeWords", "", true, 0, true, {"abc", ""}, {}}),
    testsupport::CaseName());

TEST(DeleteMatchingLines, EmptyBufferIsRefused)
{
    text::CTextBuf empty;
    EXPECT_FALSE(empty.DeleteMatchingLines("x", true, 0, false, true));
}

class ReplaceColumnsInLines : public BufferFixture, public testing::Test {};

TEST_F(ReplaceColumnsInLines, RewritesTheLinesThatHoldTheText)
{
    Loaded(Joined({"key abcdef", "abc key", "key", "nothing"}));
    // Each line is tested before it is rewritten: the replacement brings the text into none.
    EXPECT_TRUE(m_buffer.ReplaceColumnsInLines(1, 3, "KEY", false, true, "key key", 0));
    EXPECT_EQ(LinesOf(m_buffer),
              (std::vector<std::string>{"key key abcdef", "key key key", "key key", "nothing"}));
}

// Empty text without whole words selects every line, but a line shorter than the end column is
// skipped: "ab" has no column 3. The call still returns true.
TEST_F(ReplaceColumnsInLines, EmptyTextRewritesEveryLineLongEnough)
{
    Loaded(Joined({"abcdef", "ab", "abc"}));
    EXPECT_TRUE(m_buffer.ReplaceColumnsInLines(2, 3, "", false, false, "-", 0));
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"a-def", "ab", "a-"}));
}

TEST_F(ReplaceColumnsInLines, StartZeroOrAnEmptyBufferChangesNothing)
{
    Loaded(Joined({"abcdef"}));
    EXPECT_FALSE(m_buffer.ReplaceColumnsInLines(0, 3, "", false, false, "-", 0));
    EXPECT_EQ(LinesOf(m_buffer), (std::vector<std::string>{"abcdef"}));
    // A first load leaves the revision at 0, so 0 here shows that the refused call did not count
    // as a change.
    EXPECT_EQ(m_buffer.GetRevision(), 0u);
    text::CTextBuf empty;
    EXPECT_FALSE(empty.ReplaceColumnsInLines(1, 3, "", false, false, "-", 0));
}

} // namespace
