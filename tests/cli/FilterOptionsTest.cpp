/*
 * Runs the search command with filter options over a small tree and checks which files it lists,
 * or that a wrong value ends with status 2. Each file of the tree except .ignore holds the "x"
 * that is searched for, so a file missing from the output was left out by a filter and not for its
 * text. A table covers the single options; the tests after it cover the type list, types from the
 * settings file, and the counts and reasons on standard error.
 */
#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utime.h>
#include <vector>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

// A tree with something for every filter option to take or leave; away is a folder outside it
// that a link leads to.
void MakeTree(const TempDir& dir, const TempDir& away)
{
    dir.Write("a.c", "x");
    dir.Write(".h.c", "x");
    dir.Write("sub/b.c", "x");
    // 3001 bytes lie above 1k and below 10K whether k means 1000 or 1024. The other files have a
    // few bytes, so size limits split the tree cleanly.
    dir.Write("big.c", "x" + std::string(3000, ' '));
    // The length is given because the literal would otherwise end at its first NUL, and the NULs
    // are what makes the file binary.
    dir.Write("bin.c", std::string("x\0\0", 3));
    dir.Write("note.txt", "x");
    // Without an "x" in it this file stays out of the results even with --hidden.
    dir.Write(".ignore", "big.c\n");
    const std::string old = dir.Write("old.c", "x");
    // Access time first, then modification time. A year lies between this and the dates in the
    // table, so the time zone cannot change a result.
    const utimbuf times{946684800, 946684800}; // 2000-01-01
    ::utime(old.c_str(), &times);
    away.Write("b.c", "x");
    // A link to a folder: link/b.c is listed only when --follow is given.
    std::filesystem::create_symlink(away.Path(), dir.Join("link"));
}

struct FilterOptionCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> found; // below the tree, sorted
};

void PrintTo(const FilterOptionCase& c, std::ostream* out)
{
    *out << c.name;
}

// What a search without filters lists: .h.c is hidden and link is not entered. It must stand above
// kCases, which copies it while the file's globals are set up from top to bottom.
const std::vector<std::string> kAll{"a.c", "big.c", "bin.c", "note.txt", "old.c", "sub/b.c"};

// Each path in gone must be in found, since erasing the end iterator is undefined. The order is
// kept, so a sorted list stays sorted.
std::vector<std::string> Without(std::vector<std::string> found, std::vector<std::string> gone)
{
    for (const std::string& path : gone)
        found.erase(std::find(found.begin(), found.end(), path));
    return found;
}

// Of two opposed options the later one wins, as in NoIgnoreAfterIgnoreFiles. Types go by file
// name: "sub*" in TypeAdded matches the folder but not sub/b.c, so only old.c is found, while
// "c=b*" takes the place of the built-in c and drops a.c.
const FilterOptionCase kCases[] = {
    {"Defaults", {}, 0, kAll},
    {"Hidden", {"--hidden"}, 0, {".h.c", "a.c", "big.c", "bin.c", "note.txt", "old.c", "sub/b.c"}},
    {"IgnoreFiles", {"--ignore-files"}, 0, Without(kAll, {"big.c"})},
    {"NoIgnoreAfterIgnoreFiles", {"--ignore-files", "--no-ignore"}, 0, kAll},
    {"Follow", {"--follow"}, 0,
     {"a.c", "big.c", "bin.c", "link/b.c", "note.txt", "old.c", "sub/b.c"}},
    {"MaxDepthOne", {"--max-depth", "1"}, 0, Without(kAll, {"sub/b.c"})},
    {"MaxDepthTwo", {"--max-depth", "2"}, 0, kAll},
    {"Larger", {"--size", "+1k"}, 0, {"big.c"}},
    {"Smaller", {"--size=-1k"}, 0, Without(kAll, {"big.c"})},
    {"BothSizes", {"--size=+1k", "--size=-10K"}, 0, {"big.c"}},
    {"ChangedBefore", {"--changed-before", "2001-01-01"}, 0, {"old.c"}},
    {"ChangedAfter", {"--changed-after", "2001-01-01 12:00"}, 0, Without(kAll, {"old.c"})},
    {"ChangedWithin", {"--changed-within", "1d"}, 0, Without(kAll, {"old.c"})},
    {"SkipBinary", {"--skip-binary"}, 0, Without(kAll, {"bin.c"})},
    {"BinaryAfterSkipBinary", {"--skip-binary", "-a"}, 0, kAll},
    {"Type", {"--type", "txt"}, 0, {"note.txt"}},
    {"TypeBesideSpecs", {"--type", "txt", "-f", "a.c"}, 0, {"a.c", "note.txt"}},
    {"TypeAdded", {"--type-add", "mine=old.*;sub*", "--type", "mine"}, 0, {"old.c"}},
    {"TypeAddedReplacesABuiltIn", {"--type-add", "c=b*", "--type", "c"}, 0,
     {"big.c", "bin.c", "sub/b.c"}},
    {"TypeAddedWithoutSpecs", {"--type-add", "mine", "--type", "mine"}, 2, {}},
    {"SizeWithoutSign", {"--size", "10"}, 2, {}},
    {"SizeNotWhole", {"--size", "+1.5M"}, 2, {}},
    {"DateNotADate", {"--changed-before", "yesterday"}, 2, {}},
    {"AgeWithoutUnit", {"--changed-within", "7"}, 2, {}},
    {"UnknownType", {"--type", "nosuch"}, 2, {}},
    {"NegativeDepth", {"--max-depth", "-1"}, 2, {}},
    {"ZeroDepth", {"--max-depth", "0"}, 2, {}},
};

class FilterOptions : public testing::TestWithParam<FilterOptionCase> {};

TEST_P(FilterOptions, ListWhatTheyKeep)
{
    const FilterOptionCase& c = GetParam();
    TempDir dir;
    TempDir away;
    MakeTree(dir, away);
    std::vector<std::string> args{"search", "-r", "x"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(dir.Path());
    const auto result = RunCommand(TRAWLIX_CLI_PATH, args);
    // An assertion, because the list below means nothing once the status is wrong.
    ASSERT_EQ(result.status, c.status) << result.err;
    // A refused value is told in exactly one line. The expected list is empty for these rows, so
    // standard output must hold no line either.
    if (c.status == 2) {
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    std::vector<std::string> found;
    std::size_t start = 0;
    for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1)
        found.push_back(result.out.substr(start + dir.Path().size() + 1, end - start - dir.Path().size() - 1));
    // The test is about which files are found and not their order, and the expected lists are
    // sorted.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.found);
}

INSTANTIATE_TEST_SUITE_P(Options, FilterOptions, testing::ValuesIn(kCases),
                         testsupport::CaseName());

TEST(FilterOptions, TypeListNamesEachTypeWithItsSpecifications)
{
    const auto result = RunCommand(TRAWLIX_CLI_PATH, {"search", "--type-list"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("c: *.c;*.h\n")) << result.out;
    // The line break in front pins "py" to the start of a line, so a longer name ending in it does
    // not count.
    EXPECT_NE(result.out.find("\npy: *.py;"), std::string::npos) << result.out;
    const auto added = RunCommand(TRAWLIX_CLI_PATH,
                                  {"search", "--type-add", "mine=*.x", "--type-list"});
    EXPECT_NE(added.out.find("\nmine: *.x\n"), std::string::npos) << added.out;
}

// The user's own types of the window's settings count for --type, --type-add over them.
TEST(FilterOptions, TypesOfTheSettingsAndOfTypeAdd)
{
    TempDir config;
    // The entry "none" under [Paths] has the same key on purpose: only the one in [Settings] may
    // count.
    config.Write("Morvane/Trawlix32.ini",
                 "[Settings]\nFileTypes=mine=*.txt|c=old.*\n[Paths]\nFileTypes=none=*\n");
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, since setenv may invalidate the pointer that getenv gave.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    TempDir dir;
    TempDir away;
    MakeTree(dir, away);
    const auto mine = RunCommand(TRAWLIX_CLI_PATH, {"search", "-r", "--type", "mine", "x", dir.Path()});
    const auto c = RunCommand(TRAWLIX_CLI_PATH, {"search", "-r", "--type", "c", "x", dir.Path()});
    const auto added = RunCommand(TRAWLIX_CLI_PATH, {"search", "-r", "--type-add", "mine=a.*",
                                                     "--type", "mine", "x", dir.Path()});
    const auto list = RunCommand(TRAWLIX_CLI_PATH, {"search", "--type-list"});
    // Put back before the checks, so later tests in this process see the old value. A variable
    // that was not set is removed again and not left empty.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(mine.out, dir.Join("note.txt") + "\n") << mine.err;
    EXPECT_EQ(c.out, dir.Join("old.c") + "\n") << c.err;
    // "a.*" replaces the "*.txt" of the settings; were the two joined, note.txt would be listed
    // too.
    EXPECT_EQ(added.out, dir.Join("a.c") + "\n") << added.err;
    EXPECT_TRUE(list.out.starts_with("c: old.*\n")) << list.out;
    EXPECT_EQ(list.out.find("none"), std::string::npos) << list.out;
}

// The end text counts what each filter left out; the debug lines name each entry with its
// reason, an ignore file's pattern by its file and line.
TEST(FilterOptions, StatsAndDebugSkipsSayWhatWasLeftOut)
{
    TempDir dir;
    TempDir away;
    MakeTree(dir, away);
    const auto result = RunCommand(
        TRAWLIX_CLI_PATH,
        {"search", "-r", "-j", "1", "--ignore-files", "--stats", "--debug-skips", "x", dir.Path()});
    EXPECT_EQ(result.status, 0) << result.err;
    // The 5 files are kAll without big.c, the 2 hidden entries are .h.c and .ignore, and the link
    // is link.
    EXPECT_NE(result.err.find("trawlix-cli search: 5 files; 1 skipped by ignore files, 2 hidden, "
                              "1 links to folders\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("skipped " + dir.Join("big.c") + ": ignored by "
                              + dir.Join(".ignore") + ":1: big.c\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("skipped " + dir.Join(".h.c") + ": hidden\n"), std::string::npos)
        << result.err;
    // The 9 entries counted above and the folder sub make 10.
    EXPECT_NE(result.err.find(" 10 entries read, each one of:\n"), std::string::npos)
        << result.err;
}

} // namespace
