/*
 * Checks regex search from the pattern down to files: which literals a pattern requires, where its
 * first match lies in a text of many lines, how it replaces, and how a file read in blocks is
 * searched by it. Tables drive the literal and match tests, with a row for each rule. The file
 * tests go through a matcher and a scanner kept for the whole test, so they also show what carries
 * over from one file to the next. The last tests compare the scan for several literals with plain
 * searches and check where valid UTF-8 ends.
 */
#include "platform/CodePage.h"
#include "search/FileScanner.h"
#include "search/LiteralScan.h"
#include "search/Matcher.h"
#include "search/RegexMatcher.h"
#include "search/RequiredLiterals.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using search::MatchResult;
using search::MatchSpan;
using search::RegexMatcher;
using search::RegexOptions;

// A failed compile is reported by a check that lets the test go on, and the null pointer is
// returned, so a caller that must stop there tests the result itself.
std::shared_ptr<const RegexMatcher> Compiled(std::string_view pattern, RegexOptions options = {})
{
    search::RegexError error;
    auto regex = RegexMatcher::Compile(pattern, options, error);
    EXPECT_TRUE(regex) << pattern << ": " << error.message;
    return regex;
}

struct LiteralCase {
    const char* name;
    const char* pattern;
    bool caseless;
    // One literal for each alternative, of which every match holds at least one. Empty when some
    // alternative can match without a literal, as \d+ can in "foo|\d+". For a caseless search they
    // are in upper case.
    std::vector<std::string> literals;
    // False in the rows with lookaround, \z, a possessive quantifier, inline options or \Q
    // quoting; the last two also give no literals.
    bool lineLocal;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const LiteralCase& c, std::ostream* out)
{
    *out << c.name;
}

class Literals : public testing::TestWithParam<LiteralCase> {};

TEST_P(Literals, AreWhatEveryMatchHolds)
{
    const LiteralCase& c = GetParam();
    const search::RequiredLiterals found = search::FindRequiredLiterals(c.pattern, c.caseless);
    EXPECT_EQ(found.literals, c.literals);
    EXPECT_EQ(found.lineLocal, c.lineLocal);
}

// The longest run of certain text wins: "colou?r" has "colo" and "r", so "colo" is kept. A
// repeated character ends its run but stays in it, so "ab+c" gives "ab", while one that may occur
// zero times is dropped. Caseless runs also break at k and s, because the Kelvin sign and the long
// s fold to them: "kiss" leaves just "I".
const LiteralCase kLiteralCases[] = {
    {"Plain", "needle", false, {"needle"}, true},
    {"ClassThenLiteral", "[A-Z]+_OBJECT", false, {"_OBJECT"}, true},
    {"LongestRun", "ab\\d+cdef", false, {"cdef"}, true},
    {"Alternation", "foo|bar|bazz", false, {"foo", "bar", "bazz"}, true},
    {"AlternativeWithout", "foo|\\d+", false, {}, true},
    {"OptionalCharacterLeftOut", "colou?r", false, {"colo"}, true},
    {"RepeatedCharacterKept", "ab+c", false, {"ab"}, true},
    {"ZeroCountLeftOut", "abc{0}def", false, {"def"}, true},
    {"EscapedMetacharacters", "a\\.b\\(c", false, {"a.b(c"}, true},
    {"GroupJoinsTheRun", "ab(?:cd)ef", false, {"abcdef"}, true},
    {"NamedGroup", "x(?<word>yz)w", false, {"xyzw"}, true},
    {"GroupAlternationBreaks", "abc(d|e)fg", false, {"abc"}, true},
    {"OptionalGroupBreaks", "ab(cd)?e", false, {"ab"}, true},
    {"BracedQuantifierIsNotText", "a{2,3}bcd", false, {"bcd"}, true},
    {"LoneBraceIsText", "a{b", false, {"a{b"}, true},
    {"HexEscapeDigitsAreNoText", "\\x41BCD", false, {"BCD"}, true},
    {"BackReference", "(\\w+) \\1", false, {" "}, true},
    {"NoLiteral", "\\w+\\d{4}", false, {}, true},
    {"CaselessUpperCased", "abc", true, {"ABC"}, true},
    {"CaselessLeavesOutKAndS", "kiss", true, {"I"}, true},
    {"CaselessLeavesOutNonAscii", "caf\xC3\xA9s", true, {"CAF"}, true},
    {"CaseMattersKeepsUtf8", "caf\xC3\xA9", false, {"caf\xC3\xA9"}, true},
    {"Lookahead", "foo(?!bar)", false, {"foo"}, false},
    {"Lookbehind", "(?<=x)abc", false, {"abc"}, false},
    {"EndOfSubject", "abc\\z", false, {"abc"}, false},
    {"Possessive", "a++bc", false, {"bc"}, false},
    {"InlineOptionsGiveUp", "(?i)abc", false, {}, false},
    {"QuotingGivesUp", "\\Qa.b\\E", false, {}, false},
    {"ClassWithBracket", "[]a]bcd", false, {"bcd"}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, Literals, testing::ValuesIn(kLiteralCases),
                         testsupport::CaseName());

struct FindCase {
    const char* name;
    const char* pattern;
    RegexOptions options;
    const char* text;
    bool found;
    // Byte offsets from the start of the whole text, not of the line: "needle" in "hay\nhay
    // needle\n" is 8 to 14. Bytes count, not characters, so the Kelvin sign takes three.
    std::size_t begin; // of the match, when found
    std::size_t end;
};

void PrintTo(const FindCase& c, std::ostream* out)
{
    *out << c.name;
}

class FindInLines : public testing::TestWithParam<FindCase> {};

// The flags are, in order: case matters, whole words, matches may cross lines.
constexpr RegexOptions kCase{true, false, false};
constexpr RegexOptions kNoCase{false, false, false};

// Each case runs through the many-lines search and, line by line, through the one-line one, so
// that the literal path, the stretch path and the line-by-line path all give its answer.
TEST_P(FindInLines, FindsTheFirstMatchWithinALine)
{
    const FindCase& c = GetParam();
    const auto regex = Compiled(c.pattern, c.options);
    ASSERT_TRUE(regex);
    MatchSpan span{};
    const MatchResult result = regex->FindInLines(c.text, 0, span);
    // Any result but a match counts as not found here, and the span is read just for a match.
    ASSERT_EQ(result == MatchResult::Match, c.found);
    if (c.found) {
        EXPECT_EQ(span.begin, c.begin);
        EXPECT_EQ(span.end, c.end);
    }
}

// Several rows hold a tempting wrong answer. In "x_OBJECT\nKOBJ_OBJECT;" the first "_OBJECT" has
// no capital before it, so the match is on the second line, 9 to 20. In "xqq\nw\n" the x
// alternative could succeed only by crossing the line end, so q at 1 is the answer. Each line is a
// subject of its own: \z matches at its end, and a lookbehind at its start does not see the line
// feed before it.
const FindCase kFindCases[] = {
    {"Literal", "needle", kCase, "hay\nhay needle\n", true, 8, 14},
    {"ClassAndLiteral", "[A-Z]+_OBJECT", kCase, "x_OBJECT\nKOBJ_OBJECT;\n", true, 9, 20},
    {"Alternation", "cat|dog|eel", kCase, "bird\nhotdog\n", true, 8, 11},
    {"NoLiteral", "\\w+\\d{4}", kCase, "ab 12\nname2024\n", true, 6, 14},
    {"BackReference", "(\\w)\\1", kCase, "abc\nxyzzy\n", true, 6, 8},
    {"CaseIgnoredAccents", "CAF\xC3\x89", kNoCase, "le caf\xC3\xA9\n", true, 3, 8},
    {"KelvinSign", "kg", kNoCase, "5 \xE2\x84\xAAg\n", true, 2, 6},
    {"CaseMatters", "Abc", kCase, "abc\n", false, 0, 0},
    {"LineAnchors", "^b$", kCase, "ab\nb\nbc\n", true, 3, 4},
    {"DollarBeforeCrLf", "a$", kCase, "ba\r\nc\r\n", true, 1, 2},
    {"NoMatchAcrossLines", "a\\sb", kCase, "a\nb\n", false, 0, 0},
    {"NoMatchAcrossLinesWithLiteral", "ab[^x]*cd", kCase, "ab\ncd\n", false, 0, 0},
    {"LineFoundAfterCrossingCandidate", "x[^z]*w|q", kCase, "xqq\nw\n", true, 1, 2},
    {"EndOfSubjectIsLineEnd", "a\\z", kCase, "ab\nba\n", true, 4, 5},
    {"NegativeLookbehindAtLineStart", "(?<!\\s)b", kCase, "a\nb\n", true, 2, 3},
    {"Lookahead", "foo(?=bar)", kCase, "foobaz\nfoobar\n", true, 7, 10},
    {"InvalidUtf8Dot", "a.b", kCase, "a\xFF" "b\n", true, 0, 3},
    {"InvalidUtf8Literal", "ab", kCase, "\xFF" "ab\n", true, 1, 3},
    {"ValidAfterInvalid", "\xC3\xA9t\xC3\xA9", kNoCase, "\xFF\n\xC3\x89T\xC3\x89\n", true, 2, 7},
    {"EmptyMatchOnEmptyLine", "^$", kCase, "a\n\nb\n", true, 2, 2},
    {"WholeWords", "foo", {true, true, false}, "food\nthe foo.\n", true, 9, 12},
    {"Multiline", "a\\nb", {true, false, true}, "xa\nb\n", true, 1, 4},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindInLines, testing::ValuesIn(kFindCases),
                         testsupport::CaseName());

TEST(RegexMatcher, SaysWhyAndWhereAPatternDoesNotCompile)
{
    search::RegexError error;
    EXPECT_FALSE(RegexMatcher::Compile("ab(c", {}, error));
    EXPECT_EQ(error.message, "missing closing parenthesis");
    // The pattern has four bytes, so the error lies at its end, where the parenthesis was still
    // awaited.
    EXPECT_EQ(error.offset, 4u);
    EXPECT_FALSE(RegexMatcher::Compile("a)", {true, true, false}, error));
    EXPECT_EQ(error.offset, 1u); // whole words do not move the offset
    // Describes the error left by the compile just above, so it has to stay after that call.
    EXPECT_EQ(search::DescribeRegexError(error),
              "unmatched closing parenthesis at offset 1");
}

TEST(RegexMatcher, MatchesLongLinesWithItsOwnJitStack)
{
    // PCRE2's default JIT stack of 32 KiB fails on such a line.
    const std::string line = std::string(100'000, 'a') + "c";
    const auto regex = Compiled("(a|b)*c");
    MatchSpan span{};
    EXPECT_EQ(regex->FindInLine(line, 0, span), MatchResult::Match);
    // The match must take in the whole line, all 100,001 bytes.
    EXPECT_EQ(span.end, line.size());
}

TEST(RegexMatcher, ReplacesWithGroups)
{
    const auto regex = Compiled("(?<key>\\w+)=(\\w+)", kCase);
    std::string error;
    // Only the first match at or after the offset is replaced; the rest of the line is kept. $2 is
    // "b", ${key} is "a" and $$ is a plain dollar sign.
    EXPECT_EQ(regex->ReplaceInLine("x a=b c=d", 0, "$2:${key}$$", error), "x b:a$ c=d");
    // Offset 3 is the "=" of "a=b", so that pair can no longer match and "c=d" is replaced; the
    // text before the offset still comes back unchanged.
    EXPECT_EQ(regex->ReplaceInLine("x a=b c=d", 3, "[$1]", error), "x a=b [c]");
    EXPECT_FALSE(regex->ReplaceInLine("x a=b", 0, "$9", error));
    EXPECT_EQ(error, "unknown substring");
    // No match gives no value, just as a bad replacement does.
    EXPECT_FALSE(regex->ReplaceInLine("none", 0, "$1", error));
}

class RegexFileScan : public testing::Test {
protected:
    bool Search(std::string_view bytes, std::string_view pattern, search::MatchRules rules = {})
    {
        // The rules come by value, so this changes the copy and a test need not ask for a regex
        // itself.
        rules.regex = true;
        search::RegexError error;
        const std::optional<search::Matcher> matcher = search::Matcher::Make(pattern, rules, error);
        EXPECT_TRUE(matcher) << error.message;
        // Without a matcher this is false, which a test expecting no match would accept; the check
        // above is what makes such a test fail.
        return matcher && m_scanner.SearchFile(m_dir.Write("f", bytes), *matcher);
    }

    testsupport::TempDir m_dir;
    search::FileScanner m_scanner;
};

TEST_F(RegexFileScan, ReadsWholeLinesAcrossBlocks)
{
    const std::size_t block = search::FileScanner::kFirstBlock;
    // A line that straddles the first block's end, and one longer than several blocks.
    std::string bytes(block - 3, 'x');
    // The line feed and "ab" fill the last three bytes of the first block, so the y's begin
    // exactly at the next one. A scan that took a block's start for a line's start would find
    // "^y".
    bytes += "\nab" + std::string(5 * block, 'y') + "cd\n";
    EXPECT_TRUE(Search(bytes, "^aby*cd$"));
    EXPECT_FALSE(Search(bytes, "^y"));
    // The carriage return is the last byte of the first block and the line feed the first of the
    // next. They must still count as one line end, or the search for "^$" below would find an
    // empty line between them.
    EXPECT_TRUE(Search(std::string(block - 1, 'x') + "\r\nfoo", "^foo$"));
    EXPECT_FALSE(Search(std::string(block - 1, 'x') + "\r\n", "^$"));
}

TEST_F(RegexFileScan, SearchesUtf16AndMarkedUtf8ByTheirText)
{
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_TRUE(Search(std::string("\xFF\xFE" "a\0b\0\n\0c\0", 10), "^c$"));
    // The mark's three bytes are not part of the text, so "^" matches right before the "a".
    EXPECT_TRUE(Search("\xEF\xBB\xBF" "abc\n", "^abc"));
    const std::string lines(search::FileScanner::kFirstBlock, '\n');
    EXPECT_TRUE(Search("\xEF\xBB\xBF" + lines + "end\n", "^end$")); // past the first block
}

TEST_F(RegexFileScan, MultilineMatchesAcrossLines)
{
    EXPECT_FALSE(Search("end\nstart\n", "end\\sstart"));
    // The same bytes and pattern as above: \s can take the line feed only when the rules let a
    // match cross lines.
    EXPECT_TRUE(Search("end\nstart\n", "end\\sstart", {true, false, true, true}));
}

TEST_F(RegexFileScan, SaysWhenItsMatchLimitStoppedIt)
{
    // Each of the 30 a's can match by either alternative, which makes 2 to the 30th, about a
    // billion, ways to try before the missing b or c rules out a match.
    const std::string line = std::string(30, 'a') + "\n";
    EXPECT_FALSE(Search(line, "(a|a)+[bc]"));
    // The search returns false both for no match and for a search cut off, so the error is what
    // tells them apart.
    EXPECT_EQ(m_scanner.Error(), search::kMatchLimitError);
    EXPECT_TRUE(Search(line, "a+"));
    // The next search clears the error, so one file's limit is not reported for another.
    EXPECT_EQ(m_scanner.Error(), 0);
}

TEST(RegexCodePage, Windows1252FoldsUnicode1Letters)
{
    platform::SelectCodePage(platform::CodePage::Windows1252);
    const auto regex = Compiled("caf\xE9", kNoCase);
    // Put back before the search, so the regex has to keep the code page it was compiled under;
    // "CAF\xC9" is not valid UTF-8. Later tests also rely on UTF-8 being selected.
    platform::SelectCodePage(platform::CodePage::Utf8);
    MatchSpan span{};
    EXPECT_EQ(regex->FindInLine("CAF\xC9", 0, span), MatchResult::Match);
}

// The one-pass scan for several literals against a search for each: it points into the
// occurrence that ends first, on texts where the literals lie at many offsets and near the end.
TEST(LiteralScan, FindsTheLiteralThatEndsFirst)
{
    // In upper case, the form in which the literals of a caseless pattern are given. With case,
    // only "BA" occurs in the text below, which has "foo" and "QUUXy".
    const std::vector<std::string> literals{"FOO", "BA", "QUUXY"};
    for (const bool caseless : {false, true}) {
        const std::optional<search::LiteralScan> scan = search::LiteralScan::Make(literals, caseless);
        ASSERT_TRUE(scan);
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += i % 37 == 0 ? "foo" : i % 53 == 0 ? "QUUXy" : i % 41 == 0 ? "BA" : "xbq";
        // Folding changes bytes one for one, so an offset in the folded copy is the same offset in
        // the text.
        std::string folded = text;
        if (caseless)
            std::transform(folded.begin(), folded.end(), folded.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        for (std::size_t from = 0; from <= text.size(); from += 7) {
            std::size_t begin = std::string::npos;
            std::size_t end = std::string::npos;
            for (const std::string& literal : literals) {
                const std::size_t at = (caseless ? folded : text).find(literal, from);
                // The smallest end wins, not the smallest start; npos as the first end lets any
                // occurrence replace it.
                if (at != std::string::npos && at + literal.size() < end) {
                    begin = at;
                    end = at + literal.size();
                }
            }
            SCOPED_TRACE(testing::Message() << "from " << from << (caseless ? " caseless" : ""));
            const std::size_t found = scan->Find(text, from);
            if (begin == std::string::npos) {
                EXPECT_EQ(found, std::string::npos);
            } else {
                // Any position inside the occurrence will do. From 0, the caseless scan may give
                // 0, 1 or 2 for the "foo" at 0 to 3; with case the first hit is the "BA" at 123,
                // so 123 or 124.
                EXPECT_GE(found, begin);
                EXPECT_LT(found, end);
            }
        }
    }
}

TEST(ValidUtf8, EndsAtTheFirstInvalidSequence)
{
    EXPECT_EQ(search::ValidUtf8Length("plain ascii text long enough for a block"), 40u);
    // Characters of one, two, three and four bytes: 3 + 2 + 1 + 3 + 1 + 4 = 14.
    EXPECT_EQ(search::ValidUtf8Length("caf\xC3\xA9 \xE2\x84\xAA \xF0\x9F\x98\x80"), 14u);
    EXPECT_EQ(search::ValidUtf8Length("ab\xC3"), 2u);        // cut short
    EXPECT_EQ(search::ValidUtf8Length("a\xC0\x80"), 1u);     // overlong
    EXPECT_EQ(search::ValidUtf8Length("a\xED\xA0\x80"), 1u); // a surrogate
    // The bad byte comes right after sixteen good ones, and must be neither counted nor allowed to
    // shorten the run before it.
    EXPECT_EQ(search::ValidUtf8Length("0123456789abcdef\xFF"), 16u);
}

} // namespace
