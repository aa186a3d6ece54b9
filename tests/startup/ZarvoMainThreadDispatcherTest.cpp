/*
 * Exercises the queue that carries work from other threads to the main thread. Enqueue accepts an
 * action or a coroutine, and the work runs when a frame drains the queue, so the tests queue, call
 * Frames and then inspect what ran. Instance makes the dispatcher's object when the main thread
 * asks and there is none, and the object outlives scene loads; another thread gets null instead.
 * Once BeginShutdown has been called, new work is refused with an error in the log.
 */
#include "startup/ZarvoMainThreadDispatcher.h"

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using ZarvoFoundation::ZarvoMainThreadDispatcher;

namespace {

class ZarvoMainThreadDispatcherTest : public testing_support::EngineFixture {
protected:
    struct Ran {
        int source;  // -1: the main thread, else the queueing thread's number
        int index;
        std::thread::id on;
        int64_t frame;
    };
    // Written only by queued actions, which all run on the main thread.
    std::vector<Ran> ran_;

    // The thread id and frame number are read when the action runs, not when it is made, so they
    // show where and when the drain took place. The action holds a pointer to the fixture and must
    // not outlive it.
    std::function<void()> Record(int source, int index) {
        return [this, source, index] {
            ran_.push_back(
                {source, index, std::this_thread::get_id(), engine_.clock().frameCount()});
        };
    }
    // The error lines logged so far that hold `text`.
    static int ErrorsWith(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::History())
            n += line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos;
        return n;
    }
};

// Notes the frame number before and after one suspension. The coroutine keeps only the pointer, so
// the vector must live until the routine has finished.
engine::Routine TwoSteps(std::vector<int64_t>* frames) {
    frames->push_back(engine::Engine::Get().clock().frameCount());
    co_await engine::NextFrame();
    frames->push_back(engine::Engine::Get().clock().frameCount());
}

TEST_F(ZarvoMainThreadDispatcherTest, ActionsFromOtherThreadsRunOnTheMainThreadInQueueOrder) {
    ZarvoMainThreadDispatcher* dispatcher = ZarvoMainThreadDispatcher::Instance();
    const std::thread::id mainThread = std::this_thread::get_id();
    // Queued before any thread starts, so it has to be the first action to run.
    dispatcher->Enqueue(Record(-1, 0));

    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    std::atomic<int> queued{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                dispatcher->Enqueue(Record(t, i));
                // Counted after Enqueue returns, so once the total reaches 4 * 300 = 1200 every
                // action is already in the queue or has run.
                queued.fetch_add(1);
            }
        });
    }
    // Frames run while the threads queue, so draining and queueing overlap.
    while (queued.load() < kThreads * kEach)
        Frames(1);
    for (auto& thread : threads)
        thread.join();
    // Drains whatever was queued after the last frame of the loop had emptied the queue. The
    // closing marker is queued only after that, so it must run last.
    Frames(1);
    dispatcher->Enqueue(Record(-1, 1));
    Frames(1);

    // 1200 actions from the threads plus the two markers make 1202; a lost or repeated action
    // changes the count.
    ASSERT_EQ(ran_.size(), static_cast<size_t>(kThreads * kEach + 2));
    EXPECT_EQ(ran_.front().source, -1);
    EXPECT_EQ(ran_.back().source, -1);
    // Holds the index expected next from each thread. Order is checked within a thread only, as
    // the threads may interleave in any way.
    std::vector<int> next(kThreads, 0);
    for (const Ran& r : ran_) {
        EXPECT_EQ(r.on, mainThread);
        if (r.source < 0) continue;
        EXPECT_EQ(r.index, next[r.source]) << "thread " << r.source;
        next[r.source] = r.index + 1;
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
}

TEST_F(ZarvoMainThreadDispatcherTest, AnActionRunsInALaterFrameNotAtOnce) {
    ZarvoMainThreadDispatcher* dispatcher = ZarvoMainThreadDispatcher::Instance();
    Frames(1);
    const int64_t queuedIn = engine_.clock().frameCount();
    // Joining at once means the action is certainly queued, and the empty check that follows shows
    // that queueing alone does not run it.
    std::thread([&] { dispatcher->Enqueue(Record(0, 0)); }).join();
    EXPECT_TRUE(ran_.empty());
    Frames(1);
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_GT(ran_[0].frame, queuedIn);
}

TEST_F(ZarvoMainThreadDispatcherTest, WorkQueuedByARunningActionRunsInTheSameDrain) {
    ZarvoMainThreadDispatcher* dispatcher = ZarvoMainThreadDispatcher::Instance();
    // Captures locals by reference, which holds because the drain happens inside this test.
    dispatcher->Enqueue([&] {
        Record(-1, 0)();
        // From the main thread while the queue's lock is held: must not deadlock.
        dispatcher->Enqueue(Record(-1, 1));
    });
    Frames(1);
    ASSERT_EQ(ran_.size(), 2u);
    EXPECT_EQ(ran_[1].index, 1);
    // Equal frame numbers show that the nested action did not wait for the next drain.
    EXPECT_EQ(ran_[1].frame, ran_[0].frame);
}

TEST_F(ZarvoMainThreadDispatcherTest, ARoutineHandedOverFromAnotherThreadRunsOnTheDispatcher) {
    ZarvoMainThreadDispatcher* dispatcher = ZarvoMainThreadDispatcher::Instance();
    std::vector<int64_t> frames;
    // The routine is created on the other thread, but its body must not start there, as the empty
    // vector confirms.
    std::thread([&] { dispatcher->Enqueue(TwoSteps(&frames)); }).join();
    EXPECT_TRUE(frames.empty());
    // Runs the body up to its suspension; the next frame resumes it, which gives consecutive frame
    // numbers.
    Frames(1);
    ASSERT_EQ(frames.size(), 1u);
    Frames(1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(ZarvoMainThreadDispatcherTest, IsMadeOnceAndSurvivesASceneChange) {
    engine_.scenes().RegisterScene(0, "Start", [] {});
    engine_.scenes().RegisterScene(1, "Game", [] {});
    engine_.scenes().LoadSceneNow(0);
    // An ordinary object for comparison: it must vanish with the scene while the dispatcher stays.
    GameObject::Create("SceneObject");
    ZarvoMainThreadDispatcher* dispatcher = ZarvoMainThreadDispatcher::Instance();
    EXPECT_EQ(ZarvoMainThreadDispatcher::Instance(), dispatcher);
    // Comparing transform addresses shows that the object found by name is the dispatcher's own.
    EXPECT_EQ(&GameObject::Find("ZarvoMainThreadDispatcher")->transform(),
              &dispatcher->transform());

    engine_.scenes().LoadSceneNow(1);

    EXPECT_EQ(GameObject::Find("SceneObject"), nullptr);
    ASSERT_NE(GameObject::Find("ZarvoMainThreadDispatcher"), nullptr);
    EXPECT_EQ(ZarvoMainThreadDispatcher::Instance(), dispatcher);
    dispatcher->Enqueue(Record(-1, 0));
    Frames(1);
    EXPECT_EQ(ran_.size(), 1u);
}

TEST_F(ZarvoMainThreadDispatcherTest, ADestroyedDispatcherIsReplacedOnNextUse) {
    ZarvoMainThreadDispatcher* first = ZarvoMainThreadDispatcher::Instance();
    GameObject::Destroy(&first->gameObject());
    // The destroyed object is gone once this frame has run, and the pointer to it must not be
    // followed after that.
    Frames(1);
    EXPECT_EQ(GameObject::Find("ZarvoMainThreadDispatcher"), nullptr);
    ZarvoMainThreadDispatcher::Instance()->Enqueue(Record(-1, 0));
    Frames(1);
    EXPECT_EQ(ran_.size(), 1u);
    EXPECT_NE(GameObject::Find("ZarvoMainThreadDispatcher"), nullptr);
}

// A service thread that finds the dispatcher gone (it went with the scenes at the close) must
// not make one: scene objects belong to the main thread, which is tearing them down.
TEST_F(ZarvoMainThreadDispatcherTest, AnotherThreadFindingNoDispatcherMakesNoneAndSaysSo) {
    ZarvoMainThreadDispatcher* first = ZarvoMainThreadDispatcher::Instance();
    GameObject::Destroy(&first->gameObject());
    Frames(1);
    engine::Log::ClearHistory();
    const size_t objects = engine_.scenes().objectCount();

    // Starts as a non-null value so that the null check proves the thread assigned it. The old
    // pointer is never followed.
    ZarvoMainThreadDispatcher* found = first;
    std::thread([&] { found = ZarvoMainThreadDispatcher::Instance(); }).join();

    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(engine_.scenes().objectCount(), objects);
    EXPECT_EQ(GameObject::Find("ZarvoMainThreadDispatcher"), nullptr);
    EXPECT_EQ(ErrorsWith("ZarvoMainThreadDispatcher: asked for from another thread"), 1);
    // The main thread still makes one as before.
    EXPECT_NE(ZarvoMainThreadDispatcher::Instance(), nullptr);
}

TEST_F(ZarvoMainThreadDispatcherTest, NothingIsQueuedOnceTheGameBeginsClosing) {
    // Fetched before the shutdown begins, so the test covers Enqueue refusing work and not
    // Instance.
    ZarvoMainThreadDispatcher* dispatcher = ZarvoMainThreadDispatcher::Instance();
    dispatcher->Enqueue(Record(-1, 0));
    Frames(1);
    engine::Log::ClearHistory();

    engine_.BeginShutdown();
    // One attempt from another thread and one from the main thread; each is refused and logged,
    // hence the two errors expected below.
    std::thread([&] { dispatcher->Enqueue(Record(0, 1)); }).join();
    dispatcher->Enqueue(Record(-1, 2));
    Frames(2);

    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_EQ(ran_[0].index, 0);
    EXPECT_EQ(ErrorsWith("work handed to the main thread while the game closes"), 2);
}

}  // namespace
