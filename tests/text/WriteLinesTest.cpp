/*
 * Checks how a range of buffer lines is written to a file, and what is left behind when that
 * fails. The fixture loads a file of thirty numbered lines, and the tests write from the buffer
 * into the same temporary folder and read the result back. Lines end in CR LF unless other line
 * ends are passed. Where a write replaces a file or fails, the tests also list the folder, since a
 * temporary file left there would show up as an extra name. Failures are checked by the reason
 * text, the old contents and a meter that ends at 0.
 */
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"
#include "text/Progress.h"
#include "text/TextBuf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::FolderNames;
using testsupport::SmallDisk;
using testsupport::TempDir;

class RecordingMeter : public text::Progress {
public:
    void SetMeter(int percent) override { values.push_back(percent); }
    std::vector<int> values;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The line end is a parameter so that the same lines can serve as input with LF and as expected
// output with CR LF.
std::string NumberedLines(int count, const char* end)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line" + std::to_string(i) + end;
    return text;
}

class WriteLines : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(buffer.Load(dir.Write("in.txt", NumberedLines(30, "\n")), 8)); }

    TempDir dir;
    RecordingMeter meter;
    text::CTextBuf buffer;
};

TEST_F(WriteLines, WritesTheRangeWithCrLfAndTheMeterClimbs)
{
    meter.values.clear();
    ASSERT_TRUE(buffer.WriteLines(dir.Join("out.txt"), 10, 20, nullptr, &meter));

    std::string expected;
    for (int i = 10; i <= 20; ++i)
        expected += "line" + std::to_string(i) + "\r\n";
    EXPECT_EQ(ReadAll(dir.Join("out.txt")), expected);

    // Stops the test before the index size() - 2 below could run past the start of the list.
    ASSERT_GE(meter.values.size(), 4u);
    EXPECT_EQ(meter.values.front(), 5);
    EXPECT_EQ(meter.values[meter.values.size() - 2], 100);
    EXPECT_EQ(meter.values.back(), 0);
    // The last value is left out because the meter falls back to 0 once the work is done.
    EXPECT_TRUE(std::is_sorted(meter.values.begin(), meter.values.end() - 1));
    // The values 5, 100 and 0 make three; more than six leaves at least four steps in between.
    EXPECT_GT(meter.values.size(), 6u) << "intermediate steps in proportion to the lines";
}

// Written with the line ends the loaded file has, an unchanged file comes out as it was: the
// end of its first line after every line, and after the last only when the file had one there.
TEST_F(WriteLines, TheFilesOwnLineEndsGiveTheFileBack)
{
    // A file without any line end reports CR LF and no end after the last line. Mixed ends are not
    // kept line by line: the first one found is used throughout. The end-of-file mark is not
    // written back. The UTF-16 cases expect the file's own bytes, so the encoding and byte order
    // must survive as well.
    const struct {
        const char* name;
        std::string bytes;
        text::LineEnds ends;
        std::string written; // empty: the bytes
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"\r\n", true}, ""},
        {"LF", "a\nb\n", {"\n", true}, ""},
        {"CR", "a\rb\r", {"\r", true}, ""},
        {"no end after the last line", "a\nb", {"\n", false}, ""},
        {"one line without an end", "single", {"\r\n", false}, ""},
        {"an end-of-file mark after the last end", "a\r\nb\r\n\x1A", {"\r\n", true},
         "a\r\nb\r\n"},
        {"mixed: the first line's end", "a\nb\r\nc\n", {"\n", true}, "a\nb\nc\n"},
        {"UTF-16 with LF", testsupport::Utf16File(u"a\nb\n", false), {"\n", true}, ""},
        {"UTF-16 big-endian, CR LF, no last end", testsupport::Utf16File(u"a\r\nb", true),
         {"\r\n", false}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(buffer.Load(dir.Write("in.txt", c.bytes), 8));
        EXPECT_EQ(buffer.GetFileLineEnds(), c.ends);
        const std::string out = dir.Join("out.txt");
        ASSERT_TRUE(buffer.WriteLines(out, 0, buffer.GetLineCount() - 1, nullptr, nullptr,
                                      buffer.GetFileLineEnds()));
        EXPECT_EQ(ReadAll(out), c.written.empty() ? c.bytes : c.written);
    }
}

// The rows of a binary file hold its control bytes as spaces; its rows written are its own
// bytes, every one of them, 80 a row.
TEST_F(WriteLines, TheRowsOfABinaryFileAreWrittenAsTheFileHasThem)
{
    // The 10240 bytes make 128 rows of 80, numbered 0 to 127, and run through every byte value
    // because 7 is odd. Rows 1 to 2 are thus the 160 bytes from offset 80, and a last row of 500
    // is cut to 127, which leaves the final 80 bytes.
    std::string bytes;
    for (int i = 0; i < 10'240; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    ASSERT_TRUE(buffer.Load(dir.Write("in.bin", bytes), 8));
    ASSERT_FALSE(buffer.IsText());
    const std::string out = dir.Join("out.bin");
    ASSERT_TRUE(buffer.WriteFileRows(out, 0, buffer.GetLineCount() - 1));
    EXPECT_EQ(ReadAll(out), bytes);
    ASSERT_TRUE(buffer.WriteFileRows(out, 1, 2));
    EXPECT_EQ(ReadAll(out), bytes.substr(80, 160));
    ASSERT_TRUE(buffer.WriteFileRows(out, 127, 500));
    EXPECT_EQ(ReadAll(out), bytes.substr(127 * 80));
}

TEST_F(WriteLines, ClipsTheRangeToTheBuffer)
{
    struct Case {
        const char* name;
        text::LineIndex first, last;
        std::string expected;
    } cases[] = {
        {"whole_buffer", -5, 99, NumberedLines(30, "\r\n")},
        {"last_is_line_count", 28, 30, "line28\r\nline29\r\n"},
        {"one_line", 3, 3, "line3\r\n"},
        {"first_after_last", 5, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meter.values.clear();
        ASSERT_TRUE(buffer.WriteLines(dir.Join("out.txt"), c.first, c.last, nullptr, &meter));
        EXPECT_EQ(ReadAll(dir.Join("out.txt")), c.expected);
    }
    // The meter is cleared before each case, so these are the values of the last one,
    // first_after_last.
    EXPECT_EQ(meter.values, (std::vector<int>{5, 100, 0})) << "one line: no intermediate step";
}

TEST_F(WriteLines, CanReplaceTheLoadedFileItself)
{
    // The target is the file the buffer was loaded from, so the write must not lose the lines it
    // still has to read.
    ASSERT_TRUE(buffer.WriteLines(dir.Join("in.txt"), 0, 1));
    EXPECT_EQ(ReadAll(dir.Join("in.txt")), "line0\r\nline1\r\n");
}

TEST_F(WriteLines, ReplacesAnOldFileKeepingItsPermissionsAndLeavesNoTemporaryFile)
{
    const std::string target = dir.Write("old.txt", "old contents");
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so permissions
    // that were not carried over would show.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(buffer.WriteLines(target, 0, 0));
    EXPECT_EQ(ReadAll(target), "line0\r\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"in.txt", "old.txt"}));
}

TEST_F(WriteLines, WritesAFileWhoseNameIsAsLongAsNamesGo)
{
    // 255 bytes is the longest file name on the usual Linux file systems. A temporary name made by
    // adding to the target's name would be too long to create.
    const std::string target = dir.Join(std::string(255, 'n'));
    std::string reason;
    ASSERT_TRUE(buffer.WriteLines(target, 0, 0, &reason)) << reason;
    EXPECT_EQ(ReadAll(target), "line0\r\n");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"in.txt", std::string(255, 'n')}));
}

TEST_F(WriteLines, WritesThroughALinkAndKeepsIt)
{
    const std::string real = dir.Write("real.txt", "old");
    fs::create_symlink(real, dir.Join("link.txt"));
    ASSERT_TRUE(buffer.WriteLines(dir.Join("link.txt"), 0, 0));
    // Renaming a finished file onto the link's own name would replace the link, so the write has
    // to go to the file it points to.
    EXPECT_TRUE(fs::is_symlink(dir.Join("link.txt")));
    EXPECT_EQ(ReadAll(real), "line0\r\n");
}

TEST_F(WriteLines, AFileThatCannotBeWrittenIsReportedAndNothingChanges)
{
    fs::create_directory(dir.Join("folder"));
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing_folder", dir.Join("missing/out.txt"), "No such file or directory"},
        {"target_is_a_folder", dir.Join("folder"), "Is a directory"},
        {"target_is_a_device", "/dev/null", "Invalid argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meter.values.clear();
        std::string reason;
        EXPECT_FALSE(buffer.WriteLines(c.path, 0, 29, &reason, &meter));
        EXPECT_EQ(reason, c.reason);
        // A write refused early may leave the meter untouched; one that has started it must bring
        // it back to 0.
        EXPECT_TRUE(meter.values.empty() || meter.values.back() == 0);
    }
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"folder", "in.txt"}));
    // Replacing the target by a rename could turn the device into an ordinary file when run as
    // root.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(WriteLines, ACancelledWriteLeavesTheOldFileAsItWas)
{
    class CancellingMeter : public RecordingMeter {
    public:
        // Turns true once two values have been recorded, so the cancel comes after the write has
        // begun to report and not before its start.
        bool Cancelled() const override { return values.size() > 1; }
    } cancelling;
    const std::string target = dir.Write("old.txt", "old contents");
    std::string reason;
    EXPECT_FALSE(buffer.WriteLines(target, 0, 29, &reason, &cancelling));
    EXPECT_EQ(reason, "the save was cancelled");
    EXPECT_EQ(ReadAll(target), "old contents");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"in.txt", "old.txt"}));
    EXPECT_EQ(cancelling.values.back(), 0);
}

// Save As onto a full disk: the system's reason, the old file as it was, no temporary file left.
TEST_F(WriteLines, AFullDiskIsReportedAndTheOldFileStays)
{
    const std::string folder = dir.Join("small");
    const SmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << "no small tmpfs can be mounted here: " << disk.Error();
    const std::string target = folder + "/out.txt";
    std::ofstream(target) << "old contents";
    text::CTextBuf big;
    // Written with CR LF, these lines come to 208890 bytes, which must exceed what the small disk
    // holds for the write to fail. The source file lies outside that disk.
    ASSERT_TRUE(big.Load(dir.Write("big.txt", NumberedLines(20000, "\n")), 8));
    std::string reason;
    EXPECT_FALSE(big.WriteLines(target, 0, 19999, &reason));
    EXPECT_EQ(reason, "No space left on device");
    EXPECT_EQ(ReadAll(target), "old contents");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"out.txt"});
}

TEST_F(WriteLines, LeavesAReadOnlyFileAsItIs)
{
    // Root passes the permission check, so the write would succeed and the test could show
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write every file";
    const std::string target = dir.Write("locked.txt", "old contents");
    // The folder itself stays writable, so a rename onto this name would be allowed by the system.
    // The refusal has to come from the file's own permissions.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    std::string reason;
    EXPECT_FALSE(buffer.WriteLines(target, 0, 29, &reason));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(ReadAll(target), "old contents");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"in.txt", "locked.txt"}));
}

} // namespace
