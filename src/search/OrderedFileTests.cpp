#include "search/OrderedFileTests.h"

#include "search/FileScanner.h"
#include "search/SearchProgress.h"

#include <algorithm>
#include <array>

namespace search {
namespace {

// Files handed to a worker at once: a test takes some microseconds, and waking a worker for
// each would cost as much as the test.
constexpr std::size_t kBatch = 16;
// Tests under way or waiting to be committed, per worker: enough that a worker coming free
// always finds files waiting while the walk reads the next directory.
constexpr std::size_t kSlotsPerThread = 4 * kBatch;

} // namespace

OrderedFileTests::OrderedFileTests(platform::WorkerPool& pool, unsigned threads,
                                   const SearchPattern& pattern, bool matchCase,
                                   SearchProgress& progress, std::vector<std::string>& found,
                                   std::vector<SearchProblem>& problems)
    : m_pattern(pattern),
      m_matchCase(matchCase),
      m_progress(progress),
      m_found(found),
      m_problems(problems),
      m_group(pool, threads)
{
    m_slots.resize(kSlotsPerThread * m_group.Limit());
}

OrderedFileTests::~OrderedFileTests()
{
    Finish();
}

void OrderedFileTests::Add(const std::string& fullPath)
{
    Claim(fullPath);
    ++m_tail;
    if (m_tail - m_batchBegin == kBatch)
        PostBatch();
}

void OrderedFileTests::PostBatch()
{
    if (m_batchBegin == m_tail)
        return;
    m_group.Post([this, first = m_batchBegin, end = m_tail] { TestBatch(first, end); });
    m_batchBegin = m_tail;
}

void OrderedFileTests::AddTested(const std::string& fullPath, bool matched, int error)
{
    PostBatch(); // a batch is a run of files handed over, without the walk's own results
    SetOutcome(Claim(fullPath), matched, error);
    m_batchBegin = ++m_tail;
}

void OrderedFileTests::AddProblem(const std::string& path, int error)
{
    PostBatch();
    Slot& slot = Claim(path);
    slot.outcome = Outcome::Failed;
    slot.error = error;
    m_batchBegin = ++m_tail;
}

void OrderedFileTests::Finish()
{
    PostBatch();
    // Committed as the tests end, so that the count of files found keeps up to the last one.
    while (m_head != m_tail && !m_progress.IsCancelled())
        CommitFinished(true);
    if (m_progress.IsCancelled())
        m_group.DropPending();
    m_group.Wait();
    CommitFinished(false);
    // What is left never ran.
    if (m_head != m_tail)
        m_gap = true;
    m_head = m_tail;
}

OrderedFileTests::Slot& OrderedFileTests::Claim(const std::string& path)
{
    const bool full = m_tail - m_head == m_slots.size();
    if (full)
        PostBatch();
    CommitFinished(full);
    Slot& slot = SlotOf(m_tail);
    slot.path.assign(path);
    slot.outcome = Outcome::Pending;
    slot.error = 0;
    return slot;
}

void OrderedFileTests::SetOutcome(Slot& slot, bool matched, int error)
{
    slot.outcome = matched                                  ? Outcome::Matched
                   : error != 0 && !VanishedMeanwhile(error) ? Outcome::Failed
                                                             : Outcome::Missed;
    slot.error = error;
}

// Tests the files of one batch, then tells their outcomes under one taking of the lock.
void OrderedFileTests::TestBatch(std::uint64_t first, std::uint64_t end)
{
    struct Result {
        bool cancelled = false;
        bool matched = false;
        int error = 0;
    };
    std::array<Result, kBatch> results;
    for (std::uint64_t ticket = first; ticket != end; ++ticket) {
        Result& result = results[ticket - first];
        result.cancelled = m_progress.IsCancelled();
        if (result.cancelled)
            continue;
        // One scanner per worker thread: its window buffer serves every search's tests. It
        // does not yield between windows: a worker has no window to keep alive.
        thread_local FileScanner scanner({}, false);
        result.matched = scanner.SearchListedFile(SlotOf(ticket).path, m_pattern, m_matchCase);
        result.error = scanner.Error();
    }
    std::lock_guard lock(m_lock);
    for (std::uint64_t ticket = first; ticket != end; ++ticket) {
        const Result& result = results[ticket - first];
        if (result.cancelled)
            SlotOf(ticket).outcome = Outcome::Dropped;
        else
            SetOutcome(SlotOf(ticket), result.matched, result.error);
    }
    const auto inBatch = [&](std::uint64_t ticket) { return ticket >= first && ticket < end; };
    if (m_waiting && (inBatch(m_head) || inBatch(m_waitFor)))
        m_headFinished.notify_one();
}

void OrderedFileTests::CommitFinished(bool wait)
{
    std::uint64_t end = m_head;
    {
        std::unique_lock lock(m_lock);
        if (wait && m_head != m_tail) {
            // Waiting for a batch's worth at once spares the walk a wake-up per file.
            m_waitFor = m_head + std::min<std::uint64_t>(kBatch, m_tail - m_head) - 1;
            m_waiting = true;
            m_headFinished.wait(lock, [this] {
                return SlotOf(m_head).outcome != Outcome::Pending &&
                       SlotOf(m_waitFor).outcome != Outcome::Pending;
            });
            m_waiting = false;
        }
        while (end != m_tail && SlotOf(end).outcome != Outcome::Pending)
            ++end;
    }
    // The slots up to end are finished: no worker touches them again. Once the search is
    // cancelled nothing more is committed, as a serial search stops at the file it is testing;
    // a later file that a worker had already tested would otherwise follow an unfinished one.
    if (m_progress.IsCancelled())
        m_gap = true;
    const std::size_t before = m_found.size();
    for (; m_head != end; ++m_head) {
        const Slot& slot = SlotOf(m_head);
        if (slot.outcome == Outcome::Dropped)
            m_gap = true;
        else if (slot.outcome == Outcome::Matched && !m_gap)
            m_found.push_back(slot.path);
        else if (slot.outcome == Outcome::Failed && !m_gap)
            m_problems.push_back({slot.path, slot.error});
    }
    if (m_found.size() != before)
        m_progress.SetFoundCount(m_found.size());
}

} // namespace search
