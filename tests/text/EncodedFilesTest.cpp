/*
 * Checks text files in many encodings from loading to saving. Each fixture is written to a
 * temporary folder, loaded into a CTextBuf, compared with its UTF-8 text, searched in three ways
 * and saved again, and the saved bytes must equal the first ones. A second test forces an encoding
 * that does not fit the bytes and expects other text but the same bytes back.
 */
#include "platform/CodePage.h"
#include "platform/TextEncoding.h"
#include "search/FileScanner.h"
#include "search/FoundLines.h"
#include "search/Matcher.h"
#include "support/EncodedFixtures.h"
#include "support/TempDir.h"
#include "text/MatchingLines.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::TempDir;

// Puts a line feed after every line, the last included, so it can equal only a text that ends in
// one, as all the fixture texts do.
std::string Joined(const text::CTextBuf& buffer)
{
    std::string text;
    for (text::LineIndex index = 0; index < buffer.GetLineCount(); ++index)
        text.append(*buffer.GetLinePos(index)).append("\n");
    return text;
}

// GoogleTest builds a new object for each test, so each gets an empty folder and starts with the
// UTF-8 code page selected.
class EncodedFiles : public ::testing::Test {
protected:
    void SetUp() override { platform::SelectCodePage(platform::CodePage::Utf8); }
    TempDir m_dir;
};

// Each file of the table: its encoding detected, its text shown, a non-ASCII text found in it
// with case ignored by the directory search, the viewer's find and matching lines, and the
// file written back byte for byte.
TEST_F(EncodedFiles, EachIsDetectedShownSearchedAndWrittenBack)
{
    for (const auto& fixture : testsupport::EncodedFixtures()) {
        // Adds the fixture's label to any failure in this round, as the loop runs all of them
        // within one test.
        SCOPED_TRACE(fixture.label);
        const std::string path = m_dir.Write(fixture.label, fixture.bytes);
        text::CTextBuf buffer;
        // A failed load ends the whole test, later fixtures included, since the checks below need
        // the buffer.
        ASSERT_TRUE(buffer.Load(path, 0));
        EXPECT_TRUE(buffer.IsText());
        EXPECT_EQ(platform::EncodingName(buffer.GetEncoding()), fixture.detected);
        EXPECT_EQ(Joined(buffer), fixture.text);

        search::FileScanner scanner;
        EXPECT_TRUE(scanner.SearchFile(path, fixture.search, false, false));
        // The added letters make a text that occurs in no fixture, which shows that the search
        // above does not simply accept everything.
        EXPECT_FALSE(scanner.SearchFile(path, fixture.search + "\u00e9\u00e9", false, false));
        text::LineIndex line = 0;
        std::size_t column = 0;
        EXPECT_TRUE(buffer.FindText(fixture.search, false, line, column, false));
        search::FoundLines found;
        text::MatchingLines(search::Matcher::Plain(fixture.search, false, false), {.tabSize = 0})
            .FindInFile(path, found);
        // Each search text occurs on just one line of its fixture: the Latin one matches only the
        // line that starts with "Über".
        EXPECT_EQ(found.lines.size(), 1U);

        const std::string saved = m_dir.Join(fixture.label + ".saved");
        ASSERT_TRUE(buffer.WriteLines(saved, 0, buffer.GetLineCount(), nullptr, nullptr,
                                      buffer.GetFileLineEnds()));
        // For a fixture with a byte-order mark this covers the mark too, though the text compared
        // above does not contain it.
        EXPECT_EQ(testsupport::FileBytes(saved), fixture.bytes);
    }
}

TEST_F(EncodedFiles, AChosenEncodingReplacesTheDetectedOne)
{
    // KOI8-R text read as Windows-1252 shows other letters, and goes back the same.
    const std::string bytes = testsupport::Iconv(testsupport::kCyrillicText, "KOI8-R");
    const std::string path = m_dir.Write("f", bytes);
    text::CTextBuf::LoadOptions options;
    options.encoding.forced = true;
    ASSERT_TRUE(platform::EncodingNamed("windows-1252", options.encoding.chosen));
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(path, 0, options));
    EXPECT_EQ(buffer.GetEncodingDetection().how, "chosen");
    // The first letter, С, is byte 0xF3 in KOI8-R, which Windows-1252 reads as ó.
    EXPECT_NE(Joined(buffer), testsupport::kCyrillicText);
    const std::string saved = m_dir.Join("saved");
    ASSERT_TRUE(buffer.WriteLines(saved, 0, buffer.GetLineCount(), nullptr, nullptr,
                                  buffer.GetFileLineEnds()));
    EXPECT_EQ(testsupport::FileBytes(saved), bytes);
}

} // namespace
