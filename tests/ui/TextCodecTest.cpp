/*
 * Table-driven checks of the conversions between bytes and QString: typed text to the active code
 * page, a line's bytes to text, a file name to text and back, and a name shown on one line. The
 * active code page is shared state that outlives a test, so the tests that select one put a page
 * back afterwards. The file name tests select none. Each row runs under a trace with its name, so
 * a failure tells which row broke.
 */
#include "platform/CodePage.h"
#include "ui/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, TypedTextBecomesBytesOfTheActiveCodePage)
{
    struct Case {
        const char* name;
        platform::CodePage page;
        QString text;
        std::string bytes;
    };
    // U+65E5 has no place in Windows-1252 and comes out as a single '?'. The literal "\x80" "5" is
    // in two parts because a hex escape would otherwise take the 5 as a further digit.
    const Case cases[] = {
        {"ASCII in UTF-8", platform::CodePage::Utf8, QStringLiteral("abc"), "abc"},
        {"accent in UTF-8", platform::CodePage::Utf8, QStringLiteral("caf\u00e9"), "caf\xC3\xA9"},
        {"accent in 1252", platform::CodePage::Windows1252, QStringLiteral("caf\u00e9"), "caf\xE9"},
        {"euro in 1252", platform::CodePage::Windows1252, QStringLiteral("\u20ac5"), "\x80" "5"},
        {"outside 1252", platform::CodePage::Windows1252, QStringLiteral("a\u65e5b"), "a?b"},
    };
    const platform::CodePage before = platform::ActiveCodePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SelectCodePage(c.page);
        EXPECT_EQ(ui::ToCodePage(c.text), c.bytes);
    }
    platform::SelectCodePage(before);
}

class DecodeLineTest : public testing::Test {
protected:
    // Runs after a failed test too, so a page selected in a row never reaches the next test.
    void TearDown() override { platform::SelectCodePage(platform::CodePage::Utf8); }
};

TEST_F(DecodeLineTest, EveryByteShows)
{
    struct Case {
        const char* name;
        platform::CodePage page;
        std::string bytes;
        std::u16string expected;
    } cases[] = {
        {"ascii", platform::CodePage::Utf8, "abc 123", u"abc 123"},
        {"utf-8 two bytes", platform::CodePage::Utf8, "gr\xC3\xBC\xC3\x9F", u"gr\u00FC\u00DF"},
        {"utf-8 three bytes", platform::CodePage::Utf8, "\xE2\x82\xAC", u"\u20AC"},
        {"utf-8 four bytes", platform::CodePage::Utf8, "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"lone byte as Windows-1252", platform::CodePage::Utf8, "a\x80z", u"a\u20ACz"},
        {"cut sequence", platform::CodePage::Utf8, "\xC3", u"\u00C3"},
        {"overlong form", platform::CodePage::Utf8, "\xC0\xAF", u"\u00C0\u00AF"},
        {"surrogate", platform::CodePage::Utf8, "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
        {"windows-1252", platform::CodePage::Windows1252, "\xC3\xBC\x9C", u"\u00C3\u00BC\u0153"},
        {"empty", platform::CodePage::Utf8, "", u""},
    };
    // One string serves all rows, so DecodeLine has to replace what the row before left in it. The
    // empty row, coming last, would otherwise still show the three characters of the Windows-1252
    // row.
    QString reused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SelectCodePage(c.page);
        ui::DecodeLine(c.bytes, reused);
        EXPECT_EQ(reused, QString::fromStdU16String(c.expected));
    }
}

// A file name comes back from its text as the same bytes, whatever they are; what is valid
// UTF-8 reads as its characters, a byte of no valid sequence as U+DC80 + its low bits.
TEST(TextCodec, FileNamesComeBackAsTheirBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"ascii", "notes.txt", u"notes.txt"},
        {"utf-8", "gr\xC3\xBC\xC3\x9F\xF0\x9F\x98\x80", u"gr\u00FC\u00DF\U0001F600"},
        {"bytes of no sequence", "bad\xFF\xFEname", u"bad\xDCFF\xDCFE" u"name"},
        {"cut sequence", "a\xC3", u"a\xDCC3"},
        {"surrogate in three bytes", "\xED\xB3\xBF", u"\xDCED\xDCB3\xDCBF"},
        {"latin-1", "caf\xE9.txt", u"caf\xDCE9.txt"},
    };
    // Each row goes both ways. The cut 0xC3 has the low bits 0x43, so it reads as U+DC80 + 0x43 =
    // U+DCC3. The bytes ED B3 BF would decode to U+DCFF, the text of a lone byte FF, and come back
    // as one byte; read as three separate bytes they return whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = ui::FromFileName(c.bytes);
        EXPECT_EQ(text, QString::fromStdU16String(c.text));
        EXPECT_EQ(ui::ToFileName(text), c.bytes);
    }
    // A lone surrogate that stands for no byte is no character.
    EXPECT_EQ(ui::ToFileName(QString::fromStdU16String(u"a\xD800" u"b")), "a\xEF\xBF\xBD" "b");
}

// A name is shown in one line: its control characters as escapes, all else as it stands.
TEST(TextCodec, ANameShowsInOneLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        QString shown;
    } cases[] = {
        {"plain", "/tmp/notes.txt", "/tmp/notes.txt"},
        {"line feed", "/tmp/two\nlines", "/tmp/two\\nlines"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"other controls", std::string("e\x1b\x7f\x01", 4), "e\\x1b\\x7f\\x01"},
        {"a backslash stays", "C:\\dir", "C:\\dir"},
        {"utf-8", "gr\xC3\xBC\xC3\x9F", QString::fromUtf8("gr\xC3\xBC\xC3\x9F")},
    };
    // The shown name can't be turned back into bytes: since a backslash stays single, a line feed
    // and a typed backslash with an n look the same.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::OneLineName(c.bytes), c.shown);
    }
}

} // namespace
