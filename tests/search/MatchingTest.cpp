/*
 * Checks how a search text such as abc[3]def is split, how the resulting pattern is tested against
 * one unit of text, and how letter case is folded in each code page. The first table calls the
 * parser alone. The other two go through Matches, which builds the pattern, upper-cases the unit
 * if case is ignored, and asks MatchTextUnit; a single test calls MatchNear directly. Pattern and
 * unit have to be folded under the same active code page, so FoldingTable selects it before
 * calling Matches and returns to UTF-8 after each case.
 */
#include "platform/CodePage.h"
#include "search/Matching.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::CodePage;

// In rows where hasDistance is false, distance and second are only fillers: the test does not
// compare them.
struct ParseCase {
    const char* name;
    std::string text;
    std::string first;
    bool hasDistance;
    int distance;
    std::string second;
};

// GoogleTest finds this overload through the namespace of ParseCase and prints the case's name in
// a failure instead of the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParseSearchTextTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseSearchTextTable, SplitsTheText)
{
    const ParseCase& c = GetParam();
    // The parser works in place: it takes the whole search text in pattern and leaves the first
    // text there.
    std::string pattern = c.text;
    std::string second;
    // Both results start out wrong on purpose. A parser that forgets to clear hasDistance fails
    // the plain cases, and -99 lies outside the accepted range of 1 to 80, so a distance that was
    // never written shows up.
    bool hasDistance = true;
    int distance = -99;
    search::ParseSearchText(pattern, second, hasDistance, distance);
    EXPECT_EQ(pattern, c.first);
    EXPECT_EQ(hasDistance, c.hasDistance);
    if (c.hasDistance) {
        EXPECT_EQ(distance, c.distance);
        EXPECT_EQ(second, c.second);
    }
}

// Three outcomes are covered. A number from 1 to 80 splits the text: "abc[7x]def" gives "abc", 7
// and "def", as reading stops at the x. A short bracket with any other value, such as [0], [81] or
// [], gives no distance and still drops everything from the bracket on. The text stays whole and
// literal if the bracket holds three digits, lacks its partner, follows a closing one or is
// escaped; an escape loses its backslash, but only the first one.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseSearchTextTable,
    testing::Values(
        ParseCase{"plain", "abc", "abc", false, 0, ""},
        ParseCase{"distance_one", "abc[1]def", "abc", true, 1, "def"},
        ParseCase{"distance_eighty", "abc[80]def", "abc", true, 80, "def"},
        ParseCase{"zero_drops_the_rest", "abc[0]def", "abc", false, 0, ""},
        ParseCase{"empty_brackets_drop_the_rest", "abc[]def", "abc", false, 0, ""},
        ParseCase{"over_eighty_drops_the_rest", "abc[81]def", "abc", false, 0, ""},
        ParseCase{"negative_drops_the_rest", "abc[-5]def", "abc", false, 0, ""},
        ParseCase{"non_numeric_reads_as_zero", "abc[x]def", "abc", false, 0, ""},
        ParseCase{"leading_space_accepted", "abc[ 7]def", "abc", true, 7, "def"},
        ParseCase{"sign_accepted", "abc[+7]def", "abc", true, 7, "def"},
        ParseCase{"reading_stops_at_non_digit", "abc[7x]def", "abc", true, 7, "def"},
        ParseCase{"empty_second_text", "abc[5]", "abc", true, 5, ""},
        ParseCase{"empty_first_text", "[3]def", "", true, 3, "def"},
        ParseCase{"three_digits_are_literal", "ab[123]c", "ab[123]c", false, 0, ""},
        ParseCase{"closing_bracket_first_is_literal", "a]b[2]c", "a]b[2]c", false, 0, ""},
        ParseCase{"no_closing_bracket", "abc[2", "abc[2", false, 0, ""},
        ParseCase{"no_opening_bracket", "abc]2", "abc]2", false, 0, ""},
        ParseCase{"escape_makes_literal", "x\\[1]y", "x[1]y", false, 0, ""},
        ParseCase{"only_first_escape_removed", "a\\[b\\[c", "a[b\\[c", false, 0, ""},
        ParseCase{"second_keeps_later_brackets", "a[1]b[2]c", "a", true, 1, "b[2]c"},
        ParseCase{"list_all_marker_untouched", "\\?", "\\?", false, 0, ""}),
    testsupport::CaseName());

struct UnitCase {
    const char* name;
    std::string text;
    bool matchCase;
    bool wholeWords;
    std::string unit;
    bool matches;
};

void PrintTo(const UnitCase& c, std::ostream* out)
{
    *out << c.name;
}

class MatchTextUnitTable : public testing::TestWithParam<UnitCase> {};

// Folds the unit the way every caller does before the rules apply.
bool Matches(const UnitCase& c)
{
    // The pattern is given the search text as typed, so folding that side is left to the search
    // code. With case ignored, "abc" finds "aBc" because the unit reaches MatchTextUnit as "ABC".
    const search::SearchPattern pattern =
        search::MakeSearchPattern(c.text, c.matchCase, c.wholeWords);
    const std::string unit = c.matchCase ? c.unit : platform::UpperCased(c.unit);
    return search::MatchTextUnit(unit, pattern);
}

TEST_P(MatchTextUnitTable, FollowsTheRules)
{
    EXPECT_EQ(Matches(GetParam()), GetParam().matches);
}

// The widest gap a distance can allow. One more x before "def" makes 81 characters between the
// texts, and the match must fail.
const std::string k80 = std::string(80, 'x');

// A distance is an upper limit on the characters between the texts, and the second must follow the
// first: [1] accepts "abcdef" and "abc def" but not two spaces. If the first occurrence fails,
// later ones are tried, as in "abc xxxx abc def". With an empty first text the second may stand
// anywhere. Whole words are bounded by spaces or the unit's ends alone, so "foo," fails, and a
// text containing a space can't match. Whole words also override a distance: "foo[3]bar" accepts
// "x foo y" without any "bar".
INSTANTIATE_TEST_SUITE_P(
    Rules, MatchTextUnitTable,
    testing::Values(
        UnitCase{"anywhere", "abc", true, false, "xxabcxx", true},
        UnitCase{"absent", "abc", true, false, "ab cabd", false},
        UnitCase{"near_adjacent", "abc[1]def", true, false, "abcdef", true},
        UnitCase{"near_one_between", "abc[1]def", true, false, "abc def", true},
        UnitCase{"near_two_between", "abc[1]def", true, false, "abc  def", false},
        UnitCase{"near_eighty_between", "abc[80]def", true, false, "abc" + k80 + "def", true},
        UnitCase{"near_eighty_one_between", "abc[80]def", true, false, "abc" + k80 + "xdef",
                 false},
        UnitCase{"near_later_occurrence", "abc[1]def", true, false, "abc xxxx abc def", true},
        UnitCase{"near_second_before_first_only", "abc[3]def", true, false, "def abc", false},
        UnitCase{"near_overlapping_occurrences", "aa[1]b", true, false, "aaab", true},
        UnitCase{"near_second_ends_on_last_byte", "abc[2]def", true, false, "abc  def", true},
        UnitCase{"near_second_cut_by_unit_end", "abc[2]def", true, false, "abc de", false},
        UnitCase{"zero_is_plain", "abc[0]def", true, false, "abc", true},
        UnitCase{"empty_brackets_are_plain", "abc[]def", true, false, "xabc", true},
        UnitCase{"eighty_one_is_plain", "abc[81]def", true, false, "abc", true},
        UnitCase{"empty_second_is_plain", "abc[5]", true, false, "abc", true},
        UnitCase{"three_digits_literal_found", "ab[123]c", true, false, "ab[123]c", true},
        UnitCase{"three_digits_literal_only", "ab[123]c", true, false, "abc", false},
        UnitCase{"closing_first_literal_found", "a]b[2]c", true, false, "a]b[2]c", true},
        UnitCase{"closing_first_literal_only", "a]b[2]c", true, false, "a]bxc", false},
        UnitCase{"escape_literal_found", "x\\[1]y", true, false, "x[1]y", true},
        UnitCase{"escape_has_no_distance", "x\\[1]y", true, false, "x y", false},
        UnitCase{"empty_first_finds_second", "[3]def", true, false, "xx def", true},
        UnitCase{"empty_first_second_at_end", "[3]def", true, false, "def", true},
        UnitCase{"empty_first_no_second", "[3]def", true, false, "de ef", false},
        UnitCase{"ignore_case_upper", "abc", false, false, "ABC", true},
        UnitCase{"ignore_case_mixed", "abc", false, false, "aBc", true},
        UnitCase{"match_case_upper", "abc", true, false, "ABC", false},
        UnitCase{"match_case_mixed", "abc", true, false, "aBc", false},
        UnitCase{"ignore_case_second_text", "abc[2]DEF", false, false, "ABC def", true},
        UnitCase{"word_inside", "foo", true, true, "x foo y", true},
        UnitCase{"word_alone", "foo", true, true, "foo", true},
        UnitCase{"word_run_of_spaces", "foo", true, true, "a   foo   b", true},
        UnitCase{"word_with_comma", "foo", true, true, "foo,", false},
        UnitCase{"word_in_parentheses", "foo", true, true, "(foo)", false},
        UnitCase{"word_prefix", "foo", true, true, "food", false},
        UnitCase{"word_after_a_prefix", "foo", true, true, "food foo", true},
        UnitCase{"word_text_with_space", "foo bar", true, true, "foo bar", false},
        UnitCase{"word_ignore_case", "foo", false, true, "x FOO y", true},
        UnitCase{"word_and_distance_tests_first_only", "foo[3]bar", true, true, "x foo y", true},
        UnitCase{"word_and_distance_first_not_a_word", "foo[3]bar", true, true, "foobar", false}),
    testsupport::CaseName());

// The second argument is where the first text was found. From 0, "def" follows at once with
// nothing between; from 7, the unit ends after "abc", and the "def" at 3 doesn't count because it
// lies before.
TEST(MatchNear, StartsFromTheGivenOccurrence)
{
    EXPECT_TRUE(search::MatchNear("abcdef abc", 0, "abc", "def", 1));
    EXPECT_FALSE(search::MatchNear("abcdef abc", 7, "abc", "def", 1));
}

struct FoldCase {
    const char* name;
    CodePage page;
    std::string text;
    std::string unit;
    bool matches;
};

void PrintTo(const FoldCase& c, std::ostream* out)
{
    *out << c.name;
}

class FoldingTable : public testing::TestWithParam<FoldCase> {
protected:
    // Runs after a failed case too, so a Windows-1252 row can't change how later tests fold.
    void TearDown() override { platform::SelectCodePage(CodePage::Utf8); }
};

TEST_P(FoldingTable, FoldsWithTheActiveCodePage)
{
    const FoldCase& c = GetParam();
    platform::SelectCodePage(c.page);
    // The last false is a filler, since Matches doesn't read the expected result; the answer is
    // compared with c.matches here.
    EXPECT_EQ(Matches(UnitCase{c.name, c.text, false, false, c.unit, false}), c.matches);
}

// UTF-8 folds ASCII letters only, so \xc3\xa9 and \xc3\x89 stay different. Windows-1252 folds
// single bytes, including pairs far apart such as \xff to \x9f, but never turns one byte into two,
// so \xdf isn't "SS". The literals are split after \x9f because a following e or E would be read
// as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    CodePages, FoldingTable,
    testing::Values(
        FoldCase{"utf8_ascii", CodePage::Utf8, "stra\xc3\x9f" "e", "STRA\xc3\x9f" "E", true},
        FoldCase{"utf8_accent_not_folded", CodePage::Utf8, "\xc3\xa9t\xc3\xa9",
                 "\xc3\x89T\xc3\x89", false},
        FoldCase{"utf8_high_bytes_stay", CodePage::Utf8, "\xe9t\xe9", "\xc9T\xc9", false},
        FoldCase{"cp1252_accents", CodePage::Windows1252, "\xe9t\xe9", "\xc9T\xc9", true},
        FoldCase{"cp1252_y_diaeresis", CodePage::Windows1252, "\xff", "\x9f", true},
        FoldCase{"cp1252_s_caron_upper_text", CodePage::Windows1252, "\x8a", "\x9a", true},
        FoldCase{"cp1252_sharp_s_is_no_ss", CodePage::Windows1252, "\xdf", "SS", false}),
    testsupport::CaseName());

} // namespace
