/*
 * Reads real temporary folders through the directory listing and checks names, types, link
 * handling and the state left by a failed read. A listing object is reused for several reads, so a
 * later result must not show entries of an earlier one. In `Read` by path, the second argument
 * lets the path itself be a link and the third refuses pseudo file systems.
 */
#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

using platform::DirectoryListing;
using platform::FileType;
using testsupport::TempDir;

// A folder removed between its opening and its reading: the read fails with ENOENT, which the
// search takes for a folder that went away meanwhile and does not report.
TEST(DirectoryListing, AFolderRemovedAfterItWasOpenedReadsAsGone)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Join("doomed"));
    platform::DirectoryHandle folder;
    // The handle must be open before the removal; opening by name afterwards would fail earlier
    // and never reach the read.
    ASSERT_TRUE(folder.Open(dir.Join("doomed"), false));
    std::filesystem::remove(dir.Join("doomed"));
    DirectoryListing listing;
    EXPECT_FALSE(listing.Read(folder));
    EXPECT_EQ(listing.Error(), ENOENT);
}

// More records than one read of the kernel's directory entries returns.
TEST(DirectoryListing, ReadsALargeDirectoryWhole)
{
    TempDir dir;
    std::set<std::string> written;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "file-with-a-rather-long-name-" + std::to_string(i) + ".txt";
        dir.Write(name, "");
        written.insert(name);
    }
    // One entry of another type, so that the type check below cannot pass by reporting the same
    // type everywhere.
    std::filesystem::create_directory(dir.Join("sub"));
    DirectoryListing listing;
    ASSERT_TRUE(listing.Read(dir.Path(), false, false));
    std::set<std::string> read;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::string name(listing.Name(i));
        // Reads the byte just past the view: names must be followed by a NUL, so that `data()` can
        // serve as a C string.
        EXPECT_EQ(listing.Name(i).data()[name.size()], '\0');
        EXPECT_EQ(listing.Type(i), name == "sub" ? FileType::Directory : FileType::Regular);
        read.insert(name);
    }
    // Added only now because the loop above put just the files into the set.
    written.insert("sub");
    EXPECT_EQ(read, written); // "." and ".." left out, nothing twice
}

TEST(DirectoryListing, FollowsALinkOnlyWhenAsked)
{
    TempDir dir;
    dir.Write("real/a", "");
    std::filesystem::create_directory_symlink(dir.Join("real"), dir.Join("alias"));
    DirectoryListing listing;
    // With following off, a path that is itself a link to a folder is refused and the listing
    // stays empty.
    EXPECT_FALSE(listing.Read(dir.Join("alias"), false, false));
    EXPECT_EQ(listing.Count(), 0u);
    ASSERT_TRUE(listing.Read(dir.Join("alias"), true, false));
    ASSERT_EQ(listing.Count(), 1u);
    EXPECT_EQ(listing.Name(0), "a");
    // The listing still holds the entry `a` from the read before, so this failure must clear the
    // count and leave no descriptor.
    EXPECT_FALSE(listing.Read(dir.Join("real/a"), true, false)); // a file is no directory
    EXPECT_EQ(listing.Count(), 0u);
    EXPECT_EQ(listing.Descriptor(), -1);
}

TEST(DirectoryListing, TargetTypeFollowsLinks)
{
    TempDir dir;
    dir.Write("file", "");
    std::filesystem::create_directory(dir.Join("folder"));
    std::filesystem::create_symlink(dir.Join("file"), dir.Join("to-file"));
    std::filesystem::create_directory_symlink(dir.Join("folder"), dir.Join("to-folder"));
    std::filesystem::create_symlink(dir.Join("gone"), dir.Join("dangling"));
    // Links report what they point to, and one whose target does not exist gives `Unknown` rather
    // than an error.
    const std::map<std::string, FileType> expected = {
        {"file", FileType::Regular}, {"folder", FileType::Directory},
        {"to-file", FileType::Regular}, {"to-folder", FileType::Directory},
        {"dangling", FileType::Unknown},
    };
    DirectoryListing listing;
    ASSERT_TRUE(listing.Read(dir.Path(), false, false));
    // Checked before the loop: a missing entry would otherwise go unnoticed, as the loop looks
    // only at what was listed.
    ASSERT_EQ(listing.Count(), expected.size());
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::string name(listing.Name(i));
        EXPECT_EQ(listing.TargetType(i), expected.at(name)) << name;
    }
}

TEST(DirectoryListing, SkipsPseudoFileSystemsOnlyWhenAsked)
{
    DirectoryListing listing;
    // On Linux `/proc/self` is itself a link to the folder of the running process, so following
    // has to be on for both reads; only the last argument differs.
    EXPECT_TRUE(listing.Read("/proc/self", true, false));
    EXPECT_FALSE(listing.Read("/proc/self", true, true));
    TempDir dir;
    EXPECT_TRUE(listing.Read(dir.Path(), true, true));
}

} // namespace
