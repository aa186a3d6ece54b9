/*
 * Exercises the worker thread behind the local services, the main-thread queue, and LocalServices,
 * which drives both. Jobs are posted with a delay and run on the worker once due: in stepped mode
 * when the test calls Step with a time, in free mode by themselves as real time passes. Step waits
 * for the jobs it hands over, so results can be checked as soon as it returns.
 * LocalServices::Update steps the attached threads and then drains the attached queues on the
 * calling thread.
 */
#include "platform/LocalServiceThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/SystemTimeSource.h"
#include "engine/core/VirtualTimeSource.h"
#include "platform/LocalServices.h"
#include "platform/MainThreadQueue.h"

namespace {

using platform::LocalServices;
using platform::LocalServiceThread;
using platform::MainThreadQueue;
using testing::ElementsAre;
using testing::IsEmpty;

class LocalServiceThreadTest : public testing::Test {
protected:
    // What the jobs did, in order; written on the worker, read on the test thread after Step.
    void Note(const std::string& what) {
        std::lock_guard lock(mutex_);
        done_.push_back(what);
    }
    // Returns a copy made under the lock, so that a matcher can go through it without holding the
    // mutex.
    std::vector<std::string> Done() {
        std::lock_guard lock(mutex_);
        return done_;
    }

    engine::VirtualTimeSource time_{engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}};
    std::mutex mutex_;
    std::vector<std::string> done_;
};

TEST_F(LocalServiceThreadTest, SteppedJobsRunOnlyWhenDueInTimeThenPostingOrder) {
    LocalServiceThread thread("test", time_, LocalServiceThread::Mode::Stepped);
    std::thread::id worker;
    // Posted first but due last, so posting order alone would put it in the wrong place.
    thread.PostAfter(2.0, [&] { Note("late"); });
    thread.PostAfter(1.0, [&] { Note("first at 1"); });
    thread.PostAfter(1.0, [&] {
        Note("second at 1");
        worker = std::this_thread::get_id();
        // Posted by a job and due by the step's time: runs in the same step.
        thread.Post([&] { Note("posted by a job"); });
    });

    // What is due is decided by the time passed in: 0.5 is short of the earliest job at 1.0.
    thread.Step(0.5);
    EXPECT_THAT(Done(), IsEmpty());
    time_.Advance(1.0);
    thread.Step(time_.RealSeconds());
    EXPECT_THAT(Done(), ElementsAre("first at 1", "second at 1", "posted by a job"));
    EXPECT_NE(worker, std::this_thread::get_id());
    // The job due at 2.0 is the one left. It is not due at 1.0 but is at exactly 2.0, so the limit
    // is inclusive.
    EXPECT_EQ(thread.PendingJobs(), 1u);
    EXPECT_FALSE(thread.HasJobDue(time_.RealSeconds()));
    EXPECT_TRUE(thread.HasJobDue(2.0));
}

TEST_F(LocalServiceThreadTest, DestroyingTheThreadDropsJobsThatNeverRan) {
    // The job holds a second reference. A count back at 1 with the value still 0 shows that the
    // job was destroyed without being run, so whatever a dropped job captured is released.
    auto witness = std::make_shared<int>(0);
    {
        LocalServiceThread thread("test", time_, LocalServiceThread::Mode::Stepped);
        thread.PostAfter(10.0, [witness] { ++*witness; });
        EXPECT_EQ(witness.use_count(), 2);
    }
    EXPECT_EQ(*witness, 0);
    EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(LocalServiceThreadTest, AFreeThreadRunsDueJobsOnItsOwn) {
    engine::SystemTimeSource realTime;
    LocalServiceThread thread("test", realTime, LocalServiceThread::Mode::Free);
    std::promise<std::thread::id> ran;
    thread.PostAfter(0.01, [&] { ran.set_value(std::this_thread::get_id()); });
    // The job may already have run by now. That is fine, as the promise keeps its result for a
    // future taken later.
    auto future = ran.get_future();
    // Ten seconds is an upper bound for a slow machine, not an expected wait. The assertion keeps
    // get() below from blocking for ever.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
    thread.Step(100.0);  // a free thread is not stepped: nothing happens
}

TEST_F(LocalServiceThreadTest, LocalServicesStepsEveryThreadAndThenDrainsTheQueues) {
    LocalServiceThread a("a", time_, LocalServiceThread::Mode::Stepped);
    LocalServiceThread b("b", time_, LocalServiceThread::Mode::Stepped);
    MainThreadQueue main;
    // Declared after the threads and the queue it refers to, so it is destroyed before them.
    LocalServices services(time_);
    services.Attach(a);
    services.Attach(b);
    services.Attach(main);
    const std::thread::id testThread = std::this_thread::get_id();

    // b's job hands work to a, which was stepped before it, and a answers on the main thread.
    b.Post([&] {
        Note("b");
        a.Post([&] {
            Note("a");
            main.Post([&] { Note(std::this_thread::get_id() == testThread ? "main" : "wrong"); });
        });
    });
    // One call has to be enough. Stepping a and then b once would leave a's new job waiting, so
    // the threads are stepped until nothing more is due, and the queue is drained after that.
    services.Update(time_.RealSeconds());
    EXPECT_THAT(Done(), ElementsAre("b", "a", "main"));
    EXPECT_EQ(main.Pending(), 0u);
}

// A drain handles what was queued when it began: two items the first time, then the one added
// meanwhile. Work that keeps posting itself therefore cannot hold up a frame without end.
TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] {
        order.push_back(1);
        queue.Post([&] { order.push_back(3); });
    });
    queue.Post([&] { order.push_back(2); });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

}  // namespace

TEST_F(LocalServiceThreadTest, AStoppedThreadRunsNothingMoreAndStepsReturnAtOnce) {
    int ran = 0;
    LocalServiceThread thread("test", time_, LocalServiceThread::Mode::Stepped);
    thread.Post([&] { ++ran; });
    thread.Step(time_.RealSeconds());
    ASSERT_EQ(ran, 1);
    thread.Stop();
    // What comes after the stop is kept and never run; a step hands nothing over.
    thread.Post([&] { ++ran; });
    time_.Advance(1.0);
    thread.Step(time_.RealSeconds());
    EXPECT_EQ(ran, 1);
    // The pending count and the due check describe the queue, not whether the job will run. After
    // Stop they can stay at 1 and true for good, so waiting for them to clear would never end.
    EXPECT_EQ(thread.PendingJobs(), 1u);
    EXPECT_TRUE(thread.HasJobDue(time_.RealSeconds()));
    thread.Stop();  // again: nothing more
}
