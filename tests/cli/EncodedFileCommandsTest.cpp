#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

#include <gtest/gtest.h>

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

} // namespace
