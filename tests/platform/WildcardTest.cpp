/*
 * Checks file name patterns with `*` and `?` against names under both code pages. The page decides
 * two things: how many bytes one `?` takes and which letters are equal when case is ignored. It is
 * shared state, so the fixture restores UTF-8 after each case.
 */
#include "platform/CodePage.h"
#include "platform/Wildcard.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::CodePage;

struct WildcardCase {
    const char* name;
    CodePage page;
    std::string pattern;
    std::string fileName;
    bool matches;
};

void PrintTo(const WildcardCase& c, std::ostream* out)
{
    *out << c.name;
}

class WildcardTable : public testing::TestWithParam<WildcardCase> {
protected:
    void TearDown() override { platform::SelectCodePage(CodePage::Utf8); }
};

TEST_P(WildcardTable, MatchesNames)
{
    const WildcardCase& c = GetParam();
    platform::SelectCodePage(c.page);
    EXPECT_EQ(platform::MatchWildcard(c.pattern, c.fileName), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, WildcardTable,
    testing::Values(
        WildcardCase{"exact", CodePage::Utf8, "a.c", "a.c", true},
        WildcardCase{"case_ignored", CodePage::Utf8, "*.c", "MAIN.C", true},
        WildcardCase{"star_any_run", CodePage::Utf8, "*.c", "main.c", true},
        WildcardCase{"star_empty_run", CodePage::Utf8, "a*b", "ab", true},
        WildcardCase{"star_needs_the_rest", CodePage::Utf8, "*.c", "main.cc", false},
        WildcardCase{"star_backtracks", CodePage::Utf8, "*ab*ab", "xabyabab", true},
        WildcardCase{"question_one_character", CodePage::Utf8, "?.c", "a.c", true},
        WildcardCase{"question_not_zero", CodePage::Utf8, "?.c", ".c", false},
        WildcardCase{"question_not_two", CodePage::Utf8, "?.c", "ab.c", false},
        WildcardCase{"question_takes_a_utf8_character", CodePage::Utf8, "?.c", "\xc3\xa9.c",
                     true},
        WildcardCase{"question_takes_one_byte_in_cp1252", CodePage::Windows1252, "??.c",
                     "\xc3\xa9.c", true},
        WildcardCase{"star_dot_star_without_dot", CodePage::Utf8, "*.*", "Makefile", true},
        WildcardCase{"star_dot_star_with_dot", CodePage::Utf8, "*.*", "a.b.c", true},
        WildcardCase{"dot_star_suffix_optional", CodePage::Utf8, "read*.*", "readme", true},
        WildcardCase{"other_suffix_required", CodePage::Utf8, "*.c", "c", false},
        WildcardCase{"cp1252_accent_case", CodePage::Windows1252, "\xe9*", "\xc9T\xc9", true},
        WildcardCase{"utf8_accent_case_kept", CodePage::Utf8, "\xc3\xa9*", "\xc3\x89t", false}),
    testsupport::CaseName());

} // namespace
