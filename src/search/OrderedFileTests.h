#pragma once

#include "platform/WorkerPool.h"
#include "search/DirectoryLoan.h"
#include "search/FoundLines.h"
#include "search/SearchProblem.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace search {

class SearchProgress;
struct SearchPattern;

// The file tests of one search on a pool of workers, with the results committed in the order
// the walk handed the files over: the matching paths reach the commit function (with their
// matching lines, found by the worker right after the test when there is a line finder), and
// the files that could not be read reach problems, in exactly the order a walk that tests each file itself would give.
// The walk hands a file over (Add) or, when it tested it itself, its result (AddTested), and
// puts what it could not search itself in line too (AddProblem). Each commits every finished
// test at the head of the line and waits while too many tests are under way, so memory stays
// bounded however large the tree. Rather than sleep while files it handed over wait for a
// worker, the walk tests them itself: on a busy machine a worker may be long in coming.
//
// Everything but the tests themselves runs on the walk's thread. Once the search is cancelled,
// tests not yet started are dropped, and nothing after the first test that did not run is
// committed: found then holds a prefix of the full result, as a cancelled walk's does.
class OrderedFileTests {
public:
    using LineFinder = std::function<void(const std::string& path, FoundLines& lines)>;
    using Commit = std::function<void(const std::string& path, FoundLines& lines)>;

    // threads: most tests run at once (0: as many as the pool has threads). The line finder
    // may be empty (no lines are found); it runs on the workers, several at once.
    OrderedFileTests(platform::WorkerPool& pool, unsigned threads, const SearchPattern& pattern,
                     bool matchCase, SearchProgress& progress, const LineFinder& lineFinder,
                     Commit commit, std::vector<SearchProblem>& problems);
    ~OrderedFileTests();
    OrderedFileTests(const OrderedFileTests&) = delete;
    OrderedFileTests& operator=(const OrderedFileTests&) = delete;

    // A file the walk has seen to be a regular file (or a link to one), to be tested on a
    // worker: by its name in directory, which starts at nameAt in fullPath, or by its full path
    // without a directory.
    void Add(const std::string& fullPath, std::shared_ptr<const DirectoryLoan> directory,
             std::size_t nameAt);
    // error: why the walk's own test could not read the file (0 when it could).
    // lines: what the walk's own line finder found in a matched file.
    void AddTested(const std::string& fullPath, bool matched, int error, FoundLines lines = {});
    void AddProblem(const std::string& path, int error);
    // Waits for every test handed over (dropping those not started once the search is
    // cancelled) and commits their results.
    void Finish();

private:
    enum class Outcome : unsigned char { Pending, Matched, Missed, Failed, Dropped };
    struct Slot {
        std::string path;
        std::shared_ptr<const DirectoryLoan> directory; // held until the slot is committed
        std::size_t nameAt = 0;
        // Both under m_lock while the test may run; error only with Failed.
        Outcome outcome = Outcome::Pending;
        int error = 0;
        FoundLines lines; // written by the worker before the outcome
    };
    struct Result {
        bool cancelled = false;
        bool matched = false;
        int error = 0;
    };

    // Files handed over at once, tested by a worker or by the walk, whichever takes it first.
    struct Batch {
        std::uint64_t first = 0;
        std::uint64_t end = 0;
        std::shared_ptr<std::atomic<bool>> taken;
    };

    Slot& Claim(const std::string& path);
    Result Test(Slot& slot) const;
    // Hands the files added since the last batch to a worker.
    void PostBatch();
    void SetOutcome(Slot& slot, bool matched, int error);
    void TestBatch(std::uint64_t first, std::uint64_t end);
    // Commits the finished tests at the head of the line; with wait, first waits until the
    // head's test has finished.
    void CommitFinished(bool wait);
    void WaitForHead();
    bool IsFinished(std::uint64_t ticket) { return SlotOf(ticket).outcome != Outcome::Pending; }
    // Tests the first batch that no worker has taken yet on the walk's thread; false when
    // there is none.
    bool TestWaitingBatch();
    Slot& SlotOf(std::uint64_t ticket) { return m_slots[ticket % m_slots.size()]; }

    const SearchPattern& m_pattern;
    const bool m_matchCase;
    SearchProgress& m_progress;
    const LineFinder& m_lineFinder;
    Commit m_commit;
    std::vector<SearchProblem>& m_problems;
    std::vector<Slot> m_slots;
    std::uint64_t m_head = 0; // next ticket to commit
    std::uint64_t m_tail = 0; // next ticket to hand out
    std::uint64_t m_batchBegin = 0; // first ticket not yet handed to a worker
    std::deque<Batch> m_posted;     // the batches not yet committed whole
    std::uint64_t m_batchesPosted = 0;
    bool m_gap = false;       // a test did not run: nothing more is committed
    std::mutex m_lock;
    std::condition_variable m_headFinished;
    // The walk waits for the head's test and the one at m_waitFor (both under m_lock).
    bool m_waiting = false;
    std::uint64_t m_waitFor = 0;
    // Last, so that it is destroyed first: no test runs once the slots go.
    platform::TaskGroup m_group;
};

} // namespace search
