#pragma once

#include "platform/WorkerPool.h"
#include "search/FoundLines.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace text {
class MatchingLines;
}

namespace session {

class SearchResults;

// Finds the lines of found files on the process's worker threads, for what the windows show:
// the latest request is taken up first (it is what the window shows now), and what was found
// goes into its results on the interface thread, a timer taking it there while requests are
// out; linesFound follows for each file. Requests and results pass through a lock of this
// object's own, never through the event queue.
class LineJobs : public QObject {
    Q_OBJECT

public:
    explicit LineJobs(QObject* parent = nullptr);
    // Drops the requests not taken up and waits for those at work.
    ~LineJobs() override;

    void Find(std::shared_ptr<SearchResults> results, std::size_t file,
              std::shared_ptr<const text::MatchingLines> finder);

signals:
    void linesFound(const session::SearchResults* results, std::size_t file);

private:
    struct Job {
        std::shared_ptr<SearchResults> results;
        std::size_t file = 0;
        std::shared_ptr<const text::MatchingLines> finder;
        std::string path;
        search::FoundLines lines;
    };

    void RunNewest();
    void TakeFound();

    std::mutex m_lock;
    std::vector<Job> m_waiting; // under m_lock, the newest last
    std::vector<Job> m_found;   // under m_lock
    std::size_t m_out = 0;      // asked for and not taken back yet
    QTimer m_foundTimer;
    platform::TaskGroup m_tasks;
};

} // namespace session
