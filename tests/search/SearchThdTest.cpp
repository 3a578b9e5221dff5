/*
 * Builds small trees in temporary folders, runs real searches over them and compares the found
 * paths, the reported problems and the callbacks with what each tree should give. A search is set
 * up in a fixed order: the criteria go to the constructor, then the window flag, thread count or
 * sinks are set, then Start and Wait, and only then are the results read. The flag counts because
 * a walk without a window lists nothing, which two tests use on purpose. Tables hold the short
 * cases, with {D} standing for a folder that gets its name at run time. The later tests cover deep
 * or changing trees, cancelling, parallel searches and the lines of found files.
 */
#include "search/SearchThd.h"
#include "search/SpecList.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using search::CSearchCrit;
using search::CSearchThd;
using testsupport::TempDir;

// Placeholder for the temporary folder in paths and expected results.
constexpr std::string_view kDir = "{D}";

// Each pass looks from the start of the text again, so dir must not hold {D} itself, or the loop
// would never end. With dir /tmp/t, the text {D}/none;{D} becomes /tmp/t/none;/tmp/t after two
// passes.
std::string Expand(std::string text, const std::string& dir)
{
    for (std::size_t at = text.find(kDir); at != std::string::npos; at = text.find(kDir))
        text.replace(at, kDir.size(), dir);
    return text;
}

// Runs one search to its end on its own thread, its window in place.
std::vector<std::string> RunSearch(const CSearchCrit& criteria)
{
    CSearchThd search(criteria, {});
    // Has to come before Start: the walk lists nothing without a window, and setting the flag
    // later would race with the new thread.
    search.Progress().SetWindowExists(true);
    EXPECT_TRUE(search.Start());
    // The results belong to the search's thread while it runs, so they are read only once it has
    // ended.
    search.Wait();
    return search.Found();
}

// One tree, one search and its exact result. The lists in text form use the search's own
// separators, so a case can also test how they are split.
struct WalkCase {
    const char* name;
    // A name ending in a slash makes an empty directory and its content is ignored.
    std::vector<std::pair<std::string, std::string>> files; // name, content
    // The target is stored as written, without expanding {D}, and is resolved from the folder
    // holding the link: a/loop with the target .. leads to the top of the tree.
    std::vector<std::pair<std::string, std::string>> links; // name, target
    std::string text;
    std::string specs;
    std::string paths;
    bool deep;
    // Compared without sorting, so both the order and repeated entries count.
    std::vector<std::string> found;
};

// GoogleTest picks this overload up by argument-dependent lookup, so a failing case shows its name
// instead of a dump of the struct.
void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.name;
}

class WalkTable : public testing::TestWithParam<WalkCase> {};

// Files and folders are made before the links, because a link such as a/loop needs its folder to
// exist already. The placeholders are expanded in the listed paths and in the expected ones alike,
// so both sides name the same folder.
TEST_P(WalkTable, ListsTheMatchingFilesInOrder)
{
    const WalkCase& c = GetParam();
    TempDir dir;
    for (const auto& [name, content] : c.files) {
        if (name.ends_with('/'))
            std::filesystem::create_directories(dir.Join(name));
        else
            dir.Write(name, content);
    }
    // A symbolic link can be made without its target existing, which the broken link case depends
    // on.
    for (const auto& [name, target] : c.links)
        std::filesystem::create_symlink(target, dir.Join(name));
    CSearchCrit criteria;
    criteria.m_text = c.text;
    criteria.m_specs = c.specs;
    criteria.m_paths = Expand(c.paths, dir.Path());
    criteria.m_deep = c.deep;
    std::vector<std::string> expected;
    for (const std::string& path : c.found)
        expected.push_back(Expand(path, dir.Path()));
    EXPECT_EQ(RunSearch(criteria), expected);
}

// The tree is searched once for each specification in turn, so .c,.h lists a.c before a.h and .c;*
// lists a.c twice. In "{D}; {D}" the second path starts with a space and names no existing folder,
// so a.c comes up once. The text \? takes each fitting regular file without looking for a text,
// which is why the empty e.txt is listed. In the link cycle case a/loop leads back to the top, and
// entering it would list b.c again under a longer path.
INSTANTIATE_TEST_SUITE_P(
    Trees, WalkTable,
    testing::Values(
        WalkCase{"specs_one_after_the_other", {{"a.h", "x"}, {"a.c", "x"}}, {}, "x", ".c,.h",
                 "{D}", false, {"{D}/a.c", "{D}/a.h"}},
        WalkCase{"specs_in_the_order_written", {{"a.h", "x"}, {"a.c", "x"}}, {}, "x", ".h|.c",
                 "{D}", false, {"{D}/a.h", "{D}/a.c"}},
        WalkCase{"file_fitting_two_specs_listed_twice", {{"a.c", "x"}}, {}, "x", ".c;*", "{D}",
                 false, {"{D}/a.c", "{D}/a.c"}},
        WalkCase{"text_absent", {{"a.c", "y"}}, {}, "x", ".c", "{D}", false, {}},
        WalkCase{"spec_case_ignored", {{"A.C", "x"}}, {}, "x", ".c", "{D}", false, {"{D}/A.C"}},
        WalkCase{"star_dot_star_takes_names_without_dot", {{"Makefile", "x"}}, {}, "x", ".*",
                 "{D}", false, {"{D}/Makefile"}},
        WalkCase{"question_mark_is_one_character", {{"ab.c", "x"}, {"abc.c", "x"}}, {}, "x",
                 "a?.c", "{D}", false, {"{D}/ab.c"}},
        WalkCase{"trailing_slash_joins_with_one", {{"a.c", "x"}}, {}, "x", ".c", "{D}/", false,
                 {"{D}/a.c"}},
        WalkCase{"space_after_separator_is_another_path", {{"a.c", "x"}}, {}, "x", ".c",
                 "{D}; {D}", false, {"{D}/a.c"}},
        WalkCase{"missing_path_then_a_good_one", {{"a.c", "x"}}, {}, "x", ".c",
                 "{D}/none;{D}", false, {"{D}/a.c"}},
        WalkCase{"names_with_a_period_skipped",
                 {{".a.c", "x"}, {".hidden/b.c", "x"}, {"c.c", "x"}}, {}, "x", ".c", "{D}", true,
                 {"{D}/c.c"}},
        WalkCase{"shallow_enters_nothing", {{"a.c", "x"}, {"sub/b.c", "x"}}, {}, "x", ".c",
                 "{D}", false, {"{D}/a.c"}},
        WalkCase{"deep_files_before_subdirectories",
                 {{"zz.c", "x"}, {"aa/b.c", "x"}, {"aa/deeper/c.c", "x"}}, {}, "x", ".c", "{D}",
                 true, {"{D}/zz.c", "{D}/aa/b.c", "{D}/aa/deeper/c.c"}},
        WalkCase{"list_all_takes_empty_files_unread", {{"e.txt", ""}}, {}, "\\?", ".txt", "{D}",
                 false, {"{D}/e.txt"}},
        WalkCase{"directory_fitting_a_spec_is_no_file", {{"d.c/", ""}}, {}, "\\?", ".c", "{D}",
                 false, {}},
        WalkCase{"link_cycle_not_entered", {{"a/b.c", "x"}}, {{"a/loop", ".."}}, "x", ".c",
                 "{D}", true, {"{D}/a/b.c"}},
        WalkCase{"link_to_a_file_is_read", {{"t.txt", "x"}}, {{"l.c", "t.txt"}}, "x", ".c",
                 "{D}", false, {"{D}/l.c"}},
        WalkCase{"broken_link_skipped", {}, {{"l.c", "none"}}, "\\?", ".c", "{D}", true, {}},
        WalkCase{"listed_link_to_a_directory_followed", {{"real/a.c", "x"}},
                 {{"alias", "real"}}, "x", ".c", "{D}/alias", false, {"{D}/alias/a.c"}},
        WalkCase{"quoted_path_with_separators", {{"a,b;c/x.c", "x"}, {"d/y.c", "x"}}, {}, "x",
                 ".c", "\"{D}/a,b;c\";{D}/d", false, {"{D}/a,b;c/x.c", "{D}/d/y.c"}},
        WalkCase{"name_bytes_kept", {{"\xff\xfe.c", "x"}}, {}, "x", ".c", "{D}", false,
                 {"{D}/\xff\xfe.c"}}),
    testsupport::CaseName());

// The tree is the same for each case; only the skip list, the listed path and the depth differ.
struct SkipCase {
    const char* name;
    std::string skip;
    std::string paths;
    bool deep;
    std::vector<std::string> skipped; // folders, relative to {D}, whose files drop out
};

void PrintTo(const SkipCase& c, std::ostream* out)
{
    *out << c.name;
}

class SkipFolders : public testing::TestWithParam<SkipCase> {};

// The folders to skip take out the files below them and change nothing else: what is left is
// the search without them, in the same order.
TEST_P(SkipFolders, LeaveOutOnlyTheFilesBelowThem)
{
    const SkipCase& c = GetParam();
    TempDir dir;
    // The names come in near pairs: build.c is a file beside the folder build, builder and
    // build-debug only begin with it, and Build differs in case. The folder .git is left out even
    // without a skip list because of its leading period, so no case has to name it in skipped.
    for (const char* name : {"top.c", ".git/objects/o.c", "build/out.c", "build.c",
                             "src/main.c", "src/build-debug/gen.c", "src/builder/deep/b.c",
                             "src/Build/cap.c", "src/lib/build/nested.c", "node_modules/m/m.c",
                             "a;b/semi.c", "x,y/comma.c"})
        dir.Write(name, "needle");
    CSearchCrit criteria;
    criteria.m_text = "needle";
    criteria.m_specs = ".c";
    criteria.m_paths = Expand(c.paths, dir.Path());
    criteria.m_deep = c.deep;
    std::vector<std::string> expected;
    // This first run has no skip list set and gives the full result, from which the expected one
    // is cut. Its order is kept, so the second run must match it in order too.
    for (const std::string& path : RunSearch(criteria)) {
        // The added slash keeps the match to whole folder names: build takes out build/out.c but
        // neither build.c nor src/builder/deep/b.c.
        const bool below = std::ranges::any_of(c.skipped, [&](const std::string& folder) {
            return path.starts_with(dir.Join(folder) + "/");
        });
        if (!below)
            expected.push_back(path);
    }
    // Only this field changes between the two runs, so a difference in the results can come from
    // nothing else.
    criteria.m_skipFolders = c.skip;
    EXPECT_EQ(RunSearch(criteria), expected);
}

// Unlike the specifications and paths, this list is split at semicolons alone, so x,y is one name.
// The names are tried against folders met during the walk, not against the listed path: with
// src;build and the path {D}/src, src is still searched while the build folders below it drop out.
// A pattern such as *.c fits file names only in this tree and so removes nothing.
INSTANTIATE_TEST_SUITE_P(
    Trees, SkipFolders,
    testing::Values(
        SkipCase{"empty_list_enters_every_folder", "", "{D}", true, {}},
        SkipCase{"only_separators_enter_every_folder", ";;", "{D}", true, {}},
        SkipCase{"names_and_wildcards",
                 ".git;node_modules;build*",
                 "{D}",
                 true,
                 {"build", "src/build-debug", "src/builder", "src/Build", "src/lib/build",
                  "node_modules"}},
        SkipCase{"name_fits_at_any_depth_and_case_ignored", "build", "{D}", true,
                 {"build", "src/Build", "src/lib/build"}},
        SkipCase{"question_mark_is_one_character", "bu?ld", "{D}", true,
                 {"build", "src/Build", "src/lib/build"}},
        SkipCase{"comma_is_part_of_a_name", "x,y", "{D}", true, {"x,y"}},
        SkipCase{"quoted_name_holding_a_semicolon", "\"a;b\"", "{D}", true, {"a;b"}},
        SkipCase{"file_names_never_skipped", "*.c", "{D}", true, {}},
        SkipCase{"listed_path_itself_still_searched", "src;build", "{D}/src", true,
                 {"src/Build", "src/lib/build"}},
        SkipCase{"shallow_search_unchanged", "*", "{D}", false, {}}),
    [](const testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

TEST(CSearchThd, SpecialFilesAreNeverOpened)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.Join("pipe.c").c_str(), 0600), 0);
    CSearchCrit criteria{"x", ".c", dir.Path()};
    EXPECT_TRUE(RunSearch(criteria).empty()); // would block forever if the FIFO were read
    // Listing without a text must leave the FIFO out as well, so the type of the file decides and
    // not just the attempt to read it.
    criteria.m_text = "\\?";
    EXPECT_TRUE(RunSearch(criteria).empty());
}

// A listed path on a pseudo file system is walked as given; a deep walk does not descend below
// it (/proc/self/task/N/status is never reached).
TEST(CSearchThd, DeepWalkStaysOutOfPseudoFileSystems)
{
    // Linux gives each thread a status file below /proc/self/task, so a walk that descended would
    // list at least one path more than the expected one.
    CSearchCrit criteria{"\\?", "status", "/proc/self"};
    criteria.m_deep = true;
    EXPECT_EQ(RunSearch(criteria), std::vector<std::string>{"/proc/self/status"});
}

// Far deeper than a path can name: each folder is opened inside its parent. Beyond a few dozen
// levels the walk closes the folders above it and opens them again on the way back, so the
// folders met on the way back up are searched too, and nothing is reported.
TEST(CSearchThd, TreeDeeperThanAnyPathIsSearchedWhole)
{
    TempDir dir;
    const std::string bottom = dir.MakeDeepTree("level", 2000);
    // Makes sure the tree tests what it is meant to: 2000 levels of "level/" alone take 12000
    // bytes, while PATH_MAX is 4096 on Linux.
    ASSERT_GT(bottom.size(), std::size_t{PATH_MAX});
    std::string above;
    std::vector<std::string> expected{bottom};
    for (int level = 1; level <= 100; ++level) {
        above.append("level/");
        // Levels 20, 40, 60, 80 and 100 each get a side folder, which gives six expected files
        // together with the one at the bottom. Some lie far enough up that their parents have been
        // closed by the time the walk returns to them.
        if (level % 20 == 0)
            expected.push_back(dir.Write(above + "side/s.txt", "bottom"));
    }
    CSearchCrit criteria{"bottom", ".txt", dir.Path()};
    criteria.m_deep = true;
    CSearchThd search(criteria, {});
    search.Progress().SetWindowExists(true);
    ASSERT_TRUE(search.Start());
    search.Wait();
    std::vector<std::string> found = search.Found();
    // Whether level or side is entered first does not matter here, so both lists are sorted before
    // they are compared.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(search.Problems().empty());
}

// Folders renamed and removed while the walk goes through them: the search ends, lists only
// files it could read, and says nothing of a folder that merely went away.
TEST(CSearchThd, FoldersChangingDuringTheWalkEndTheSearch)
{
    TempDir dir;
    constexpr int kFolders = 40;
    for (int i = 0; i < kFolders; ++i)
        dir.Write("d" + std::to_string(i) + "/sub/f.txt", "x");
    std::atomic<bool> done{false};
    std::thread changer([&] {
        // As kFolders is even, a folder's number is odd or even together with the round. Folders
        // with even numbers are therefore only ever renamed, and those with odd numbers only lose
        // and regain their sub folder.
        for (int round = 0; !done; ++round) {
            const std::string folder = dir.Join("d" + std::to_string(round % kFolders));
            // The overloads taking an error code do not throw. An exception leaving the thread's
            // function would end the whole test program.
            std::error_code ignored;
            if (round % 2 == 0) {
                std::filesystem::rename(folder, folder + "-moved", ignored);
                // The old name is put back at once, so a walk may meet the folder under either
                // name or miss it between the two.
                std::filesystem::rename(folder + "-moved", folder, ignored);
            } else {
                std::filesystem::remove_all(folder + "/sub", ignored);
                // Write takes a path relative to the temporary folder, so that folder and the
                // slash after it are cut off: /tmp/t/d3 becomes d3.
                dir.Write(folder.substr(dir.Path().size() + 1) + "/sub/f.txt", "x");
            }
        }
    });
    for (int run = 0; run < 5; ++run) {
        CSearchCrit criteria{"x", ".txt", dir.Path()};
        criteria.m_deep = true;
        CSearchThd search(criteria, {});
        search.Progress().SetWindowExists(true);
        ASSERT_TRUE(search.Start());
        search.Wait();
        // Only the end of the path is checked, since the folder may have been read while it was
        // called d2-moved. How many files turn up depends on timing and is not checked.
        for (const std::string& found : search.Found())
            EXPECT_TRUE(found.ends_with("/sub/f.txt")) << found;
        for (const search::SearchProblem& problem : search.Problems())
            EXPECT_NE(problem.error, ENOENT) << problem.path;
    }
    // Must come before the join, since the changer loops until it sees this flag.
    done = true;
    changer.join();
}

TEST(CSearchThd, ListedPathsThatCannotBeSearchedAreReportedAndSkipped)
{
    TempDir dir;
    // Serves twice: as a listed path that is no directory, and as the one file found through the
    // folder good.
    const std::string file = dir.Write("good/a.txt", "x");
    // A path longer than the kernel takes whole is walked (see the deep tree tests); a name
    // longer than any file system holds is too long.
    const std::string tooLong = dir.Join(std::string(300, 'n'));
    // The paths go in as the third argument, taken whole, while the list in the criteria stays
    // empty. The good folder comes last, so it is found only if the walk goes on after each
    // failure.
    CSearchThd search(CSearchCrit{"x", ".txt", ""}, {},
                      {dir.Join("none"), file, tooLong, dir.Join("good")});
    search.Progress().SetWindowExists(true);
    ASSERT_TRUE(search.Start());
    search.Wait();
    EXPECT_EQ(search.Found(), std::vector<std::string>{file});
    // Problems are kept in the order of the paths, each with the path as it was given and its
    // errno value. The missing folder gives ENOENT, the plain file ENOTDIR.
    EXPECT_EQ(search.Problems(), (std::vector<search::SearchProblem>{
                                     {dir.Join("none"), ENOENT},
                                     {file, ENOTDIR},
                                     {tooLong, ENAMETOOLONG}}));
}

struct ListCase {
    const char* name;
    std::string list;
    std::vector<std::string> items;
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListSplit : public testing::TestWithParam<ListCase> {};

// The same text is used as specification list and as path list, so one case shows that both are
// split by the same rules.
TEST_P(ListSplit, SplitsAtEachSeparatorWithoutTrimming)
{
    // No window: the walk splits its lists and walks nothing.
    CSearchThd search(CSearchCrit{"x", GetParam().list, GetParam().list}, {});
    // Called directly on this thread, without Start, so there is nothing to wait for.
    search.WalkAll();
    EXPECT_EQ(search.SpecList(), GetParam().items);
    EXPECT_EQ(search.PathList(), GetParam().items);
    EXPECT_TRUE(search.Found().empty());
}

// Empty items are dropped, so ";;a,|b;" gives just a and b. A quote counts only at the start of an
// item: there it hides separators up to the closing quote, and what follows still belongs to the
// item, so "a;b"c;d gives a;bc and d. In a"b the quote is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListSplit,
    testing::Values(ListCase{"three_separators", "a;b,c|d", {"a", "b", "c", "d"}},
                    ListCase{"runs_and_ends_yield_nothing", ";;a,|b;", {"a", "b"}},
                    ListCase{"spaces_kept", "a; b ", {"a", " b "}},
                    ListCase{"only_separators", ";,|", {}},
                    ListCase{"quoted_item_whole", "\"/data/a,b\";/srv", {"/data/a,b", "/srv"}},
                    ListCase{"quoted_item_runs_on_to_a_separator", "\"a;b\"c;d", {"a;bc", "d"}},
                    ListCase{"unclosed_quote_runs_to_the_end", "a;\"b,c", {"a", "b,c"}},
                    ListCase{"empty_quotes_yield_nothing", "\"\";a", {"a"}},
                    ListCase{"quote_inside_an_item_is_a_character", "a\"b;c", {"a\"b", "c"}}),
    testsupport::CaseName());

// QuotedListItem and SplitList have to undo each other, or a path holding a separator would come
// back in pieces.
TEST(CSearchThd, QuotedListItemsSplitBackWhole)
{
    constexpr std::string_view kSeparators = ";,|";
    for (const std::string item : {"/plain/dir/", "/data/comma,dir/", "/a;b|c/", "a\"b"}) {
        SCOPED_TRACE(item);
        // The second item shows that a quoted item ends where it should and does not swallow what
        // follows it.
        const std::string list = search::QuotedListItem(item, kSeparators) + ";/next";
        EXPECT_EQ(search::SplitList(list, kSeparators), (std::vector<std::string>{item, "/next"}));
    }
    // An item without separators stays as it is, with no quotes added.
    EXPECT_EQ(search::QuotedListItem("/plain/", kSeparators), "/plain/");
}

TEST(CSearchThd, PathsTakenWholeFollowTheList)
{
    TempDir dir;
    dir.Write("a,b/x.c", "x");
    dir.Write("c/y.c", "x");
    // The folder a,b is given whole, so its comma does not split it as it would in the criteria's
    // list.
    CSearchThd search(CSearchCrit{"x", ".c", dir.Join("c")}, {}, {dir.Join("a,b")});
    search.Progress().SetWindowExists(true);
    ASSERT_TRUE(search.Start());
    search.Wait();
    // By name a,b would come before c, so this order shows that the listed paths are walked first.
    EXPECT_EQ(search.Found(),
              (std::vector<std::string>{dir.Join("c/y.c"), dir.Join("a,b/x.c")}));
}

TEST(CSearchThd, ReportsItsEndAfterTheWindowIsGone)
{
    TempDir dir;
    dir.Write("a.c", "x");
    CSearchCrit criteria{"x", ".c", dir.Path()};
    criteria.m_index = 7;
    bool windowClosed = false;
    int reported = -1;
    bool closedBeforeReport = false;
    // The callback refers to the search being constructed here, which works because it is called
    // only after Start. It notes the state at the moment of the report: the close hook has run and
    // the flag is already down.
    CSearchThd search(criteria, [&](int index) {
        reported = index;
        closedBeforeReport = windowClosed && !search.Progress().WindowExists();
    });
    search.Progress().SetCloseHook([&] { windowClosed = true; });
    search.Progress().SetWindowExists(true);
    ASSERT_TRUE(search.Start());
    search.Wait();
    EXPECT_EQ(reported, 7);
    EXPECT_TRUE(closedBeforeReport);
    EXPECT_EQ(search.Found().size(), 1u);
}

// SetWindowExists is left out on purpose. The end must be reported all the same, so that an owner
// waiting for the report is not left hanging.
TEST(CSearchThd, WithoutAWindowListsNothingButStillReports)
{
    TempDir dir;
    dir.Write("a.c", "x");
    std::atomic<bool> reported{false};
    CSearchThd search(CSearchCrit{"x", ".c", dir.Path()}, [&](int) { reported = true; });
    ASSERT_TRUE(search.Start());
    search.Wait();
    EXPECT_TRUE(reported);
    EXPECT_TRUE(search.Found().empty());
}

// Cancelling while a large file is scanned lets that file's test finish; the walk stops at
// its next check, so the files of the next specification are never tried. (The files are
// tested one after the other here: on the pool a test handed over may not have started.)
TEST(CSearchThd, CancelFromAnotherThreadFinishesTheFileBeingScanned)
{
    TempDir dir;
    const std::string big = dir.Join("big.dat");
    {
        // The inner block closes the stream, so the whole file is on disk before the search
        // starts.
        std::ofstream out(big, std::ios::binary);
        const std::string block(1 << 20, 'y');
        for (int i = 0; i < 64; ++i)
            out << block;
        // The only match comes after 64 blocks of 1 MiB, so the file counts as found only if it
        // was scanned to its end.
        out << "needle";
    }
    dir.Write("a.txt", "needle");
    std::atomic<bool> ended{false};
    // big.dat is the first specification and .txt the second, so a.txt would be tried only in a
    // later pass over the folder.
    CSearchThd search(CSearchCrit{"needle", "big.dat;.txt", dir.Path()}, [&](int) { ended = true; });
    search.SetThreads(1);
    search.Progress().SetWindowExists(true);
    ASSERT_TRUE(search.Start());
    std::string status;
    // Polls until the status names the large file. The ended flag stops the loop when the search
    // finishes before this thread sees that status.
    while (!ended && status != big)
        search.Progress().TakeStatus(status);
    search.Progress().Cancel();
    search.Wait();
    if (status != big)
        GTEST_SKIP() << "the walk was done before this thread saw it scan the large file";
    // The large file is listed although it was being scanned when the search was cancelled, and
    // a.txt is missing because the walk went no further.
    EXPECT_EQ(search.Found(), std::vector<std::string>{big});
}

TEST(CSearchThd, SeveralSearchesRunAtOnceAndShareNothing)
{
    TempDir dir;
    constexpr int kSearches = 6;
    for (int i = 0; i < kSearches; ++i)
        for (int j = 0; j < 50; ++j)
            dir.Write("t" + std::to_string(i) + "/f" + std::to_string(j) + ".txt",
                      "text " + std::to_string(j % (i + 1)));
    // Held by pointer, so a search keeps its address while the vector grows.
    std::vector<std::unique_ptr<CSearchThd>> searches;
    // The callbacks run on different threads and each sets the bit of its own index, hence the
    // atomic.
    std::atomic<int> reportedMask{0};
    for (int i = 0; i < kSearches; ++i) {
        CSearchCrit criteria{"text 0", ".txt", dir.Join("t" + std::to_string(i))};
        criteria.m_index = i;
        criteria.m_wholeWords = i % 2 == 1;
        searches.push_back(std::make_unique<CSearchThd>(
            criteria, [&](int index) { reportedMask |= 1 << index; }));
        searches.back()->Progress().SetWindowExists(true);
    }
    // Started only after all of them are set up, so that they overlap.
    for (auto& search : searches)
        ASSERT_TRUE(search->Start());
    for (int i = 0; i < kSearches; ++i) {
        searches[i]->Wait();
        // Every (i + 1)th file holds "text 0"; whole words cannot match a text with a space.
        const std::size_t expected = i % 2 == 1 ? 0 : (50 + i) / (i + 1);
        // The division rounds 50 / (i + 1) up. For i = 2 it is 52 / 3 = 17, the files 0, 3 and so
        // on up to 48.
        EXPECT_EQ(searches[i]->Found().size(), expected) << "search " << i;
    }
    // Six searches give 63, all six low bits set; a missing or wrong index would leave a gap.
    EXPECT_EQ(reportedMask, (1 << kSearches) - 1);
}

} // namespace

namespace {

// The lines of each found file are found once, for found files only, and kept (or handed to the
// sink) in the search's order, whether the files are tested on the search's thread or the pool.
TEST(SearchThdLines, EachFoundFileGetsItsLinesInTheSearchsOrder)
{
    TempDir dir;
    std::vector<std::string> expected;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "f" + std::to_string(100 + i) + ".txt";
        // Each third file, starting with the first, has no match, so 40 of the 60 are expected.
        const bool hit = i % 3 != 0;
        const std::string path = dir.Write(name, hit ? "a hit\n" : "nothing\n");
        if (hit)
            expected.push_back(path);
    }
    CSearchCrit criteria;
    criteria.m_text = "hit";
    criteria.m_specs = "*.txt";
    criteria.m_paths = dir.Path();
    for (const unsigned threads : {1u, 4u}) {
        std::atomic<int> calls = 0;
        // Stores the path in place of real lines, so a set of lines can be matched to its file
        // later. The counter is atomic because the finder may run on several pool threads.
        const auto finder = [&calls](const std::string& path, search::FoundLines& lines) {
            ++calls;
            lines.loaded = true;
            lines.texts = path;
        };
        CSearchThd kept(criteria, {});
        kept.SetThreads(threads);
        kept.SetLineFinder(finder);
        kept.Progress().SetWindowExists(true);
        ASSERT_TRUE(kept.Start());
        kept.Wait();
        std::vector<std::string> found = kept.Found();
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        // Stops the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(kept.FoundLinesList().size(), kept.Found().size());
        for (std::size_t i = 0; i < kept.Found().size(); ++i)
            EXPECT_EQ(kept.FoundLinesList()[i].texts, kept.Found()[i]);
        // Equal to 40 only if the finder ran once for each match and not at all for the other
        // files.
        EXPECT_EQ(calls, static_cast<int>(expected.size()));

        std::vector<std::string> sunk;
        CSearchThd streamed(criteria, {});
        streamed.SetThreads(threads);
        streamed.SetLineFinder(finder);
        // Appends to a plain vector without a lock, so the test counts on the calls coming one at
        // a time, even with four threads.
        streamed.SetFoundSink([&sunk](const std::string& path, search::FoundLines& lines) {
            EXPECT_EQ(lines.texts, path);
            sunk.push_back(path);
        });
        streamed.Progress().SetWindowExists(true);
        ASSERT_TRUE(streamed.Start());
        streamed.Wait();
        EXPECT_EQ(sunk, streamed.Found());
        // Lines handed to the sink are not kept as well, whereas the paths stay in Found.
        EXPECT_TRUE(streamed.FoundLinesList().empty());
    }
}

} // namespace
