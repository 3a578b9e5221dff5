/*
 * Checks case folding and decoding of single bytes under a selected code page. Each folding case
 * selects its page, folds a text up and then compares both spellings folded down. The selection is
 * shared state that outlives a test, so the fixture puts UTF-8 back.
 */
#include "platform/CodePage.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FoldCase {
    const char* name;
    platform::CodePage page;
    std::string text;
    std::string upper;
};

// GoogleTest finds this overload through the argument's namespace and shows the case name instead
// of the raw bytes of the struct.
void PrintTo(const FoldCase& c, std::ostream* out)
{
    *out << c.name;
}

class CodePageFold : public testing::TestWithParam<FoldCase> {
protected:
    void TearDown() override { platform::SelectCodePage(platform::CodePage::Utf8); }
};

TEST_P(CodePageFold, UpperCasesWithTheActiveTable)
{
    const FoldCase& c = GetParam();
    platform::SelectCodePage(c.page);
    EXPECT_EQ(platform::UpperCased(c.text), c.upper);
    // Folding both spellings down also covers bytes that have no other case, such as 0xDF, which
    // must come out the same from either side.
    EXPECT_EQ(platform::LowerCased(c.upper), platform::LowerCased(c.text));
}

// Long texts run through the vector loop as well as the byte loop.
const std::string kLongMixed = std::string(40, 'a') + "\xe9\xfc" + std::string(20, 'z');
// In UTF-8 only ASCII folds, so the bytes E9 and FC between the two runs stay.
const std::string kLongMixedUpperUtf8 = std::string(40, 'A') + "\xe9\xfc" + std::string(20, 'Z');
// In Windows-1252 both bytes are letters 0x20 above their capitals: E9 becomes C9 and FC becomes
// DC.
const std::string kLongMixedUpper1252 = std::string(40, 'A') + "\xc9\xdc" + std::string(20, 'Z');

// A fixed offset would not pass: 0x9A goes to 0x8A and 0xFF to 0x9F, while 0xF7, the division
// sign, lies among the small letters and stays.
INSTANTIATE_TEST_SUITE_P(
    Tables, CodePageFold,
    testing::Values(
        FoldCase{"utf8_ascii", platform::CodePage::Utf8, "abc xyz {}", "ABC XYZ {}"},
        FoldCase{"utf8_keeps_multibyte", platform::CodePage::Utf8, "\xc3\xa9t\xc3\xa9",
                 "\xc3\xa9T\xc3\xa9"},
        FoldCase{"utf8_long", platform::CodePage::Utf8, kLongMixed, kLongMixedUpperUtf8},
        FoldCase{"cp1252_accents", platform::CodePage::Windows1252, "\xe9\xe0\xfe\xf7",
                 "\xc9\xc0\xde\xf7"},
        FoldCase{"cp1252_pairs", platform::CodePage::Windows1252, "\x9a\x9c\x9e\xff",
                 "\x8a\x8c\x8e\x9f"},
        FoldCase{"cp1252_sharp_s_stays", platform::CodePage::Windows1252, "\xdf\xb5", "\xdf\xb5"},
        FoldCase{"cp1252_long", platform::CodePage::Windows1252, kLongMixed,
                 kLongMixedUpper1252}),
    testsupport::CaseName());

TEST(CodePage, DecodesWindows1252HighBytes)
{
    EXPECT_EQ(platform::Windows1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(platform::Windows1252ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(platform::Windows1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(platform::Windows1252ToUnicode('a'), U'a');
}

} // namespace
