/*
 * Checks the splitting and joining of paths as text; the files named here need not exist.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Paths, DirectoryOfKeepsTheSlash)
{
    struct Case {
        const char* path;
        const char* directory;
    };
    // Everything up to the last slash is kept, so `a/` is its own directory and a bare name has
    // none.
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
    // Leading `./` parts are dropped, however many there are.
    EXPECT_EQ(platform::FullPath("././sub/a.txt"), current + "sub/a.txt");
    EXPECT_EQ(platform::FullPath("/x/a.txt"), "/x/a.txt");
    EXPECT_EQ(platform::FullPath(""), "");
}

} // namespace
