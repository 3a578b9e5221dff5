#include "platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::TaskGroup;
using platform::WorkerPool;

// Holds the pool's only worker until released, so that tasks can be queued before any runs.
class Gate {
public:
    void Block(TaskGroup& group)
    {
        group.Post([this] {
            m_held.set_value();
            m_open.get_future().wait();
        });
    }
    void WaitUntilHeld() { m_held.get_future().wait(); }
    void Open() { m_open.set_value(); }

private:
    std::promise<void> m_held;
    std::promise<void> m_open;
};

// A group posted after one with many tasks is served in turn, not after all of them: the first
// group has had its turn with the task that held the worker, so the second goes next.
TEST(WorkerPool, GroupsAreServedInTurn)
{
    WorkerPool pool(1);
    Gate gate;
    std::mutex lock;
    std::string order;
    {
        TaskGroup first(pool);
        TaskGroup second(pool);
        gate.Block(first);
        gate.WaitUntilHeld();
        for (int i = 0; i < 5; ++i)
            first.Post([&] { std::lock_guard hold(lock); order += 'a'; });
        second.Post([&] { std::lock_guard hold(lock); order += 'b'; });
        gate.Open();
        first.Wait();
        second.Wait();
    }
    EXPECT_EQ(order, "baaaaa");
}

TEST(WorkerPool, AGroupRunsNoMoreThanItsLimitAtOnce)
{
    WorkerPool pool(4);
    TaskGroup group(pool, 2);
    EXPECT_EQ(group.Limit(), 2u);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> ran{0};
    for (int i = 0; i < 40; ++i)
        group.Post([&] {
            const int now = ++running;
            int seen = most;
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --running;
            ++ran;
        });
    group.Wait();
    EXPECT_EQ(ran, 40);
    EXPECT_LE(most, 2);
    EXPECT_EQ(TaskGroup(pool, 9).Limit(), 4u); // never more than the pool has
    EXPECT_EQ(TaskGroup(pool).Limit(), 4u);
}

TEST(WorkerPool, DroppedTasksNeverRunAndTheRunningOneFinishes)
{
    WorkerPool pool(1);
    Gate gate;
    std::atomic<int> ran{0};
    TaskGroup group(pool);
    gate.Block(group);
    for (int i = 0; i < 10; ++i)
        group.Post([&] { ++ran; });
    gate.WaitUntilHeld();
    group.DropPending();
    gate.Open();
    group.Wait();
    EXPECT_EQ(ran, 0);
    group.Post([&] { ++ran; }); // the group takes new tasks after a drop
    group.Wait();
    EXPECT_EQ(ran, 1);
}

TEST(WorkerPool, DestroyingAGroupDropsWhatWaitsAndWaitsForWhatRuns)
{
    WorkerPool pool(2);
    std::atomic<int> finished{0};
    std::atomic<int> started{0};
    {
        TaskGroup group(pool);
        for (int i = 0; i < 1000; ++i)
            group.Post([&] {
                ++started;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ++finished;
            });
        while (started == 0)
            std::this_thread::yield();
    }
    EXPECT_EQ(finished, started.load());
    EXPECT_LT(finished, 1000);
}

// A task posted would start at once only while a worker is idle and the group has room.
TEST(WorkerPool, WouldStartAtOnceOnlyWithAnIdleWorkerAndRoom)
{
    WorkerPool pool(1);
    TaskGroup group(pool);
    while (!group.WouldStartAtOnce()) // the worker has not reached its first wait yet
        std::this_thread::yield();
    Gate gate;
    gate.Block(group);
    gate.WaitUntilHeld();
    EXPECT_FALSE(group.WouldStartAtOnce());
    gate.Open();
    group.Wait();
    while (!group.WouldStartAtOnce())
        std::this_thread::yield();
    TaskGroup other(pool);
    EXPECT_TRUE(other.WouldStartAtOnce());
}

TEST(WorkerPool, UsableCoresFollowTheAffinityMask)
{
    unsigned seen = 0;
    std::thread probe([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
        int first = 0;
        while (!CPU_ISSET(first, &set))
            ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        ASSERT_EQ(::sched_setaffinity(0, sizeof set, &set), 0);
        seen = WorkerPool::UsableCores();
    });
    probe.join();
    EXPECT_EQ(seen, 1u);
    EXPECT_GE(WorkerPool::UsableCores(), 1u);
    EXPECT_EQ(WorkerPool::Shared().Threads(), WorkerPool::UsableCores());
}

} // namespace
