#include "support/EncodedFixtures.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;
using testsupport::Utf16File;

// The command in a UTF-8 locale, whatever the locale of the test run.
testsupport::CommandResult RunInUtf8(std::vector<std::string> args)
{
    args.insert(args.begin(), {"LC_ALL=C.UTF-8", TRAWLIX_CLI_PATH});
    return RunCommand("/usr/bin/env", args);
}

TEST(EncodedFileCommands, ShowPrintsAUtf16FileAsUtf8)
{
    TempDir dir;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const std::string path =
            dir.Write("f", Utf16File(u"Größe\t1\r\n日本\r\n\U0001F600", bigEndian));
        const auto result = RunInUtf8({"show", "-T", "4", path});
        EXPECT_EQ(result.status, 0) << result.err;
        // Tab stops count the bytes of the line, as for any UTF-8 file: "Größe" takes seven.
        EXPECT_EQ(result.out, "Größe 1\n日本\n\U0001F600\n");
    }
}

// A surrogate without its partner is no character: it is printed as U+FFFD, which the line is
// found in as well.
TEST(EncodedFileCommands, ALoneSurrogateIsPrintedAsTheReplacementCharacter)
{
    TempDir dir;
    const std::string path = dir.Write("f", Utf16File(u"a\xD800" "b\r\n\xDC00" "c", false));
    auto result = RunInUtf8({"show", path});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "a\uFFFDb\n\uFFFDc\n");
    result = RunInUtf8({"find", "-t", "c", path});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "2:4:\uFFFDc\n");
    result = RunInUtf8({"search", "-n", "-t", "c", "-f", "f", dir.Path()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, path + ":2:4:\uFFFDc\n");
}

TEST(EncodedFileCommands, ShowLeavesOutAUtf8Mark)
{
    TempDir dir;
    const auto result = RunInUtf8({"show", dir.Write("f", "\xEF\xBB\xBFone\r\ntwo")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "one\ntwo\n");
}

// The matching lines of a UTF-16 file are counted in its decoded lines, their columns in bytes
// of the decoded line.
TEST(EncodedFileCommands, SearchFindsAndNumbersTheLinesOfAUtf16File)
{
    TempDir dir;
    dir.Write("wide.txt", Utf16File(u"first\r\nthe wörd, and\r\nlast wörd\r\n", false));
    dir.Write("plain.txt", "no word here\n");
    const auto result =
        RunInUtf8({"search", "-n", "-s", "-t", "wörd", "-f", "*.txt", dir.Path()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, dir.Join("wide.txt") + ":2:5:the wörd, and\n" + dir.Join("wide.txt")
                              + ":3:6:last wörd\n");
}

// Each file of the encoding table: detected (show --encoding-info), shown in UTF-8, found by a
// non-ASCII text with case ignored (find, search -n, search) and written back byte for byte by a
// record tool that keeps every line.
TEST(EncodedFileCommands, EachEncodingIsDetectedShownSearchedAndWrittenBack)
{
    TempDir dir;
    for (const auto& fixture : testsupport::EncodedFixtures()) {
        SCOPED_TRACE(fixture.label);
        const std::string path = dir.Write(fixture.label + "/f.txt", fixture.bytes);
        auto result = RunInUtf8({"show", "--encoding-info", path});
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "encoding: " + fixture.detected);
        result = RunInUtf8({"show", path});
        EXPECT_EQ(result.out, fixture.text);
        result = RunInUtf8({"find", "-t", fixture.search, path});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
        result = RunInUtf8({"search", "-t", fixture.search, dir.Join(fixture.label)});
        EXPECT_EQ(result.out, path + "\n");
        result = RunInUtf8({"search", "-n", "-t", fixture.search, dir.Join(fixture.label)});
        EXPECT_EQ(result.out.rfind(path + ":", 0), 0U) << result.out;
        const std::string out = dir.Join(fixture.label + ".out");
        result = RunInUtf8({"delete-records", "--lf", "-T", "0", "-t", "zzz", "-o", out, path});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(testsupport::FileBytes(out), fixture.bytes);
    }
}

TEST(EncodedFileCommands, AChosenEncodingIsTakenAndAnUnknownOneRefused)
{
    TempDir dir;
    const std::string path = dir.Write("f", testsupport::Iconv(testsupport::kCyrillicText, "KOI8-R"));
    auto result = RunInUtf8({"show", "--encoding", "koi8-r", "--encoding-info", path});
    EXPECT_EQ(result.out, "encoding: KOI8-R\nbyte-order mark: no\ndecided by: chosen\n");
    result = RunInUtf8({"find", "--encoding", "windows-1252", "-t", testsupport::kCyrillicSearch, path});
    EXPECT_EQ(result.status, 1) << "read as Windows-1252 the file holds no Cyrillic";
    result = RunInUtf8({"show", "--encoding", "no-such-encoding", path});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("no such encoding"), std::string::npos) << result.err;
}

} // namespace
