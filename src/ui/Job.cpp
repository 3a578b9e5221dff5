#include "ui/Job.h"

#include "platform/Hooks.h"
#include "text/Progress.h"

#include <QEventLoop>

#include <atomic>
#include <string_view>
#include <system_error>
#include <utility>

namespace ui {

// The progress the work reports to, on the worker thread: each report becomes a signal of the
// job, which lives on the interface thread, so that it is queued there.
class Job::Report : public text::Progress {
public:
    explicit Report(Job& job) : m_job(job) {}

    void SetMeter(int percent) override { emit m_job.progressed(percent); }
    void Notice(std::string_view text) override
    {
        emit m_job.noticed(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    bool Cancelled() const override { return m_cancelled.load(std::memory_order_relaxed); }
    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }

private:
    Job& m_job;
    std::atomic<bool> m_cancelled = false;
};

Job::Job(Work work, text::StatusMeter* meter, QObject* parent)
    : QObject(parent), m_work(std::move(work)), m_report(std::make_unique<Report>(*this))
{
    // Each with this job as the context: emitted on the worker, run on the job's thread.
    connect(this, &Job::progressed, this, [meter](int percent) {
        if (meter != nullptr)
            meter->SetMeter(percent);
    });
    connect(this, &Job::noticed, this, [](const QByteArray& text) {
        platform::ShowNotice({text.constData(), static_cast<std::size_t>(text.size())});
    });
    connect(this, &Job::finished, this, [this] {
        m_finished = true;
        if (std::exchange(m_started, false))
            m_thread.join();
    });
}

Job::~Job()
{
    if (m_thread.joinable()) {
        Cancel();
        m_thread.join();
    }
}

void Job::Start()
{
    m_finished = false;
    m_started = true;
    if (!Launch()) {
        m_started = false;
        RunHere();
    }
}

bool Job::Launch()
{
    try {
        m_thread = std::thread([this] {
            try {
                m_work(*m_report);
            } catch (...) {
                m_failure = std::current_exception();
            }
            emit finished();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Job::Run()
{
    QEventLoop loop;
    connect(this, &Job::finished, &loop, &QEventLoop::quit);
    m_finished = false;
    if (!Launch()) {
        RunHere();
        return;
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!m_finished)
        Cancel(); // the application is quitting
    m_thread.join();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

// On this thread the reports are direct calls, the work's notices shown as it reports them.
void Job::RunHere()
{
    m_work(*m_report);
    emit finished();
}

void Job::Cancel()
{
    m_report->Cancel();
}

} // namespace ui
