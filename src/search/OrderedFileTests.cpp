#include "search/OrderedFileTests.h"

#include "search/FileScanner.h"
#include "search/SearchProgress.h"

#include <algorithm>
#include <array>
#include <utility>

namespace search {
namespace {

// Files handed to a worker at once: a test takes some microseconds, and waking a worker costs
// as much as several; the walk hands over files about as fast as the workers test them, so a
// worker that finds no batch waiting sleeps, and each batch may cost a wake-up.
constexpr std::size_t kBatch = 64;
// Tests under way or waiting to be committed, per worker: enough that a worker coming free
// always finds files waiting while the walk reads the next directory.
constexpr std::size_t kSlotsPerThread = 4 * kBatch;

} // namespace

OrderedFileTests::OrderedFileTests(platform::WorkerPool& pool, unsigned threads,
                                   const SearchPattern& pattern, bool matchCase,
                                   SearchProgress& progress, const LineFinder& lineFinder,
                                   Commit commit, std::vector<SearchProblem>& problems)
    : m_pattern(pattern),
      m_matchCase(matchCase),
      m_progress(progress),
      m_lineFinder(lineFinder),
      m_commit(std::move(commit)),
      m_problems(problems),
      m_group(pool, threads)
{
    m_slots = std::vector<Slot>(kSlotsPerThread * m_group.Limit());
}

OrderedFileTests::~OrderedFileTests()
{
    Finish();
}

void OrderedFileTests::Add(const std::string& fullPath,
                           std::shared_ptr<const DirectoryLoan> directory, std::size_t nameAt)
{
    Slot& slot = Claim(fullPath);
    slot.directory = std::move(directory);
    slot.nameAt = nameAt;
    ++m_tail;
    // Batch n (from 0) holds n + 1 files, up to kBatch: a handful of large files is still
    // spread over the workers.
    if (m_tail - m_batchBegin >= std::min<std::uint64_t>(kBatch, m_batchesPosted + 1))
        PostBatch();
}

void OrderedFileTests::PostBatch()
{
    if (m_batchBegin == m_tail)
        return;
    Batch batch{m_batchBegin, m_tail, std::make_shared<std::atomic<bool>>(false)};
    // A batch the walk took is never touched by its task: its slots may hold other files by then.
    m_group.Post([this, batch] {
        if (!batch.taken->exchange(true))
            TestBatch(batch.first, batch.end);
    });
    m_posted.push_back(std::move(batch));
    ++m_batchesPosted;
    m_batchBegin = m_tail;
}

void OrderedFileTests::AddTested(const std::string& fullPath, bool matched, int error,
                                 FoundLines lines)
{
    PostBatch(); // a batch is a run of files handed over, without the walk's own results
    Slot& slot = Claim(fullPath);
    slot.lines = std::move(lines);
    SetOutcome(slot, matched, error);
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
    slot.directory.reset();
    slot.outcome = Outcome::Pending;
    slot.error = 0;
    slot.lines = FoundLines();
    return slot;
}

void OrderedFileTests::SetOutcome(Slot& slot, bool matched, int error)
{
    slot.outcome = matched                                  ? Outcome::Matched
                   : error != 0 && !VanishedMeanwhile(error) ? Outcome::Failed
                                                             : Outcome::Missed;
    slot.error = error;
}

OrderedFileTests::Result OrderedFileTests::Test(Slot& slot) const
{
    Result result;
    result.cancelled = m_progress.IsCancelled();
    if (result.cancelled)
        return result;
    // One scanner per thread: its window buffer serves every search's tests. It does not
    // yield between windows: these threads have no window to keep alive.
    thread_local FileScanner scanner({}, false);
    result.matched = slot.directory
                         ? scanner.SearchListedFile(slot.directory->Directory(),
                                                    slot.path.c_str() + slot.nameAt, m_pattern,
                                                    m_matchCase)
                         : scanner.SearchListedFile(slot.path, m_pattern, m_matchCase);
    result.error = scanner.Error();
    if (result.matched && m_lineFinder)
        m_lineFinder(slot.path, slot.lines);
    return result;
}

// Tests the files of one batch, then tells their outcomes under one taking of the lock.
void OrderedFileTests::TestBatch(std::uint64_t first, std::uint64_t end)
{
    std::array<Result, kBatch> results;
    for (std::uint64_t ticket = first; ticket != end; ++ticket)
        results[ticket - first] = Test(SlotOf(ticket));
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

bool OrderedFileTests::TestWaitingBatch()
{
    while (!m_posted.empty() && m_posted.front().end <= m_head)
        m_posted.pop_front();
    for (const Batch& batch : m_posted) {
        if (!batch.taken->exchange(true)) {
            TestBatch(batch.first, batch.end);
            return true;
        }
    }
    return false;
}

void OrderedFileTests::WaitForHead()
{
    // Waiting for a batch's worth at once spares the walk a wake-up per file.
    m_waitFor = m_head + std::min<std::uint64_t>(kBatch, m_tail - m_head) - 1;
    while (TestWaitingBatch()) {
        std::lock_guard lock(m_lock);
        if (IsFinished(m_head) && IsFinished(m_waitFor))
            return;
    }
    std::unique_lock lock(m_lock);
    m_waiting = true;
    m_headFinished.wait(lock, [this] { return IsFinished(m_head) && IsFinished(m_waitFor); });
    m_waiting = false;
}

void OrderedFileTests::CommitFinished(bool wait)
{
    if (wait && m_head != m_tail)
        WaitForHead();
    std::uint64_t end = m_head;
    {
        std::lock_guard lock(m_lock);
        while (end != m_tail && IsFinished(end))
            ++end;
    }
    // The slots up to end are finished: no worker touches them again. Once the search is
    // cancelled nothing more is committed, as a serial search stops at the file it is testing;
    // a later file that a worker had already tested would otherwise follow an unfinished one.
    if (m_progress.IsCancelled())
        m_gap = true;
    for (; m_head != end; ++m_head) {
        Slot& slot = SlotOf(m_head);
        slot.directory.reset();
        if (slot.outcome == Outcome::Dropped)
            m_gap = true;
        else if (slot.outcome == Outcome::Matched && !m_gap)
            m_commit(slot.path, slot.lines);
        else if (slot.outcome == Outcome::Failed && !m_gap)
            m_problems.push_back({slot.path, slot.error});
    }
}

} // namespace search
