/*
 * Checks a job that runs a piece of work on a thread of its own and brings its progress values,
 * notices and failure back to the caller's thread. Run returns when the work has ended, while
 * Start returns at once and the finished signal tells the end. Work that waits for a cancel has to
 * ask Cancelled itself.
 */
#include "platform/Hooks.h"
#include "text/Progress.h"
#include "ui/Job.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Keeps the calling thread beside each value. The lists have no lock, which relies on the reports
// arriving on the thread that reads them.
class RecordingMeter : public text::StatusMeter {
public:
    void SetMeter(int percent) override
    {
        values.push_back(percent);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> values;
    std::vector<std::thread::id> threads;
};

TEST(Job, TheWorkRunsOnAThreadOfItsOwnAndItsReportsArriveOnTheJobsThread)
{
    const std::thread::id here = std::this_thread::get_id();
    std::vector<std::string> notices;
    platform::SetNoticeHook([&](std::string_view text) {
        EXPECT_EQ(std::this_thread::get_id(), here);
        notices.emplace_back(text);
    });
    RecordingMeter meter;
    std::thread::id worker;
    ui::Job job(
        [&](text::Progress& progress) {
            worker = std::this_thread::get_id();
            progress.SetMeter(5);
            progress.Notice("Out of Memory");
            progress.SetMeter(0);
        },
        &meter);
    job.Run();
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    platform::SetNoticeHook({});
    EXPECT_NE(worker, here);
    EXPECT_EQ(meter.values, (std::vector<int>{5, 0}));
    EXPECT_EQ(meter.threads, (std::vector<std::thread::id>{here, here}));
    EXPECT_EQ(notices, std::vector<std::string>{"Out of Memory"});
}

TEST(Job, CancelStopsTheWorkAndAFailureComesOutOfRun)
{
    ui::Job waiting(
        [](text::Progress& progress) {
            while (!progress.Cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        nullptr);
    // A zero timer fires once events are processed, which here happens inside Run. Were Run to
    // block without handling events, the cancel would not come and the work would not end.
    QTimer::singleShot(0, &waiting, [&waiting] { waiting.Cancel(); });
    waiting.Run();

    ui::Job failing([](text::Progress&) { throw std::runtime_error("broken"); }, nullptr);
    // An exception that leaves a thread's function ends the program, so the job has to catch it
    // there and throw it again from Run.
    EXPECT_THROW(failing.Run(), std::runtime_error);
}

// Start returns at once and the caller's loop goes on, clicks and all, until the work ends:
// here the work runs until the caller cancels it, and finished follows.
TEST(Job, StartLeavesTheCallerFreeUntilTheWorkEnds)
{
    ui::Job job([](text::Progress& progress) {
        while (!progress.Cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }, nullptr);
    bool finished = false;
    QObject::connect(&job, &ui::Job::finished, [&finished] { finished = true; });
    job.Start();
    QTimer::singleShot(20, [&job] { job.Cancel(); });
    QEventLoop loop;
    // Connecting after Start misses nothing: the work ends on the cancel, and the timer for that
    // needs the loop below.
    QObject::connect(&job, &ui::Job::finished, &loop, &QEventLoop::quit);
    // Ends the loop after five seconds if the signal does not come, so that the check below fails
    // instead of the loop running on.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(finished);
}

} // namespace
