#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class TaskGroup;

// A fixed set of worker threads that runs the tasks of many jobs at once (the file tests of
// every running search, the pieces of a load). A job posts its tasks through a TaskGroup of
// its own; the workers serve the groups that have work in turn, one task at a time, so a job
// with a hundred thousand files does not hold off one started after it.
//
// The process has one, Shared(), with a thread per usable core; its threads are made on first
// use (all but the first by the first, while the first tasks already run) and end with the
// process. Every group of a pool must be gone before the pool is.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static WorkerPool& Shared();
    // The cores this process may run on (its affinity mask, so taskset is honoured); at least 1.
    static unsigned UsableCores();

    unsigned Threads() const { return static_cast<unsigned>(m_threads.size()); }

private:
    friend class TaskGroup;

    void StartTheOthers();
    void Work(std::size_t index);
    // Both under m_lock.
    void Offer(TaskGroup& group);
    void Withdraw(TaskGroup& group);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<TaskGroup*> m_ready; // groups with a task waiting and room to run it, in turn
    bool m_stopping = false;
    unsigned m_idle = 0; // workers waiting for a task
    std::atomic<unsigned> m_idleSeen{0}; // m_idle, for reading without the lock
    // The first made by the constructor, the others by the first; m_othersStarted (under
    // m_lock) says when they are.
    std::vector<std::thread> m_threads;
    bool m_othersStarted = false;
    std::condition_variable m_allStarted;
};

// The tasks of one job on a pool. Tasks start in the order posted, at most limit of them at
// once; each runs on some worker thread, so what a task touches is its own or guarded.
// The destructor drops what has not started and waits for what runs.
class TaskGroup {
public:
    // limit 0: as many at once as the pool has threads.
    explicit TaskGroup(WorkerPool& pool, unsigned limit = 0);
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // How many of its tasks may run at once.
    unsigned Limit() const { return m_limit; }

    void Post(std::function<void()> task);
    // Whether a task posted now would start at once: none of the group's tasks waits, it has
    // room for one more, and a worker of the pool is idle. A hint read without the lock, for a
    // task that may hand part of its work over only when someone is there to take it.
    bool WouldStartAtOnce() const;
    // Forgets the tasks that have not started; those running go on.
    void DropPending();
    // Returns once every task posted has run or been dropped.
    void Wait();
    // The same, giving up after the timeout: true when every task is done.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    friend class WorkerPool;

    bool CanStartOne() const { return !m_pending.empty() && m_running < m_limit; }
    // Copies the counts below for WouldStartAtOnce; under the pool's lock.
    void ShowCounts();

    WorkerPool& m_pool;
    const unsigned m_limit;
    // All under the pool's lock.
    std::deque<std::function<void()>> m_pending;
    unsigned m_running = 0;
    bool m_offered = false; // in the pool's ready list
    std::atomic<std::size_t> m_pendingSeen{0};
    std::atomic<unsigned> m_runningSeen{0};
    std::condition_variable m_idle;
};

} // namespace platform
