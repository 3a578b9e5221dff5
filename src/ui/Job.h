#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace text {
class Progress;
class StatusMeter;
}

namespace ui {

// One piece of long work (a file's load, a translation, a save) on a worker thread of its own,
// behind the window's busy state, which its caller holds. Run starts the work and waits for it
// in a local event loop: the window keeps painting and its timers and queued events run, and
// the caller sees Run return once the work is done, as if it had run on the spot. The keys and
// clicks of the user wait meanwhile, to be taken once the work is done, so that no command
// starts (and no edit reaches the buffer that a save is reading) while the work runs.
//
// What the work reports to its text::Progress arrives here as queued signals, on the thread
// that made the job (the interface thread): the meter's values, which go on to the meter, and
// notices, which are shown here through platform::ShowNotice, never on the worker. Cancel asks
// the work to stop; so does the application quitting while the work runs (the local loop then
// ends early and Run waits for the work). Should no thread be had, the work runs here.
// An exception the work lets out comes out of Run.
class Job : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void(text::Progress& progress)>;

    // The meter may be null (no meter); it must outlive the job.
    Job(Work work, text::StatusMeter* meter, QObject* parent = nullptr);
    ~Job() override;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Runs the work once and returns when it is done.
    void Run();
    // Starts the work and returns at once, the window taking the user's keys and clicks
    // meanwhile (a dialog's Cancel button); finished comes on this thread once the work is done.
    // An exception the work lets out is dropped.
    void Start();
    // Runs the work once on the calling thread, its reports shown as they come: for work that
    // changes what the window is showing (the record tools rewrite the shown buffer), which no
    // paint may read meanwhile.
    void RunHere();
    // Asks the work to stop early.
    void Cancel();

signals:
    void progressed(int percent);
    void noticed(const QByteArray& text);
    void finished();

private:
    class Report;

    // Starts the worker thread; false when none could be had.
    bool Launch();

    Work m_work;
    std::unique_ptr<Report> m_report;
    std::thread m_thread;
    std::exception_ptr m_failure; // written by the worker, read once it has been joined
    bool m_finished = false;
    bool m_started = false; // by Start: the thread is joined once finished comes
};

} // namespace ui
