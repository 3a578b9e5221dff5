#include "platform/WorkerPool.h"
#include "search/DirectoryLoan.h"
#include "search/Matching.h"
#include "search/Matcher.h"
#include "search/ParallelWalk.h"
#include "search/SearchProgress.h"
#include "search/SearchThd.h"
#include "search/WalkRules.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <future>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

using search::CSearchCrit;
using search::CSearchThd;
using testsupport::TempDir;

constexpr std::string_view kNeedle = "needle";
constexpr std::size_t kWindowStep = 29'900;

struct Outcome {
    std::vector<std::string> found;
    std::vector<search::SearchProblem> problems;

    bool operator==(const Outcome&) const = default;
};

Outcome RunSearchFully(const CSearchCrit& criteria, unsigned threads)
{
    CSearchThd search(criteria, {});
    search.SetThreads(threads);
    search.Progress().SetWindowExists(true);
    EXPECT_TRUE(search.Start());
    search.Wait();
    return {search.Found(), search.Problems()};
}

std::vector<std::string> RunSearch(const CSearchCrit& criteria, unsigned threads)
{
    return RunSearchFully(criteria, threads).found;
}

// With every directory loan out, no thread hands any of its walk over.
Outcome RunSearchWithoutLoans(const CSearchCrit& criteria)
{
    const auto directory = std::make_shared<platform::DirectoryHandle>();
    std::vector<std::shared_ptr<const search::DirectoryLoan>> loans;
    while (auto loan = search::DirectoryLoan::Lend(directory))
        loans.push_back(std::move(loan));
    EXPECT_EQ(loans.size(), std::size_t{search::DirectoryLoan::kMostLent});
    return RunSearchFully(criteria, 0);
}

void PrintTo(const Outcome& outcome, std::ostream* out)
{
    for (const std::string& path : outcome.found)
        *out << "\n  found " << path;
    for (const search::SearchProblem& problem : outcome.problems)
        *out << "\n  problem " << problem.path << " " << problem.error;
}

// Names whose byte order, case order and the order the file system lists them in all differ,
// some hidden, one not UTF-8.
const std::vector<std::string> kNames = {
    "b.c", "A.h", "a.C", "_z.txt", "Zeta", "m.c", ".hidden.c", "\xe9t\xe9.c", "10.h", "9.h",
    "x y.txt", "n.cpp", "B.txt", "c.h", "readme"};

// Content with the needle (or its case-changed form, or one split by a line end) somewhere,
// now and then at a window edge of a file larger than a window, or nothing to find.
std::string MakeContent(std::mt19937& random)
{
    std::string words[] = {"alpha ", "beta\t", "gamma\r\n", "needle ", "NEEDLE ", "nee\ndle ",
                           "nee  dle ", "needles "};
    std::string content;
    const std::size_t size =
        random() % 25 == 0 ? kWindowStep + random() % (2 * kWindowStep) : random() % 400;
    while (content.size() < size)
        content += words[random() % 3];
    if (random() % 3 == 0) {
        const std::size_t at = random() % 4 == 0 && size > kWindowStep
                                   ? kWindowStep + 99 - 3
                                   : random() % (content.size() + 1);
        content.insert(std::min(at, content.size()), words[random() % std::size(words)]);
    }
    return content;
}

// A tree of depth levels, width subdirectories per directory and files per directory.
void MakeTree(const TempDir& dir, unsigned seed, int depth, int width, int files)
{
    std::mt19937 random(seed);
    std::vector<std::string> level{""};
    for (int d = 0; d <= depth; ++d) {
        std::vector<std::string> next;
        for (const std::string& parent : level) {
            for (int f = 0; f < files; ++f)
                dir.Write(parent + kNames[(f + random()) % kNames.size()] + std::to_string(f % 3),
                          MakeContent(random));
            if (d == depth)
                continue;
            for (int w = 0; w < width; ++w) {
                const std::string sub = parent + (w % 4 == 3 ? ".d" : "D") + std::to_string(w) +
                                        kNames[random() % kNames.size()] + "/";
                std::filesystem::create_directories(dir.Join(sub));
                next.push_back(sub);
            }
        }
        level = std::move(next);
    }
}

struct TreeCase {
    const char* name;
    unsigned seed;
    int depth, width, files;
    CSearchCrit criteria; // m_paths: inside the tree
};

void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.name;
}

CSearchCrit Crit(std::string text, std::string specs, bool deep = true, bool matchCase = false,
                 bool wholeWords = false)
{
    CSearchCrit criteria{std::move(text), std::move(specs), ""};
    criteria.m_deep = deep;
    criteria.m_matchCase = matchCase;
    criteria.m_wholeWords = wholeWords;
    return criteria;
}

class RandomTrees : public testing::TestWithParam<TreeCase> {};

TEST_P(RandomTrees, GiveTheSerialListInItsOrder)
{
    const TreeCase& c = GetParam();
    TempDir dir;
    MakeTree(dir, c.seed, c.depth, c.width, c.files);
    // What cannot be read is reported in its place among the results (unless the tests run
    // with the rights to read anything).
    const std::string lockedFile = dir.Write("D0locked.c", "needle");
    const std::string lockedDir = dir.Join("D1locked");
    ::mkdir(lockedDir.c_str(), 0);
    ::chmod(lockedFile.c_str(), 0);
    CSearchCrit criteria = c.criteria;
    criteria.m_paths = dir.Path() + ";" + dir.Path() + "/none;" + dir.Path();
    const Outcome serial = RunSearchFully(criteria, 1);
    EXPECT_FALSE(serial.found.empty());
    EXPECT_FALSE(serial.problems.empty());
    EXPECT_EQ(RunSearchFully(criteria, 0), serial);
    EXPECT_EQ(RunSearchFully(criteria, 3), serial);
    EXPECT_EQ(RunSearchWithoutLoans(criteria), serial);
    ::chmod(lockedDir.c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, RandomTrees,
    testing::Values(TreeCase{"deep", 1, 7, 2, 3, Crit(std::string(kNeedle), ".*")},
                    TreeCase{"wide", 2, 1, 60, 40, Crit(std::string(kNeedle), "*.*")},
                    TreeCase{"mixed_specs_some_twice", 3, 3, 3, 12, Crit("needle", ".c;*.h;a*;.c")},
                    TreeCase{"list_all", 4, 4, 3, 6, Crit("\\?", ".*")},
                    TreeCase{"case_and_whole_words", 5, 3, 4, 10,
                             Crit("needle", ".*", true, true, true)},
                    TreeCase{"distance_across_line_ends", 6, 3, 4, 10, Crit("nee[2]dle", ".*")},
                    TreeCase{"shallow", 7, 3, 4, 30, Crit("needle", ".*", false)},
                    TreeCase{"flat", 9, 0, 0, 3000, Crit("needle", ".*")}),
    testsupport::CaseName());

// Files that vanish, come back, or turn into a FIFO while the search runs: the search never
// blocks, and every file that stays put is listed as the serial search lists it.
TEST(ParallelSearch, FilesChangingUnderTheSearch)
{
    TempDir dir;
    MakeTree(dir, 8, 3, 3, 20);
    std::vector<std::string> churned;
    for (int i = 0; i < 8; ++i)
        churned.push_back(dir.Write("D0" + std::to_string(i) + "churn.txt", "needle"));
    CSearchCrit criteria = Crit("needle", ".*");
    criteria.m_paths = dir.Path();
    const auto isChurned = [&](const std::string& path) {
        return std::find(churned.begin(), churned.end(), path) != churned.end();
    };
    std::vector<std::string> expected = RunSearch(criteria, 1);
    std::erase_if(expected, isChurned);

    std::atomic<bool> stop{false};
    std::thread churn([&] {
        for (unsigned round = 0; !stop; ++round)
            for (const std::string& path : churned) {
                ::unlink(path.c_str());
                if (round % 3 == 1)
                    ::mkfifo(path.c_str(), 0600);
                else if (round % 3 == 2)
                    std::ofstream(path) << "needle";
            }
    });
    for (int run = 0; run < 5; ++run) {
        std::vector<std::string> found = RunSearch(criteria, 0);
        std::erase_if(found, isChurned);
        EXPECT_EQ(found, expected) << "run " << run;
    }
    stop = true;
    churn.join();
}

// A folder chain whose path is just short enough to be opened whole, holding files whose full
// paths are too long to be: each is opened by its name in its folder, whichever thread tests
// it, and every one is listed in its place. Made and removed from open folders, since no path
// call reaches that deep.
class LongPathTree {
public:
    explicit LongPathTree(const TempDir& dir) : m_path(dir.Path())
    {
        int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        const std::string step(200, 's');
        while (m_path.size() + step.size() + 1 < PATH_MAX - 100) {
            ::mkdirat(fd, step.c_str(), 0700);
            const int next = ::openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
            m_path += "/" + step;
            ++m_depth;
        }
        for (int i = 0; i < 12; ++i) {
            const std::string name =
                (i % 2 ? std::string(250, 'L') : std::string("s")) + std::to_string(i);
            const int file = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const std::string content = i % 3 ? "a needle" : "nothing";
            EXPECT_EQ(::write(file, content.data(), content.size()),
                      static_cast<ssize_t>(content.size()));
            ::close(file);
            m_names.push_back(name);
        }
        m_fd = fd;
    }
    ~LongPathTree()
    {
        for (const std::string& name : m_names)
            ::unlinkat(m_fd, name.c_str(), 0);
        for (int i = 0; i < m_depth; ++i) {
            const int parent = ::openat(m_fd, "..", O_RDONLY | O_DIRECTORY);
            ::close(m_fd);
            m_fd = parent;
            ::unlinkat(m_fd, std::string(200, 's').c_str(), AT_REMOVEDIR);
        }
        ::close(m_fd);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_depth = 0;
    int m_fd = -1;
    std::vector<std::string> m_names;
};

TEST(ParallelSearch, PathsTooLongToOpenWholeKeepTheirPlace)
{
    TempDir dir;
    const LongPathTree tree(dir);
    CSearchCrit criteria = Crit("needle", ".*", false);
    criteria.m_paths = tree.Path();
    const std::vector<std::string> serial = RunSearch(criteria, 1);
    ASSERT_EQ(serial.size(), 8u);
    EXPECT_TRUE(std::any_of(serial.begin(), serial.end(),
                            [](const std::string& path) { return path.size() >= PATH_MAX; }));
    EXPECT_EQ(RunSearch(criteria, 0), serial);
}

// A chain of folders deeper than the walk keeps open, each with two leaf folders beside the
// next link and files in all: the folders the walk closes on its way down are never handed
// over, and those it opens again on its way back keep the list in order.
TEST(ParallelSearch, TreeDeeperThanTheFoldersKeptOpenKeepsItsOrder)
{
    TempDir dir;
    std::mt19937 random(10);
    std::string level;
    for (int depth = 0; depth < 45; ++depth) {
        for (const char* leaf : {"a/", "z/"})
            for (int f = 0; f < 20; ++f)
                dir.Write(level + leaf + kNames[f % kNames.size()] + std::to_string(f),
                          MakeContent(random));
        dir.Write(level + "here.txt", "needle");
        level += "m/";
    }
    CSearchCrit criteria = Crit(std::string(kNeedle), ".*");
    criteria.m_paths = dir.Path();
    const std::vector<std::string> serial = RunSearch(criteria, 1);
    EXPECT_GE(serial.size(), 45u);
    EXPECT_EQ(RunSearch(criteria, 0), serial);
    EXPECT_EQ(RunSearch(criteria, 2), serial);
}

// count matching files in twenty folders, the criteria that find them all and the list the
// serial search gives.
struct ManyMatchingFiles {
    explicit ManyMatchingFiles(int count)
    {
        for (int i = 0; i < count; ++i)
            dir.Write("d" + std::to_string(i % 20) + "/f" + std::to_string(i), "a needle here");
        criteria.m_paths = dir.Path();
        serial = RunSearch(criteria, 1);
    }

    TempDir dir;
    CSearchCrit criteria = Crit("needle", ".*");
    std::vector<std::string> serial;
};

// Cancel while many tests are waiting on the pool: the search ends without them, and what it
// lists is the start of the full list.
TEST(ParallelSearch, CancelUnderLoadKeepsAPrefix)
{
    const ManyMatchingFiles tree(4000);
    const std::vector<std::string>& full = tree.serial;
    ASSERT_EQ(full.size(), 4000u);

    std::atomic<int> reports{0};
    CSearchThd search(tree.criteria, [&](int) { ++reports; });
    search.Progress().SetWindowExists(true);
    ASSERT_TRUE(search.Start());
    while (search.Progress().FoundCount() < 50 && reports == 0)
        std::this_thread::yield();
    search.Progress().Cancel();
    search.Wait();
    EXPECT_EQ(reports, 1);
    const std::vector<std::string>& found = search.Found();
    ASSERT_LE(found.size(), full.size());
    EXPECT_TRUE(std::equal(found.begin(), found.end(), full.begin()));
    EXPECT_EQ(search.Progress().FoundCount(), found.size());
}

// While the first file in the order holds the search's thread up, the pieces ahead of it stop
// once what they found passes the budget, instead of gathering the whole tree's lines; once it
// is let go, the search gives the serial list.
TEST(ParallelSearch, ResultsAheadOfTheCommitsStayWithinTheBudget)
{
    const ManyMatchingFiles tree(800);
    const std::vector<std::string>& serial = tree.serial;
    ASSERT_EQ(serial.size(), 800u);

    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> linesFound{0};
    const search::WalkRules::LineFinder finder = [&](const std::string& path,
                                                     search::FoundLines& lines) {
        if (path == serial.front())
            released.wait();
        else
            ++linesFound;
        lines.loaded = true;
        lines.texts.assign(1000, 'x');
    };
    const search::Matcher matcher = search::Matcher::Plain("needle", false, false);
    search::SearchProgress progress;
    progress.SetWindowExists(true);
    const search::WalkRules rules{{"*"}, {}, true, false, matcher, finder, progress};
    std::vector<std::string> found;
    std::vector<search::SearchProblem> problems;
    search::ParallelWalk walk(platform::WorkerPool::Shared(), 0, rules,
                              [&](std::string&& path, search::FoundLines&) {
                                  found.push_back(std::move(path));
                              },
                              problems, 16 * 1024);
    std::thread search([&] { walk.Run({tree.dir.Path()}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(linesFound, 100);
    release.set_value();
    search.join();
    EXPECT_EQ(found, serial);
    EXPECT_EQ(linesFound, 799);
}

// A file whose lines take long to find on a worker holds back nothing before it: every file
// before it in the order is committed meanwhile, as on one thread. A cancel then still commits
// every file decided before the first one left undecided: the held file, whose test had begun,
// and all before it. (Held: a later file of what one worker walks, so that files before it in
// its piece are found first; run again in the rare case that no worker finds that many.)
TEST(ParallelSearch, AFileHeldUpHoldsBackNothingBeforeIt)
{
    const ManyMatchingFiles tree(400);
    const std::vector<std::string>& serial = tree.serial;
    const search::Matcher matcher = search::Matcher::Plain("needle", false, false);
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::mutex lock;
        std::thread::id searchThread;
        std::map<std::thread::id, int> foundBy;
        bool decided = false; // which file is held, if any
        std::promise<std::string> held;
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        const search::WalkRules::LineFinder finder = [&](const std::string& path,
                                                         search::FoundLines& lines) {
            lines.loaded = true;
            {
                std::lock_guard guard(lock);
                const std::thread::id thread = std::this_thread::get_id();
                if (decided || thread == searchThread || ++foundBy[thread] < 8)
                    return;
                decided = true;
            }
            held.set_value(path);
            released.wait();
        };
        search::SearchProgress progress;
        progress.SetWindowExists(true);
        const search::WalkRules rules{{"*"}, {}, true, false, matcher, finder, progress};
        std::vector<std::string> found;
        std::atomic<std::size_t> committed{0};
        std::vector<search::SearchProblem> problems;
        search::ParallelWalk walk(platform::WorkerPool::Shared(), 0, rules,
                                  [&](std::string&& path, search::FoundLines&) {
                                      found.push_back(std::move(path));
                                      ++committed;
                                  },
                                  problems);
        std::thread search([&] {
            {
                std::lock_guard guard(lock);
                searchThread = std::this_thread::get_id();
            }
            walk.Run({tree.dir.Path()});
            std::lock_guard guard(lock);
            if (!std::exchange(decided, true))
                held.set_value({});
        });
        const std::string heldPath = held.get_future().get();
        if (heldPath.empty()) {
            search.join();
            continue;
        }
        const auto at = std::find(serial.begin(), serial.end(), heldPath);
        ASSERT_NE(at, serial.end());
        const std::size_t before = static_cast<std::size_t>(at - serial.begin());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (committed < before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(committed, before);
        progress.Cancel();
        release.set_value();
        search.join();
        ASSERT_EQ(found.size(), before + 1);
        EXPECT_TRUE(std::equal(found.begin(), found.end(), serial.begin()));
        return;
    }
    FAIL() << "no worker found enough files to hold one";
}

int ThreadsOfThisProcess()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:"))
            return std::stoi(line.substr(8));
    return -1;
}

// Twenty searches at once share the one pool: each gives its own serial list, and the process
// holds the pool's threads and one per search, not a pool per search.
TEST(ParallelSearch, SearchesAtOnceShareThePool)
{
    TempDir dir;
    MakeTree(dir, 9, 3, 3, 15);
    constexpr int kSearches = 20;
    const char* texts[] = {"needle", "NEEDLE", "nee[2]dle", "alpha", "\\?"};
    std::vector<CSearchCrit> criteria;
    std::vector<std::vector<std::string>> serial;
    for (int i = 0; i < kSearches; ++i) {
        criteria.push_back(Crit(texts[i % std::size(texts)], i % 2 ? ".c;.h" : ".*", true,
                                i % 3 == 0, i % 4 == 0));
        criteria.back().m_paths = dir.Path();
        criteria.back().m_index = i;
        serial.push_back(RunSearch(criteria.back(), 1));
    }
    const int before = ThreadsOfThisProcess();
    std::vector<std::unique_ptr<CSearchThd>> searches;
    for (int i = 0; i < kSearches; ++i) {
        searches.push_back(std::make_unique<CSearchThd>(criteria[i], nullptr));
        searches.back()->Progress().SetWindowExists(true);
        ASSERT_TRUE(searches.back()->Start());
    }
    const int during = ThreadsOfThisProcess();
    for (int i = 0; i < kSearches; ++i) {
        searches[i]->Wait();
        EXPECT_EQ(searches[i]->Found(), serial[i]) << "search " << i;
    }
    const int poolThreads = static_cast<int>(platform::WorkerPool::Shared().Threads());
    EXPECT_LE(during, std::max(before, poolThreads + 1) + kSearches);
}

} // namespace
