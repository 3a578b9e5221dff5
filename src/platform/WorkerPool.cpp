#include "platform/WorkerPool.h"

#include <algorithm>
#include <sched.h>
#include <system_error>

namespace platform {

WorkerPool::WorkerPool(unsigned threads) : m_threads(std::max(threads, 1u))
{
    m_threads[0] = std::thread(&WorkerPool::Work, this, 0);
}

WorkerPool::~WorkerPool()
{
    {
        std::unique_lock lock(m_lock);
        m_allStarted.wait(lock, [this] { return m_othersStarted; });
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

// The first worker makes the others before it takes a task, so that the pool's first tasks run
// while the rest of its threads are still being made. When one cannot be made, the pool works
// on with those it has.
void WorkerPool::StartTheOthers()
{
    try {
        for (std::size_t i = 1; i < m_threads.size(); ++i)
            m_threads[i] = std::thread(&WorkerPool::Work, this, i);
    } catch (const std::system_error&) {
    }
    std::lock_guard lock(m_lock);
    m_othersStarted = true;
    m_allStarted.notify_all();
}

WorkerPool& WorkerPool::Shared()
{
    static WorkerPool pool(UsableCores());
    return pool;
}

unsigned WorkerPool::UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

void WorkerPool::Work(std::size_t index)
{
    if (index == 0)
        StartTheOthers();
    std::unique_lock lock(m_lock);
    for (;;) {
        m_idleSeen.store(++m_idle, std::memory_order_relaxed);
        m_wake.wait(lock, [this] { return m_stopping || !m_ready.empty(); });
        m_idleSeen.store(--m_idle, std::memory_order_relaxed);
        if (m_ready.empty())
            return;
        TaskGroup& group = *m_ready.front();
        Withdraw(group);
        std::function<void()> task = std::move(group.m_pending.front());
        group.m_pending.pop_front();
        ++group.m_running;
        group.ShowCounts();
        Offer(group); // to the back: the next task goes to the next group
        lock.unlock();
        task();
        task = nullptr; // what it holds is released outside the lock
        lock.lock();
        --group.m_running;
        group.ShowCounts();
        Offer(group);
        // Notified under the lock: once a waiter sees the group idle it may destroy it, and
        // this thread touches the group no more after unlocking.
        if (group.m_pending.empty() && group.m_running == 0)
            group.m_idle.notify_all();
    }
}

void WorkerPool::Offer(TaskGroup& group)
{
    if (group.m_offered || !group.CanStartOne())
        return;
    group.m_offered = true;
    m_ready.push_back(&group);
    if (m_idle > 0)
        m_wake.notify_one();
}

void WorkerPool::Withdraw(TaskGroup& group)
{
    if (!group.m_offered)
        return;
    group.m_offered = false;
    m_ready.erase(std::find(m_ready.begin(), m_ready.end(), &group));
}

TaskGroup::TaskGroup(WorkerPool& pool, unsigned limit)
    : m_pool(pool), m_limit(limit == 0 ? pool.Threads() : std::min(limit, pool.Threads()))
{
}

TaskGroup::~TaskGroup()
{
    DropPending();
    Wait();
}

void TaskGroup::Post(std::function<void()> task)
{
    std::lock_guard lock(m_pool.m_lock);
    m_pending.push_back(std::move(task));
    ShowCounts();
    m_pool.Offer(*this);
}

bool TaskGroup::WouldStartAtOnce() const
{
    const std::size_t pending = m_pendingSeen.load(std::memory_order_relaxed);
    return pending < m_pool.m_idleSeen.load(std::memory_order_relaxed) &&
           pending + m_runningSeen.load(std::memory_order_relaxed) < m_limit;
}

void TaskGroup::ShowCounts()
{
    m_pendingSeen.store(m_pending.size(), std::memory_order_relaxed);
    m_runningSeen.store(m_running, std::memory_order_relaxed);
}

void TaskGroup::DropPending()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_pool.m_lock);
        m_pool.Withdraw(*this);
        dropped.swap(m_pending);
        ShowCounts();
    }
}

void TaskGroup::Wait()
{
    std::unique_lock lock(m_pool.m_lock);
    m_idle.wait(lock, [this] { return m_pending.empty() && m_running == 0; });
}

bool TaskGroup::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_pool.m_lock);
    return m_idle.wait_for(lock, timeout, [this] { return m_pending.empty() && m_running == 0; });
}

} // namespace platform
