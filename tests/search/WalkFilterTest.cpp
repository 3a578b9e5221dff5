/*
 * Checks which files each filter of the walk leaves out and under which reason they are counted.
 * Each case sets at most one filter and walks the same tree twice, with one thread and with four;
 * the serial run is compared with the table, the parallel one with the serial run, order included.
 * The counts must also add up to the number of entries met, so that nothing is lost or counted
 * twice. A separate test follows links at the bottom of a deep tree.
 */
#include "search/SearchThd.h"
#include "search/SkipCounts.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <utime.h>
#include <vector>

namespace {

using search::CSearchCrit;
using search::CSearchThd;
using search::FilterCrit;
using search::SkipCounts;
using search::SkipReason;
using testsupport::TempDir;

constexpr std::int64_t k2000 = 946684800; // 2000-01-01
// 366 days after k2000, as 2000 was a leap year. The file dated k2000 lies before it, and files
// written during the test lie after it.
constexpr std::int64_t k2001 = 978307200;

// Every filter has something to take or leave in this tree; away is a folder outside it, which
// a link leads to and which leads back.
void MakeTree(const TempDir& dir, const TempDir& away)
{
    dir.Write("a.c", "x");
    dir.Write(".h.c", "x");
    dir.Write(".hd/e.c", "x");
    // 3001 bytes, the only file above the limit of 100 that the size cases use.
    dir.Write("big.c", "x" + std::string(3000, ' '));
    // The length is given because a string built from the literal alone would stop at the first
    // zero byte.
    dir.Write("bin.c", std::string("x\0\0\0", 4));
    // The one file without the searched text, which ends up in notMatched unless a filter drops it
    // first.
    dir.Write("none.c", "y");
    dir.Write("note.txt", "x");
    dir.Write("d1/f.c", "x");
    dir.Write("d1/d2/g.c", "x");
    const std::string old = dir.Write("old.c", "x");
    const utimbuf times{k2000, k2000};
    ::utime(old.c_str(), &times);
    // A second way into d1. When links are followed, d1 is searched only once and this link is
    // counted as Repeat.
    std::filesystem::create_symlink("d1", dir.Join("link"));
    // Resolved from d1/d2, so it leads to the top of the tree, a folder the walk is already
    // inside. Following it, or the link back in the other folder, counts as Loop.
    std::filesystem::create_symlink("../..", dir.Join("d1/d2/up"));
    away.Write("x.c", "x");
    std::filesystem::create_symlink(away.Path(), dir.Join("away"));
    std::filesystem::create_symlink(dir.Path(), away.Join("back"));
}

struct FilterCase {
    const char* name;
    FilterCrit filters;
    std::string specs;
    bool deep;
    std::vector<std::string> found; // below the tree, sorted
    // Reasons not named here are expected to be zero.
    std::map<SkipReason, std::uint64_t> skipped;
    // Counts the folders entered below the listed path, not that path itself: d1 and d1/d2 make 2
    // by default.
    std::uint64_t folders;
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.name;
}

// Has to stand above kCases, whose entries copy it: objects like these are initialised in the
// order of their definitions.
const std::vector<std::string> kFoundByDefault{"a.c",    "big.c",  "bin.c",    "d1/d2/g.c",
                                               "d1/f.c", "note.txt", "old.c"};

// Works on its own copy, so the shared list stays whole. The path must be in the list, since
// erasing at the end position is undefined.
std::vector<std::string> Without(std::vector<std::string> found, const std::string& path)
{
    found.erase(std::find(found.begin(), found.end(), path));
    return found;
}

// The numbers show which check comes first. In the shallow case .hd, d1, link and away all count
// as TooDeep and only .h.c as Hidden, so depth is tested before the name or the link. With
// maxDepth 1, d1/d2 is not entered and its link up is never met, which leaves two links instead of
// three. LargerThan drops seven files, none.c among them, because the size is checked before the
// text.
const FilterCase kCases[] = {
    {"Defaults", {}, "*", true, kFoundByDefault,
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}}, 2},
    {"Shallow", {}, "*", false, {"a.c", "big.c", "bin.c", "note.txt", "old.c"},
     {{SkipReason::Hidden, 1}, {SkipReason::TooDeep, 4}}, 0},
    {"Hidden", {.hidden = true}, "*", true,
     {".h.c", ".hd/e.c", "a.c", "big.c", "bin.c", "d1/d2/g.c", "d1/f.c", "note.txt", "old.c"},
     {{SkipReason::Link, 3}}, 3},
    {"FollowLinksEachFolderOnce", {.followLinks = true}, "*", true,
     {"a.c", "away/x.c", "big.c", "bin.c", "d1/d2/g.c", "d1/f.c", "note.txt", "old.c"},
     {{SkipReason::Hidden, 2}, {SkipReason::Loop, 2}, {SkipReason::Repeat, 1}}, 3},
    {"MaxDepthOne", {.maxDepth = 1}, "*", true, Without(kFoundByDefault, "d1/d2/g.c"),
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 2}, {SkipReason::TooDeep, 1}}, 1},
    {"MaxDepthZero", {.maxDepth = 0}, "*", true, {"a.c", "big.c", "bin.c", "note.txt", "old.c"},
     {{SkipReason::Hidden, 1}, {SkipReason::TooDeep, 4}}, 0},
    {"LargerThan", {.largerThan = 100}, "*", true, {"big.c"},
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}, {SkipReason::TooSmall, 7}}, 2},
    {"SmallerThan", {.smallerThan = 100}, "*", true, Without(kFoundByDefault, "big.c"),
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}, {SkipReason::TooLarge, 1}}, 2},
    {"ChangedAfter", {.changedAfter = k2001}, "*", true, Without(kFoundByDefault, "old.c"),
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}, {SkipReason::TooOld, 1}}, 2},
    {"ChangedBefore", {.changedBefore = k2001}, "*", true, {"old.c"},
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}, {SkipReason::TooNew, 7}}, 2},
    {"ChangedWithinADay", {.changedWithin = 86400}, "*", true, Without(kFoundByDefault, "old.c"),
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}, {SkipReason::TooOld, 1}}, 2},
    {"SkipBinary", {.skipBinary = true}, "*", true, Without(kFoundByDefault, "bin.c"),
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}, {SkipReason::Binary, 1}}, 2},
    {"SpecsCountedOnce", {}, ".c;*", true,
     {"a.c", "a.c", "big.c", "big.c", "bin.c", "bin.c", "d1/d2/g.c", "d1/d2/g.c", "d1/f.c",
      "d1/f.c", "note.txt", "old.c", "old.c"},
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}}, 2},
    {"FitsNoSpec", {}, ".c", true, Without(kFoundByDefault, "note.txt"),
     {{SkipReason::Hidden, 2}, {SkipReason::Link, 3}, {SkipReason::Specs, 1}}, 2},
};

struct Outcome {
    std::vector<std::string> found; // in the walk's order, below the tree
    SkipCounts counts;
    std::vector<std::string> skipped; // "PATH: REASON", in the walk's order
};

Outcome RunWalk(const TempDir& dir, const FilterCase& c, unsigned threads)
{
    CSearchCrit criteria;
    criteria.m_text = "x";
    criteria.m_specs = c.specs;
    criteria.m_paths = dir.Path();
    criteria.m_deep = c.deep;
    criteria.m_filters = c.filters;
    CSearchThd search(criteria, {});
    search.SetThreads(threads);
    std::vector<std::string> skipped;
    search.SetSkipSink([&](const std::string& path, const std::string& reason) {
        // Cuts off the tree's path and the slash after it, so /tmp/t/link is noted as link and
        // runs over different folders can be compared.
        skipped.push_back(path.substr(dir.Path().size() + 1) + ": " + reason);
    });
    search.Progress().SetWindowExists(true);
    EXPECT_TRUE(search.Start());
    search.Wait();
    Outcome outcome{{}, search.Progress().Counts(), std::move(skipped)};
    for (const std::string& path : search.Found())
        outcome.found.push_back(path.substr(dir.Path().size() + 1));
    return outcome;
}

class WalkFilters : public testing::TestWithParam<FilterCase> {};

TEST_P(WalkFilters, LeaveOutWhatTheySayAndCountIt)
{
    const FilterCase& c = GetParam();
    TempDir dir;
    TempDir away;
    MakeTree(dir, away);
    const Outcome serial = RunWalk(dir, c, 1);
    // A sorted copy is compared with the table, while serial.found keeps the walk's order for the
    // comparison with the parallel run.
    std::vector<std::string> sorted = serial.found;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, c.found);
    SkipCounts expected;
    for (const auto& [reason, count] : c.skipped)
        expected[reason] = count;
    // Compares the whole set of counters, so a count under a reason the case does not name fails
    // too.
    EXPECT_EQ(serial.counts.skipped, expected.skipped);
    EXPECT_EQ(serial.counts.folders, c.folders);
    // The file none.c is read and does not match, except where it is too small or too new and is
    // dropped before its text is looked at.
    EXPECT_EQ(serial.counts.notMatched, c.filters.largerThan || c.filters.changedBefore ? 0u : 1u);
    std::uint64_t total = serial.counts.found + serial.counts.notMatched
                          + serial.counts.unreadable + serial.counts.folders;
    for (std::uint64_t skipped : serial.counts.skipped)
        total += skipped;
    // By default 7 found, 1 not matched, 2 folders and 5 skipped make the 15 entries of the tree.
    EXPECT_EQ(total, serial.counts.entries);
    const Outcome parallel = RunWalk(dir, c, 4);
    EXPECT_EQ(parallel.found, serial.found);
    EXPECT_EQ(parallel.counts, serial.counts);
    EXPECT_EQ(parallel.skipped, serial.skipped);
    // Each entry left out is said once, those whose names fit no specification aside.
    EXPECT_EQ(serial.skipped.size(), total - serial.counts.found - serial.counts.notMatched
                                         - serial.counts.unreadable - serial.counts.folders
                                         - serial.counts[SkipReason::Specs]);
}

INSTANTIATE_TEST_SUITE_P(Filters, WalkFilters, testing::ValuesIn(kCases),
                         testsupport::CaseName());

// Deeper than the walk keeps folders open, a folder that holds a link is opened again by its
// path on the way back: the ".." of the link's target is another folder.
TEST(WalkFilters, FollowedLinksDeeperThanTheFoldersKeptOpen)
{
    TempDir dir;
    TempDir away;
    away.Write("x.c", "x");
    const std::string deep = dir.MakeDeepTree("n", 40);
    // Drops the file name to get the deepest folder.
    const std::string bottom = deep.substr(0, deep.rfind('/'));
    // The link a and the folder b are siblings, so after following a the walk must get back to
    // this folder, not to the parent of the link's target, to find b/y.c.
    std::filesystem::create_symlink(away.Path(), bottom + "/a");
    std::filesystem::create_directory(bottom + "/b");
    std::ofstream(bottom + "/b/y.c") << "x";
    for (unsigned threads : {1u, 4u}) {
        CSearchCrit criteria;
        // Lists files by name alone, so the result depends on the walk and not on reading.
        criteria.m_text = "\\?";
        criteria.m_specs = ".c";
        criteria.m_paths = dir.Path();
        criteria.m_deep = true;
        criteria.m_filters.followLinks = true;
        CSearchThd search(criteria, {});
        search.SetThreads(threads);
        search.Progress().SetWindowExists(true);
        ASSERT_TRUE(search.Start());
        search.Wait();
        // The message is evaluated only when the check fails, so front is never called on an empty
        // list.
        EXPECT_TRUE(search.Problems().empty()) << search.Problems().front().path;
        // One is x.c, reached through the link, the other b/y.c.
        EXPECT_EQ(search.Found().size(), 2u) << threads << " threads";
    }
}

} // namespace
