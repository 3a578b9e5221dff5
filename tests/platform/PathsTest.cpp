/*
 * Checks the path helpers: cutting a path to its folder, making it absolute from the current
 * directory, and using a file whose path is longer than PATH_MAX. The long-path test builds one
 * deep tree and takes its file through type checks, reading, listing and a change of directory;
 * deletion comes after these because they need the file.
 */
#include "platform/Paths.h"

#include "platform/DirectoryListing.h"
#include "platform/FileReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(Paths, DirectoryOfKeepsTheSlash)
{
    struct Case {
        const char* path;
        const char* directory;
    };
    // The slash stays so that folder plus name gives the path again; a bare name has an empty
    // folder, not "./".
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b/"}, {"/c.txt", "/"}, {"c.txt", ""}, {"a/", "a/"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DirectoryOf(c.path), c.directory) << c.path;
}

TEST(Paths, FullPathJoinsTheCurrentDirectory)
{
    const std::string current = platform::WithTrailingSlash(platform::CurrentDirectory());
    EXPECT_EQ(platform::FullPath("a.txt"), current + "a.txt");
    EXPECT_EQ(platform::FullPath("././sub/a.txt"), current + "sub/a.txt");
    EXPECT_EQ(platform::FullPath("/x/a.txt"), "/x/a.txt");
    EXPECT_EQ(platform::FullPath(""), "");
}

// A path longer than the kernel takes whole names its file in every call; a name longer than
// any file system holds is still too long.
TEST(Paths, APathLongerThanTheKernelTakesNamesItsFile)
{
    const testsupport::TempDir dir;
    const std::string deep = dir.MakeDeepTree("level", 1000);
    ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
    const std::string folder = platform::DirectoryOf(deep);
    std::string reason;
    EXPECT_TRUE(platform::IsReadableFile(deep, reason)) << reason;
    EXPECT_TRUE(platform::CanOpenForReading(deep));
    EXPECT_EQ(platform::TypeOfPath(deep, false), platform::FileType::Regular);
    EXPECT_EQ(platform::TypeOfPath(folder, true), platform::FileType::Directory);
    // Goes up one folder and back into the innermost, so two different spellings must be found to
    // name one file.
    EXPECT_TRUE(platform::SameFile(deep, folder + "../level/deep.txt"));
    platform::FileReader reader;
    EXPECT_TRUE(reader.Open(deep));
    EXPECT_EQ(reader.Size(), 7u);
    platform::DirectoryListing listing;
    ASSERT_TRUE(listing.Read(folder, false, false));
    ASSERT_EQ(listing.Count(), 1u);
    EXPECT_EQ(listing.Name(0), "deep.txt");

    // The current directory belongs to the whole process, so it is put back before the tree goes
    // and other tests run.
    const std::string started = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeDirectory(folder));
    EXPECT_TRUE(platform::CanOpenForReading("deep.txt"));
    ASSERT_TRUE(platform::ChangeDirectory(started));
    EXPECT_TRUE(platform::DeleteFile(deep, &reason)) << reason;
    EXPECT_EQ(platform::TypeOfPath(deep, false), platform::FileType::Unknown);

    // The folder still exists, but 300 bytes are more than the 255 a single name may have on
    // Linux, so reaching the folder step by step does not help.
    EXPECT_FALSE(platform::IsReadableFile(folder + std::string(300, 'n'), reason));
    EXPECT_EQ(reason, std::strerror(ENAMETOOLONG));
}

} // namespace
