#include "session/LineJobs.h"

#include "session/SearchResults.h"
#include "text/MatchingLines.h"

namespace session {
namespace {

// Few at once: each loads a whole file, and the window asks for a screenful at a time.
constexpr unsigned kMostAtOnce = 4;
constexpr int kFoundIntervalMs = 25;

} // namespace

LineJobs::LineJobs(QObject* parent)
    : QObject(parent), m_tasks(platform::WorkerPool::Shared(), kMostAtOnce)
{
    m_foundTimer.setInterval(kFoundIntervalMs);
    connect(&m_foundTimer, &QTimer::timeout, this, &LineJobs::TakeFound);
}

LineJobs::~LineJobs()
{
    m_tasks.DropPending();
    m_tasks.Wait();
}

void LineJobs::Find(std::shared_ptr<SearchResults> results, std::size_t file,
                    std::shared_ptr<const text::MatchingLines> finder)
{
    Job job{std::move(results), file, std::move(finder), {}, {}};
    job.path = job.results->Files()[file].path;
    {
        const std::lock_guard lock(m_lock);
        m_waiting.push_back(std::move(job));
    }
    ++m_out;
    m_tasks.Post([this] { RunNewest(); });
    m_foundTimer.start();
}

// On a worker: every task posted takes one request, the newest waiting.
void LineJobs::RunNewest()
{
    Job job;
    {
        const std::lock_guard lock(m_lock);
        job = std::move(m_waiting.back());
        m_waiting.pop_back();
    }
    job.finder->FindInFile(job.path, job.lines);
    const std::lock_guard lock(m_lock);
    m_found.push_back(std::move(job));
}

void LineJobs::TakeFound()
{
    std::vector<Job> found;
    {
        const std::lock_guard lock(m_lock);
        found.swap(m_found);
    }
    m_out -= found.size();
    if (m_out == 0)
        m_foundTimer.stop();
    // All of them first: whoever shows rows of the results makes them again once.
    for (Job& job : found)
        job.results->SetLines(job.file, std::move(job.lines));
    for (const Job& job : found)
        emit linesFound(job.results.get(), job.file);
}

} // namespace session
