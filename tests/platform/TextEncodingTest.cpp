/*
 * Checks the conversion between UTF-16 bytes and text in the selected code page, the recognition
 * of marks at the start, and upper-casing in place. Decoded and Encoded wrap the platform calls;
 * the parameterized cases and the long texts go through them in both byte orders, against units
 * built by Utf16Units. The code page is shared state, so tests that switch to Windows-1252 must
 * select UTF-8 again: the parameterized suite does it in TearDown, the others in their last lines.
 */
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"
#include "support/CaseName.h"
#include "support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::CodePage;
using platform::TextEncoding;
using testsupport::Utf16Units;

std::string Decoded(std::string_view units, bool bigEndian)
{
    // DecodeUtf16 writes through a bare pointer, so the buffer gets its largest possible size
    // first and is then cut to the length returned.
    std::string text(platform::DecodedLengthBound(units.size()), '\0');
    text.resize(platform::DecodeUtf16(units.data(), units.size(), bigEndian, text.data()));
    // The length counted without writing must agree with the length written, for whatever text a
    // test decodes.
    EXPECT_EQ(platform::DecodedUtf16Length(units.data(), units.size(), bigEndian), text.size());
    return text;
}

std::string Encoded(std::string_view text, bool bigEndian)
{
    std::string units;
    platform::EncodeUtf16(text, bigEndian, units);
    return units;
}

TEST(TextEncoding, TheMarkAtTheStartNamesTheEncoding)
{
    EXPECT_EQ(platform::EncodingOfStart("\xEF\xBB\xBFtext"), TextEncoding::Utf8Mark);
    EXPECT_EQ(platform::EncodingOfStart("\xFF\xFEt\0"), TextEncoding::Utf16LittleEndian);
    EXPECT_EQ(platform::EncodingOfStart("\xFE\xFF\0t"), TextEncoding::Utf16BigEndian);
    // One byte of a two-byte mark, or two of a three-byte one, is no mark.
    EXPECT_EQ(platform::EncodingOfStart("\xFF"), TextEncoding::Bytes);
    EXPECT_EQ(platform::EncodingOfStart("\xEF\xBB"), TextEncoding::Bytes);
    EXPECT_EQ(platform::EncodingOfStart(""), TextEncoding::Bytes);
    EXPECT_EQ(platform::EncodingOfStart("plain"), TextEncoding::Bytes);
}

struct CodecCase {
    const char* name;
    CodePage page;
    std::u16string units;
    std::string text;
    bool roundTrip; // encoding the text gives the units back
};

// GoogleTest finds this overload by the argument's type; without it a failing case would be shown
// as a dump of its raw bytes.
void PrintTo(const CodecCase& c, std::ostream* out)
{
    *out << c.name;
}

class Utf16Codec : public testing::TestWithParam<CodecCase> {
protected:
    // Runs after a failed assertion too, so a Windows-1252 case cannot leave its code page to the
    // next test.
    void TearDown() override { platform::SelectCodePage(CodePage::Utf8); }
};

TEST_P(Utf16Codec, DecodesAndEncodesInBothOrders)
{
    const CodecCase& c = GetParam();
    platform::SelectCodePage(c.page);
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const std::string units = Utf16Units(c.units, bigEndian);
        EXPECT_EQ(Decoded(units, bigEndian), c.text);
        if (c.roundTrip) {
            EXPECT_EQ(Encoded(c.text, bigEndian), units);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Codec,
    testing::Values(
        CodecCase{"ascii_and_controls", CodePage::Utf8, u"a\tb\r\n\x1A", "a\tb\r\n\x1A", true},
        CodecCase{"latin1_and_beyond", CodePage::Utf8, u"é€日本", "\u00e9\u20ac\u65e5\u672c",
                  true},
        CodecCase{"surrogate_pair", CodePage::Utf8, u"x\U0001F600y", "x\U0001F600y", true},
        // A surrogate without its partner keeps its unit through the three-byte form.
        CodecCase{"lone_high_surrogate", CodePage::Utf8, std::u16string(u"a") + u'\xD83D' + u"b",
                  "a\xED\xA0\xBD" "b", true},
        CodecCase{"lone_low_surrogate_at_end", CodePage::Utf8,
                  std::u16string(u"a") + u'\xDE00', "a\xED\xB8\x80", true},
        CodecCase{"nul_unit", CodePage::Utf8, std::u16string(u"a\0b", 3), std::string("a\0b", 3),
                  true},
        CodecCase{"windows_1252_held", CodePage::Windows1252, u"é€Ÿ", "\xE9\x80\x9F", true},
        CodecCase{"windows_1252_unmappable", CodePage::Windows1252, u"日\U0001F600x", "??x",
                  false}),
    testsupport::CaseName());

// Runs of ASCII go through the vector step in blocks of eight units; whatever stands where a
// block would begin (a letter beyond ASCII, half a pair, a lone surrogate) is decoded alike.
TEST(TextEncoding, LongTextsDecodeAlikeWhereverTheirCharactersFall)
{
    // Neither surrogate may find a partner: U+D800 is followed by a kanji, and U+DC00 comes after
    // z.
    const std::u16string tail = std::u16string(u"é😀") + u'\xD800' + u"日z" + u'\xDC00';
    const std::string tailText = "\u00e9\U0001F600\xED\xA0\x80\u65e5z\xED\xB0\x80";
    // Leads of 0 to 17 put the first tail at all eight places of a block, and beyond two whole
    // blocks. The tail has 7 units and 20 letters follow, so the second one starts 27 units later,
    // 3 places further on in its block.
    for (std::size_t lead = 0; lead <= 17; ++lead) {
        SCOPED_TRACE(lead);
        const std::u16string units = std::u16string(lead, u'a') + tail + std::u16string(20, u'b')
                                     + tail;
        const std::string text = std::string(lead, 'a') + tailText + std::string(20, 'b')
                                 + tailText;
        for (const bool bigEndian : {false, true}) {
            EXPECT_EQ(Decoded(Utf16Units(units, bigEndian), bigEndian), text);
            EXPECT_EQ(Encoded(text, bigEndian), Utf16Units(units, bigEndian));
        }
    }
}

TEST(TextEncoding, AnOddLastByteDecodesToTheReplacementCharacter)
{
    // Five bytes: two whole units and half of a third. The half becomes U+FFFD, or a question mark
    // in Windows-1252, which has no such character.
    const std::string units = Utf16Units(u"ab", false) + "c";
    EXPECT_EQ(Decoded(units, false), "ab\xEF\xBF\xBD");
    platform::SelectCodePage(CodePage::Windows1252);
    EXPECT_EQ(Decoded(units, false), "ab?");
    platform::SelectCodePage(CodePage::Utf8);
}

TEST(TextEncoding, BytesOfNoUtf8SequenceEncodeAsTheirWindows1252Characters)
{
    // 0x80 is a continuation byte with no lead and 0xC3 a lead with nothing after it, so they are
    // taken as € and Ã.
    EXPECT_EQ(Encoded("\x80z\xC3", false), Utf16Units(u"€zÃ", false));
}

TEST(TextEncoding, UnicodeFoldingTakesEveryLetterThatKeepsItsLengthInUtf8)
{
    // ß and ı would take another length (SS, I): they stay.
    std::string text = "àéöþ÷ÿ šœž ß µ abc αλφα мягких ı";
    // Folding in place cannot move the bytes that follow, so a letter changes only if its capital
    // is as long: ÿ and Ÿ take two bytes each.
    platform::UpperCaseUnicodeInPlace(text.data(), text.size());
    EXPECT_EQ(text, "ÀÉÖÞ÷Ÿ ŠŒŽ ß Μ ABC ΑΛΦΑ МЯГКИХ ı");
    // The lone lead byte at the end stays as it is, and the letter before it is still folded.
    std::string cut = "é\xC3";
    platform::UpperCaseUnicodeInPlace(cut.data(), cut.size());
    EXPECT_EQ(cut, "É\xC3");
    platform::SelectCodePage(CodePage::Windows1252);
    // The capitals lie at no fixed distance: 0xE9 goes to 0xC9, but 0xFF to 0x9F and 0x9A to 0x8A.
    // The literal is split because "a" would be read as another hex digit of the escape.
    std::string bytes = "\xE9\xFF\x9A" "a";
    platform::UpperCaseUnicodeInPlace(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, "\xC9\x9F\x8A" "A");
    platform::SelectCodePage(CodePage::Utf8);
}

} // namespace
