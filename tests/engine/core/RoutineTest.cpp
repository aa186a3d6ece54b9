/*
 * Runs coroutines on a component and checks when they resume, what they wait for and what stops
 * them. The Host's routines write to its log as they pass each wait, so the log shows how far they
 * got after a given number of frames or seconds. StartCoroutine runs a routine up to its first
 * wait and returns a handle that tells whether it is still running. The routines depend on their
 * object: deactivating or destroying it ends them.
 */
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

using engine::Component;
using engine::GameObject;
using engine::Routine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> log;

    Routine Waits(double seconds, bool real) {
        if (real) {
            co_await engine::WaitForSecondsRealtime(seconds);
        } else {
            co_await engine::WaitForSeconds(seconds);
        }
        log.push_back(real ? "real" : "scaled");
    }
    // Has no end of its own, so it runs until something stops it. The number of "tick" entries is
    // one for the start plus one per frame.
    Routine Ticker() {
        for (;;) {
            log.push_back("tick");
            co_await engine::NextFrame();
        }
    }
    Routine Child() {
        log.push_back("child begins");
        co_await engine::WaitFrames(2);
        log.push_back("child ends");
    }
    Routine Parent() {
        log.push_back("parent begins");
        co_await Child();
        log.push_back("parent goes on");
        co_await Routine{};  // an empty routine does not wait
        log.push_back("parent ends");
    }
    // Holds a pointer to the caller's flag, which must outlive the wait.
    Routine Until(const bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        log.push_back("condition met");
    }
    // Stops itself from inside: the code after SetActive still runs, but the next wait is not
    // resumed.
    Routine StopsOwnObject() {
        co_await engine::NextFrame();
        gameObject().SetActive(false);
        log.push_back("after deactivate");  // still runs to the next wait
        co_await engine::NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public testing_support::EngineFixture {
protected:
    // The initializer runs after the base fixture's constructor, so the engine exists by then.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealTimeWaits) {
    engine_.clock().SetTimeScale(0);
    auto scaled = host->StartCoroutine(host->Waits(0.5, false));
    auto real = host->StartCoroutine(host->Waits(0.5, true));
    // Real time passes the 0.5 s mark while scaled time stays at zero.
    Seconds(0.6);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real"}));
    EXPECT_TRUE(scaled.IsRunning());
    EXPECT_FALSE(real.IsRunning());

    engine_.clock().SetTimeScale(1);
    // The scaled wait starts counting from here: 0.45 s is short of 0.5 s, and the next 0.1 s
    // brings it to 0.55 s.
    Seconds(0.45);
    EXPECT_TRUE(scaled.IsRunning());
    Seconds(0.1);
    EXPECT_FALSE(scaled.IsRunning());
    EXPECT_EQ(host->log.back(), "scaled");
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndNextFrameResumesOncePerFrame) {
    auto handle = host->StartCoroutine(host->Ticker());
    EXPECT_EQ(host->log.size(), 1u);
    Frames(3);
    EXPECT_EQ(host->log.size(), 4u);
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    Frames(2);
    EXPECT_EQ(host->log.size(), 4u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    auto ticker = host->StartCoroutine(host->Ticker());
    auto self = host->StartCoroutine(host->StopsOwnObject());
    Frames(1);
    EXPECT_FALSE(ticker.IsRunning());
    EXPECT_FALSE(self.IsRunning());
    // Reactivation does not revive the stopped routines; two more frames add no "never".
    host->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "never"), 0);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "after deactivate"), 1);
    // An inactive object cannot start a routine.
    host->gameObject().SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->Ticker()).IsRunning());
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
    auto ticker = host->StartCoroutine(host->Ticker());
    GameObject::Destroy(&host->gameObject());
    // Checked before any frame has run: the routine stops with the Destroy call, although the
    // object itself is removed later.
    EXPECT_FALSE(ticker.IsRunning());
    Frames(2);
}

TEST_F(RoutineTest, ChildRoutineResumesItsParentWhenItEnds) {
    auto handle = host->StartCoroutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent begins", "child begins"}));
    // The child waits two frames, so after one the parent is still held. In the second frame the
    // child ends and the parent runs through to its own end, the empty routine costing no extra
    // frame.
    Frames(1);
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent begins", "child begins", "child ends",
                                                   "parent goes on", "parent ends"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool flag = false;
    host->StartCoroutine(host->Until(&flag));
    Frames(3);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"condition met"}));
}

}  // namespace
