#include "platform/CodePage.h"
#include "search/FileScanner.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::CodePage;
using search::FileScanner;
using testsupport::TempDir;
using testsupport::Utf16File;

struct Utf16Case {
    const char* name;
    std::u16string content;
    std::string text; // the search text, in the active code page
    bool matchCase;
    bool wholeWords;
    bool found;
    CodePage page = CodePage::Utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* out)
{
    *out << c.name;
}

class Utf16Search : public testing::TestWithParam<Utf16Case> {
protected:
    void TearDown() override { platform::SelectCodePage(CodePage::Utf8); }
};

TEST_P(Utf16Search, MatchesTheTextInBothByteOrders)
{
    const Utf16Case& c = GetParam();
    // Must come before the search, since the bytes of the search text have a meaning only in their
    // page: \xC9 is É in Windows-1252 but no whole character in UTF-8.
    platform::SelectCodePage(c.page);
    TempDir dir;
    FileScanner scanner;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const std::string path = dir.Write("f", Utf16File(c.content, bigEndian));
        EXPECT_EQ(scanner.SearchFile(path, c.text, c.matchCase, c.wholeWords), c.found);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Search,
    testing::Values(
        Utf16Case{"plain", u"one two three", "two", true, false, true},
        Utf16Case{"absent", u"one two three", "four", true, false, false},
        Utf16Case{"case_ignored", u"Hello World", "WORLD", false, false, true},
        Utf16Case{"case_matters", u"Hello World", "WORLD", true, false, false},
        Utf16Case{"latin1_case_ignored", u"Größe der ÉCOLE", "grÖße der école", false, false,
                  true},
        Utf16Case{"latin1_case_matters", u"ÉCOLE", "école", true, false, false},
        Utf16Case{"latin1_in_windows_1252", u"Café crème", "CAF\xC9 CR\xC8ME", false, false,
                  true, CodePage::Windows1252},
        Utf16Case{"whole_word", u"x foo y", "foo", true, true, true},
        Utf16Case{"whole_word_at_the_ends", u"foo", "FOO", false, true, true},
        Utf16Case{"part_of_a_word", u"food (foo)", "foo", true, true, false},
        Utf16Case{"whole_word_beside_a_tab", u"x\tfoo\r\n", "foo", true, true, true},
        Utf16Case{"across_a_line_end", u"first\r\nsecond", "first  second", true, false, true},
        Utf16Case{"distance_across_lines", u"first\r\nsecond", "first[2]second", true, false,
                  true},
        Utf16Case{"distance_too_far", u"first\r\n\r\nsecond", "first[3]second", true, false,
                  false},
        Utf16Case{"non_latin1", u"日本語のテキスト", "語のテ", true, false, true},
        Utf16Case{"greek_folded", u"ΑΛΦΑ", "αλφα", false, false, true},
        Utf16Case{"surrogate_pair", u"smile \U0001F600 here", "\U0001F600 here", true, false,
                  true},
        // The bytes 61 62 of the unit U+6261 are no "ab" of the text.
        Utf16Case{"raw_bytes_are_not_text", u"\u6261\u6463", "abcd", true, false, false},
        Utf16Case{"only_the_mark", u"", "a", true, false, false}),
    testsupport::CaseName());

TEST(Utf16Search, SeesATextOf100UnitsAcrossTheFirstWindowEdge)
{
    // The first window holds units 0 .. 14,998 after the mark; the second starts at 14,900.
    const std::u16string needle = u"<" + std::u16string(98, u'é') + u">";
    // Appended as strings because é takes two bytes in UTF-8 and does not fit one char: 100 units
    // in the file, 198 bytes in the search text.
    const std::string text = "<" + [] {
        std::string e;
        for (int i = 0; i < 98; ++i)
            e += "\u00e9";
        return e;
    }() + ">";
    TempDir dir;
    FileScanner scanner;
    // At 14,899 the text ends on unit 14,998, the last of the first window, and begins one unit
    // before the second. At 14,950 it runs to 15,049, so only the second window holds it whole.
    for (const std::size_t at : {std::size_t{14'899}, std::size_t{14'950}, std::size_t{29'790}}) {
        SCOPED_TRACE(at);
        std::u16string content(40'000, u'x');
        content.replace(at, needle.size(), needle);
        EXPECT_TRUE(scanner.SearchFile(dir.Write("f", Utf16File(content, false)), text, true,
                                       false));
    }
}

TEST(Utf16Search, AnOddLastByteNeitherStopsNorHidesTheText)
{
    TempDir dir;
    FileScanner scanner;
    const std::string path = dir.Write("f", Utf16File(u"tail end", false) + "x");
    EXPECT_TRUE(scanner.SearchFile(path, "end", true, false));
    // The half unit left at the end is expected to read as U+FFFD, whose UTF-8 bytes are EF BF BD,
    // directly after "end".
    EXPECT_TRUE(scanner.SearchFile(path, "end\xEF\xBF\xBD", true, false));
}

TEST(Utf16Search, AFileWithoutTheMarkIsKnownByItsNulBytes)
{
    TempDir dir;
    FileScanner scanner;
    for (const bool bigEndian : {false, true}) {
        const std::string path = dir.Write("f", testsupport::Utf16Units(u"a word", bigEndian));
        EXPECT_TRUE(scanner.SearchFile(path, "word", true, false));
        EXPECT_FALSE(scanner.SearchFile(path, "w o r d", true, false));
    }
}

} // namespace
