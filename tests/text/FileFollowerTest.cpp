// A loaded file followed on disk: what the follower tells of it, and the lines its growth adds
// to the buffer, which must be the lines a fresh load of the grown file gives.
#include "support/BufferLines.h"
#include "support/TempDir.h"
#include "text/FileFollower.h"
#include "text/LineEnds.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testsupport::LinesOf;
using testsupport::TempDir;
using text::DiskChange;

void Append(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

text::CTextBuf::LoadOptions Quiet()
{
    text::CTextBuf::LoadOptions options;
    options.noticesShown = false;
    return options;
}

// The file loaded as the viewer loads it, with a follower opened before the load.
struct Followed {
    explicit Followed(const std::string& path)
    {
        follower.Open(path);
        buffer.Load(path, 8, Quiet());
        follower.Loaded(buffer);
    }
    text::CTextBuf buffer;
    text::FileFollower follower;
};

std::vector<std::string> FreshLoad(const std::string& path)
{
    text::CTextBuf buffer;
    buffer.Load(path, 8, Quiet());
    return LinesOf(buffer);
}

struct GrowthCase {
    const char* name;
    std::string before;
    std::string growth;
    bool stops = false;
};

// Every growth is taken whole, and again a byte at a time, so that a line end, a mark or a tab
// split between two writes is taken as the load takes it.
TEST(FileFollower, GrowthGivesTheLinesOfAFreshLoad)
{
    const std::string longLine(text::CTextBuf::kMaxLineLength + 1, 'x');
    const GrowthCase cases[] = {
        {"lines after a line end", "a\nb\n", "c\nd\n"},
        {"the last line finished", "a\nb", "c\nd"},
        {"CR LF split between writes", "a\r", "\nb\r\n"},
        {"a lone CR ends the last line", "a\r", "b"},
        // Past the bytes that tell text from binary, so a control byte keeps the file text.
        {"tabs and control bytes as the load has them", std::string(1000, 'x') + "\n",
            "\ty\tz\n\x01w\n"},
        {"an empty file grows", "", "a\nb"},
        {"behind a UTF-8 mark", "\xEF\xBB\xBF" "ab", "c\nd\n"},
        {"a long file", std::string(2000, 'p') + "\n" + std::string(100, 'q'), "r\ns\n"},
        {"an end mark stops it", "a\n", "b\n\x1A" "c\n", true},
        {"an over-long line stops it", "a\n", "b\n" + longLine + "\nc\n", true},
    };
    for (const GrowthCase& c : cases) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", a byte at a time" : ""));
            const TempDir dir;
            const std::string path = dir.Write("log.txt", c.before);
            Followed followed(path);
            std::size_t written = 0;
            while (written < c.growth.size()) {
                const std::size_t count = byteByByte ? 1 : c.growth.size();
                Append(path, std::string_view(c.growth).substr(written, count));
                written += count;
                if (followed.follower.Stopped())
                    continue;
                ASSERT_EQ(followed.follower.Look(), DiskChange::Grown);
                ASSERT_TRUE(followed.follower.TakeGrowth(followed.buffer));
            }
            EXPECT_EQ(LinesOf(followed.buffer), FreshLoad(path));
            if (!c.stops) { // what lies past a stop is not read
                EXPECT_EQ(followed.buffer.GetFileLineEnds(),
                    text::ReadLineEnds(path, followed.buffer.GetEncoding()));
            }
            EXPECT_EQ(followed.follower.Stopped(), c.stops);
            EXPECT_FALSE(followed.buffer.IsModified());
        }
    }
}

// Growth that the buffer cannot take as more lines: the file is to be loaded anew.
TEST(FileFollower, GrowthOfAnotherKindOfFileIsNotTaken)
{
    const struct {
        const char* name;
        std::string before;
        std::string growth;
    } cases[] = {
        {"a binary file", std::string("\x01\x02\x03", 3) + std::string(2000, 'b'), "more"},
        {"a short text that turns binary", "ab", std::string("\x01\x02", 2)},
        {"an empty file that gets a UTF-16 mark", "", "\xFF\xFE" "a\0"},
        {"a UTF-16 file", std::string("\xFF\xFE" "a\0\n\0", 6), std::string("b\0\n\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string path = dir.Write("f", c.before);
        Followed followed(path);
        const std::vector<std::string> before = LinesOf(followed.buffer);
        Append(path, c.growth);
        ASSERT_EQ(followed.follower.Look(), DiskChange::Grown);
        EXPECT_FALSE(followed.follower.TakeGrowth(followed.buffer));
        EXPECT_EQ(LinesOf(followed.buffer), before);
    }
}

// A decoded file's text takes other bytes than the file: the file's own size is what is
// watched, so a file nobody wrote to is no change.
TEST(FileFollower, ADecodedFileThatIsLeftAloneIsNoChange)
{
    const std::string files[] = {std::string("\xFF\xFE" "a\0\n\0b\0\n\0", 10),
                                 "\xc1\xc2\xd7 \xc7\xc4\xc5\n\xd2\xc1\xda\n", // KOI8-R
                                 std::string("a\0\0\0\n\0\0\0b\0\0\0\n\0\0\0", 16)};
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes);
        const TempDir dir;
        const std::string path = dir.Write("f", bytes);
        Followed followed(path);
        ASSERT_TRUE(followed.buffer.GetEncoding().IsDecoded());
        EXPECT_EQ(followed.follower.Look(), DiskChange::None);
        Append(path, bytes);
        EXPECT_EQ(followed.follower.Look(), DiskChange::Grown);
    }
}

// The lines end before the file does: what it gains there would not show.
TEST(FileFollower, GrowthAfterALoadThatStoppedEarlyIsNoChange)
{
    const TempDir dir;
    const std::string path =
        dir.Write("f", "a\n" + std::string(text::CTextBuf::kMaxLineLength + 1, 'x') + "\n");
    Followed followed(path);
    ASSERT_EQ(followed.buffer.GetLoadEnd(), text::CTextBuf::LoadEnd::LineTooLong);
    Append(path, "more\n");
    EXPECT_EQ(followed.follower.Look(), DiskChange::None);
    EXPECT_TRUE(followed.follower.Stopped());
}

TEST(FileFollower, TellsWhatBecameOfTheFile)
{
    const TempDir dir;
    const std::string path = dir.Write("app.log", "one\ntwo\nthree\n");
    const auto rewrite = [&](const char* bytes) { dir.Write("app.log", bytes); };
    Followed followed(path);
    text::FileFollower& follower = followed.follower;
    EXPECT_EQ(follower.Look(), DiskChange::None);

    rewrite("one\ntwo\nthreE\n"); // the same size, in place
    EXPECT_EQ(follower.Look(), DiskChange::Rewritten);
    rewrite("ONE\ntwo\nthree\nfour\n"); // larger, its start changed
    EXPECT_EQ(follower.Look(), DiskChange::Rewritten);
    rewrite("one\n");
    EXPECT_EQ(follower.Look(), DiskChange::Truncated);

    // Rotation: the file moves aside and a new one takes the name.
    Followed rotated(dir.Write("app.log", "one\ntwo\nthree\n"));
    std::filesystem::rename(path, path + ".1");
    EXPECT_EQ(rotated.follower.Look(), DiskChange::Deleted);
    EXPECT_EQ(rotated.follower.Look(), DiskChange::None);
    dir.Write("app.log", "new\n");
    EXPECT_EQ(rotated.follower.Look(), DiskChange::Replaced);
    EXPECT_EQ(LinesOf(rotated.buffer), (std::vector<std::string>{"one", "two", "three"}));

    Followed replaced(path);
    const std::string other = dir.Write("other", "new\n");
    std::filesystem::rename(other, path);
    EXPECT_EQ(replaced.follower.Look(), DiskChange::Replaced);
}

} // namespace
