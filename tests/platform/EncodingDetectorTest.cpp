/*
 * Runs byte strings through the encoding detector and the charsets and compares the results with
 * what is expected. The detector tests go from marks, binary bytes and valid UTF-8 to the fallback
 * for unclear text, then to rules that change the fallback or force one encoding. The charset
 * tests decode legacy bytes to UTF-8, encode them back, and fold letters in the charset's own byte
 * values. The fixture selects the UTF-8 code page before each test, since that choice is shared
 * state that outlives a test.
 */
#include "platform/Charset.h"
#include "platform/CodePage.h"
#include "platform/EncodingDetector.h"
#include "platform/TextEncoding.h"
#include "support/EncodedFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Charset;
using platform::EncodingDetector;
using platform::TextEncoding;

class EncodingDetectorTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SelectCodePage(platform::CodePage::Utf8); }
};

TEST_F(EncodingDetectorTest, EachFixtureIsDetected)
{
    const EncodingDetector detector;
    for (const auto& fixture : testsupport::EncodedFixtures()) {
        SCOPED_TRACE(fixture.label);
        const auto result = detector.Detect(fixture.bytes, true);
        EXPECT_EQ(platform::EncodingName(result.encoding), fixture.detected);
        EXPECT_EQ(result.encoding.HasMark(), fixture.mark);
    }
}

TEST_F(EncodingDetectorTest, StartsThatAreNoLegacyText)
{
    const struct {
        std::string start;
        // Tells whether the start is the entire input. A last 0xC3 may still be completed by bytes
        // to come, so it passes as UTF-8 when this is false; when true the sequence is broken and
        // the default is taken.
        bool whole;
        std::string how;
    } cases[] = {
        {std::string("abc\0\x01\x02 binary", 14), true, "binary"},
        {"\x0C form feed \xE9", true, "binary"},
        {"plain ASCII", true, "UTF-8"},
        {"caf\xC3\xA9", true, "UTF-8"},
        {"cut at the end \xC3", false, "UTF-8"},
        {"cut at the end \xC3", true, "default"},
        {"\xE9", true, "default"}, // too little to go by
        // Only the first window is looked at, as the file scan sees it.
        {std::string(EncodingDetector::kLookedAt, 'a') + "caf\xE9", true, "UTF-8"},
    };
    const EncodingDetector detector;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.start);
        const auto result = detector.Detect(test.start, test.whole);
        EXPECT_EQ(result.how, test.how);
        if (test.how == "default") {
            EXPECT_EQ(platform::EncodingName(result.encoding), "windows-1252");
        }
    }
}

TEST_F(EncodingDetectorTest, ARuleChosenReplacesTheGuessButNotTheMark)
{
    EncodingDetector::Rules rules;
    rules.fallback = "ISO-8859-2";
    // Set so high that the guess is turned down and the fallback comes out.
    rules.minConfidence = 101;
    EXPECT_EQ(platform::EncodingName(EncodingDetector(rules).Detect("\xE9t\xE9 caf\xE9", true).encoding),
              "ISO-8859-2");
    rules.forced = true;
    ASSERT_TRUE(platform::EncodingNamed("utf-16be", rules.chosen));
    EXPECT_EQ(EncodingDetector(rules).Detect("\xFE\xFF\0a", true).encoding, TextEncoding::Utf16BigEndian);
    // With no mark in the bytes the forced encoding comes back with its mark flag off; that flag
    // is what tells this result from the one above.
    EXPECT_EQ(EncodingDetector(rules).Detect("\0a", true).encoding, TextEncoding::Utf16BigEndian.WithMark(false));
}

TEST_F(EncodingDetectorTest, LegacyTextDecodesAndEncodesBackByteForByte)
{
    // A byte that decodes to no character becomes the surrogate U+DC00 plus its value, in
    // three-byte form: 0x93 gives U+DC93, written ED B2 93. Encoding turns it into the same byte
    // again, so nothing of a damaged file is lost.
    const struct {
        std::string name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"windows-1252", "caf\xE9 \x80", "caf\u00e9 \u20ac"},
        // 0x81 is no character of Windows-1252 in most tables; whatever it is, it comes back.
        {"windows-1252", "\x81", ""},
        {"Shift_JIS", "\x93\xfa\x96\x7b", "\u65e5\u672c"},
        // A lead byte without its second byte, and one with a second byte that fits no pair.
        {"Shift_JIS", "a\x93", "a\xED\xB2\x93"},
        {"Shift_JIS", "\x81\x20", "\xED\xB2\x81 "},
        {"EUC-KR", "\xff\xfe", "\xED\xB3\xBF\xED\xB3\xBE"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name + " " + test.bytes);
        const Charset* charset = Charset::Find(test.name);
        ASSERT_NE(charset, nullptr);
        const std::string text = charset->Decoded(test.bytes);
        // An empty text leaves the decoded form open; only the way back to the same bytes is
        // checked then.
        if (!test.text.empty()) {
            EXPECT_EQ(text, test.text);
        }
        std::string back;
        charset->Encode(text, back);
        EXPECT_EQ(back, test.bytes);
    }
}

TEST_F(EncodingDetectorTest, SingleByteEncodingsFoldTheirOwnLetters)
{
    const Charset* koi8 = Charset::Find("koi8-r");
    ASSERT_NE(koi8, nullptr);
    EXPECT_TRUE(koi8->IsAsciiSingleByte());
    // KOI8-R: 0xC1 is а, 0xE1 is А.
    EXPECT_EQ(koi8->ToUpper(0xC1), 0xE1);
    EXPECT_EQ(koi8->ToLower(0xE1), 0xC1);
    EXPECT_EQ(koi8->ToUpper('q'), 'Q');
    EXPECT_FALSE(Charset::Find("Shift_JIS")->IsAsciiSingleByte());
    EXPECT_EQ(Charset::Find("no such encoding"), nullptr);
    // Two names of one charset give the same object, so pointers can be compared.
    EXPECT_EQ(Charset::Find("UHC"), Charset::Find("windows-949"));
    std::string out;
    // A character the charset lacks makes Encode return false.
    EXPECT_FALSE(koi8->Encode("\u65e5", out)) << "KOI8-R holds no kanji";
}

} // namespace
