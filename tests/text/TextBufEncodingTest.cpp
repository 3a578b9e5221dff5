/*
 * Loads UTF-16 files and UTF-8 files with a mark into a text buffer, and checks both the lines and
 * the bytes that saving gives. Load recognises the encoding and turns the text into UTF-8 lines,
 * with tabs expanded to the given size; WriteLines turns them back into the file's encoding and
 * puts its mark in front. Unless it is given the file's own line ends, it ends each line with CR
 * LF, so only files written that way come back unchanged through Saved. The searches work on the
 * decoded lines, which is why their columns count in those and not in the file.
 */
#include "platform/CodePage.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::TextEncoding;
using testsupport::TempDir;
using testsupport::Utf16File;

// Opened as binary so that line ends arrive unchanged. An empty file and one that cannot be opened
// both give an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const text::CTextBuf& buffer)
{
    std::vector<std::string> lines;
    for (text::LineIndex index = 0; index < buffer.GetLineCount(); ++index)
        lines.emplace_back(*buffer.GetLinePos(index));
    return lines;
}

// Saves every line, as Save As does without a selection.
std::string Saved(const text::CTextBuf& buffer, const TempDir& dir)
{
    // The last line is given by its index and is included, hence the - 1. Each call writes over
    // the same file.
    const std::string target = dir.Join("saved");
    EXPECT_TRUE(buffer.WriteLines(target, 0, buffer.GetLineCount() - 1));
    return ReadAll(target);
}

using Lines_ = std::vector<std::string>;

TEST(TextBufEncoding, AUtf16FileIsLoadedAsItsTextInBothByteOrders)
{
    // Holds CR LF, LF and a lone CR as line ends and a character that takes two UTF-16 units. With
    // tab size 4 the tab after the six letters of Grosse reaches column 8, which gives two spaces.
    const std::u16string content = u"Grosse\tx\r\n日本\nlone cr\r\U0001F600 end";
    TempDir dir;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        text::CTextBuf buffer;
        ASSERT_TRUE(buffer.Load(dir.Write("f", Utf16File(content, bigEndian)), 4));
        EXPECT_EQ(buffer.GetEncoding(), bigEndian ? TextEncoding::Utf16BigEndian
                                                  : TextEncoding::Utf16LittleEndian);
        EXPECT_TRUE(buffer.IsText());
        EXPECT_EQ(Lines(buffer),
                  (Lines_{"Grosse  x", "日本", "lone cr", "\U0001F600 end"}));
    }
}

TEST(TextBufEncoding, TheLoadRulesApplyToTheDecodedText)
{
    TempDir dir;
    text::CTextBuf buffer;
    // The 0x1A at the start of a line ends the load; a line over the limit in characters of
    // the decoded text (not in bytes of the file) stops it.
    ASSERT_TRUE(buffer.Load(dir.Write("mark", Utf16File(u"kept\r\n\x1A" u"after", false)), 8));
    EXPECT_EQ(Lines(buffer), (Lines_{"kept"}));
    EXPECT_EQ(buffer.GetLoadEnd(), text::CTextBuf::LoadEnd::EndMark);

    // Exactly the longest line allowed. It takes twice as many bytes in the file, so a limit
    // counted in bytes would stop here.
    const std::u16string longest(text::CTextBuf::kMaxLineLength, u'x');
    ASSERT_TRUE(buffer.Load(dir.Write("long", Utf16File(longest + u"\r\n", true)), 8));
    EXPECT_EQ(buffer.GetLineCount(), 1);
    EXPECT_EQ(buffer.GetLoadEnd(), text::CTextBuf::LoadEnd::Complete);
}

TEST(TextBufEncoding, ADecodedFileWithControlCharactersIsShownInRows)
{
    TempDir dir;
    text::CTextBuf buffer;
    // The literal is split because b is a hex digit and would be read as part of \x01. That
    // control character makes the file binary and is shown as a space.
    ASSERT_TRUE(buffer.Load(dir.Write("f", Utf16File(u"a\x01" "b", false)), 8));
    EXPECT_FALSE(buffer.IsText());
    EXPECT_EQ(Lines(buffer), (Lines_{"a b"}));
}

TEST(TextBufEncoding, SavingAnUnchangedUtf16FileGivesItsBytesBack)
{
    // Save As ends every line with CR LF: a file written so comes back byte for byte, a
    // surrogate without its partner and the mark included.
    const std::u16string content = std::u16string(u"Größe 日本 \U0001F600\r\n\r\nlone ") + u'\xDC01'
                                   + u" unit\r\nlast\r\n";
    TempDir dir;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const std::string bytes = Utf16File(content, bigEndian);
        text::CTextBuf buffer;
        ASSERT_TRUE(buffer.Load(dir.Write("f", bytes), 8));
        // Valid UTF-8 has no form for a lone surrogate, so equal bytes show that its value
        // survived in the buffer's lines.
        EXPECT_EQ(Saved(buffer, dir), bytes);
    }
}

TEST(TextBufEncoding, SavedLinesKeepTheEncodingAndTheMark)
{
    TempDir dir;
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", Utf16File(u"one\ntwo\tx\nthree", true)), 4));
    // Given as UTF-8 like the other lines in memory, and encoded only when saved.
    ASSERT_TRUE(buffer.ReplaceLine(0, "ÉDITÉ"));
    const std::string target = dir.Join("part");
    ASSERT_TRUE(buffer.WriteLines(target, 0, 1));
    EXPECT_EQ(ReadAll(target), Utf16File(u"ÉDITÉ\r\ntwo x\r\n", true));
}

// Find, replace and the record tools fold a UTF-16 file's text as the file search does.
TEST(TextBufEncoding, TheLinesOfAUtf16FileAreSearchedWithTheirLettersFolded)
{
    TempDir dir;
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", Utf16File(u"one\r\nthe ÉCOLE here\r\nécole\r\n", false)), 8));
    text::LineIndex line = 0;
    std::size_t column = 0;
    ASSERT_TRUE(buffer.FindText("école", false, line, column, true));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 4u);
    line = 0;
    EXPECT_TRUE(buffer.FindText("école", true, line, column, false));
    EXPECT_EQ(line, 2);
    ASSERT_TRUE(buffer.ReplaceFoundText("École", false, false, 1, 4, "school"));
    EXPECT_EQ(*buffer.GetLinePos(1), "the school here");

    text::LineIndex position = 0;
    EXPECT_EQ(buffer.FindLine("ÉCOLE", false, position, 0, false, true), 2);
    // With these arguments the lines without the word are the ones deleted.
    ASSERT_TRUE(buffer.DeleteMatchingLines("ÉCOLE", false, 0, true, false));
    EXPECT_EQ(Lines(buffer), (Lines_{"école"}));

    // The same text of a UTF-8 file is folded by Unicode's rules too.
    ASSERT_TRUE(buffer.Load(dir.Write("g", "the ÉCOLE here\r\n"), 8));
    // line and column are both input and output, so the search has to be sent back to the first
    // line.
    line = 0;
    EXPECT_TRUE(buffer.FindText("école", false, line, column, false));
    EXPECT_EQ(column, 4u);
}

TEST(TextBufEncoding, AnOddLastByteIsNoTextAndIsWrittenBack)
{
    TempDir dir;
    for (const std::string& units : {Utf16File(u"ab\r\ncd", false), Utf16File(u"ab\r\n", true)}) {
        text::CTextBuf buffer;
        // One byte more than whole UTF-16 units, so it is half of a character.
        const std::string file = units + "e";
        ASSERT_TRUE(buffer.Load(dir.Write("f", file), 8));
        EXPECT_EQ(Lines(buffer).front(), "ab");
        // EF BF BD is the replacement character U+FFFD, which must not stand in for the odd byte.
        EXPECT_EQ(Lines(buffer).back().find("\xEF\xBF\xBD"), std::string::npos);
        // Takes the file's own line ends: the line cd has none, and a CR LF added to it would come
        // before the odd byte.
        ASSERT_TRUE(buffer.WriteLines(dir.Join("out"), 0, buffer.GetLineCount(), nullptr, nullptr,
                                      buffer.GetFileLineEnds()));
        EXPECT_EQ(ReadAll(dir.Join("out")), file);
    }
}

TEST(TextBufEncoding, AFileOfOnlyAUtf16MarkLoadsNoLines)
{
    TempDir dir;
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", "\xFF\xFE"), 8));
    EXPECT_EQ(buffer.GetLineCount(), 0);
    EXPECT_EQ(buffer.GetLoadEnd(), text::CTextBuf::LoadEnd::Complete);
}

TEST(TextBufEncoding, AUtf16FileLoadsTheSameInPieces)
{
    std::u16string content;
    // From 0 to 6 tabs make the lines differ in length, so a border between pieces can fall at
    // different places in a line.
    for (int i = 0; i < 5000; ++i)
        content += u"línea " + std::u16string(static_cast<std::size_t>(i % 7), u'\t') + u"日\r\n";
    TempDir dir;
    const std::string path = dir.Write("f", Utf16File(content, false));
    text::CTextBuf one;
    text::CTextBuf pieces;
    ASSERT_TRUE(one.Load(path, 8, {.threads = 1}));
    ASSERT_TRUE(pieces.Load(path, 8, {.threads = 3}));
    // Keeps the comparison below from passing on two loads that are equally short.
    EXPECT_EQ(one.GetLineCount(), 5000);
    EXPECT_EQ(Lines(pieces), Lines(one));
}

TEST(TextBufEncoding, AUtf8MarkIsNoTextAndIsWrittenBack)
{
    TempDir dir;
    const std::string bytes = "\xEF\xBB\xBFnaïve\r\nline\r\n";
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", bytes), 8));
    EXPECT_EQ(buffer.GetEncoding(), TextEncoding::Utf8Mark);
    EXPECT_EQ(Lines(buffer), (Lines_{"naïve", "line"}));
    EXPECT_EQ(Saved(buffer, dir), bytes);

    // Alone (no text, so no line), with tabs kept (tab size 0), in pieces: the first line still starts after it.
    ASSERT_TRUE(buffer.Load(dir.Write("g", "\xEF\xBB\xBF"), 8));
    EXPECT_EQ(buffer.GetLineCount(), 0);
    // Tab size 0 keeps tabs as they are, so the line must start with the tab itself and not with
    // the mark.
    ASSERT_TRUE(buffer.Load(dir.Write("h", "\xEF\xBB\xBF\tx\n"), 0));
    EXPECT_EQ(Lines(buffer), (Lines_{"\tx"}));
    // The tab reaches column 4 with three spaces only if the mark takes up no column.
    ASSERT_TRUE(buffer.Load(dir.Write("i", "\xEF\xBB\xBF" "a\tb\nc\n"), 4, {.threads = 2}));
    EXPECT_EQ(Lines(buffer), (Lines_{"a   b", "c"}));
}

TEST(TextBufEncoding, ABinaryFileKeepsItsUtf8MarkInItsFirstRow)
{
    TempDir dir;
    // The length covers the mark's 3 bytes, a, the zero byte and b; without it the string would
    // end at the zero.
    const std::string bytes = std::string("\xEF\xBB\xBF" "a\0b", 6);
    text::CTextBuf buffer;
    ASSERT_TRUE(buffer.Load(dir.Write("f", bytes), 8));
    EXPECT_FALSE(buffer.IsText());
    EXPECT_EQ(Lines(buffer), (Lines_{"\xEF\xBB\xBF" "a b"}));
    // A binary file does not come back byte for byte: the zero byte was loaded as a space, and the
    // row gets a line end.
    EXPECT_EQ(Saved(buffer, dir), "\xEF\xBB\xBF" "a b\r\n");
}

} // namespace
