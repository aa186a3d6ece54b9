/*
 * Drives the ads controller through a fake adapter and simulated frames, checking retry timing,
 * show outcomes and the banner and mrec stacks. A test asks the controller for something, raises
 * the adapter's answer by hand, runs some frames, and then reads what the fake recorded: load
 * times and an ordered list of calls. Answers are raised either on the main thread or from a
 * short-lived thread, because the controller does part of the work at once and hands the rest to a
 * later frame. The fixture must install the adapter factory before the controller is first asked
 * for, since that is how the tests get hold of the fake.
 */
#include "ads/AdsMediationController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/BaseAdsMediation.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeAdsMediation.h"

namespace {

using testing::ElementsAre;

using testing_support::FakeAdsMediation;

// Each test starts with the controller's statics reset and its own fake. The raw pointers below
// own nothing: the fake is handed over in a unique_ptr, and the controller is reached through its
// static accessor.
class AdsMediationControllerTest : public testing_support::EngineFixture {
protected:
    AdsMediationControllerTest() {
        // The reset comes first so that Instance() below builds a controller with this fixture's
        // factory instead of finding one from an earlier test.
        AdsMediationController::ResetStaticsForTests();
        AdsMediationController::SetAdapterFactory([this] {
            auto fake = std::make_unique<FakeAdsMediation>();
            // The address is kept before ownership goes out with the return, so tests can still
            // raise events on the fake and read its records.
            fake_ = fake.get();
            return fake;
        });
        controller_ = &AdsMediationController::Instance();
        Frames(1);  // the controller's first frame: it knows the main thread from now on
    }
    ~AdsMediationControllerTest() override {
        // The factory lambda captures this fixture, so it must not stay installed once the fixture
        // is gone.
        AdsMediationController::SetAdapterFactory(nullptr);
        // The reachability override is static and would leak into later tests; nullopt takes it
        // away, whichever value a test had set.
        engine::Application::SetReachabilityOverride(std::nullopt);
    }

    // Raises an adapter event the way a service thread does.
    template <class F>
    static void FromServiceThread(F raise) {
        std::thread thread(raise);
        // Joining before returning means the event's handler has finished on the other thread.
        // Assertions that follow see everything it did synchronously, and whatever is still
        // missing was left for a main-thread frame.
        thread.join();
    }

    FakeAdsMediation* fake_ = nullptr;
    AdsMediationController* controller_ = nullptr;
};

// Each round fails the newest load and measures the time until the controller asks again. Online
// the waits double from 2 s and stay at 32 s; offline each wait is 10 s, whatever the count.
TEST_F(AdsMediationControllerTest, LoadFailuresAreRetriedWithAGrowingBackOffOrTenSecondsOffline) {
    // The same online delays are expected from both threads, so the back-off must not depend on
    // where the failure was reported.
    struct Case {
        bool online;
        bool fromServiceThread;
        std::vector<double> delays;
    };
    const std::vector<Case> cases = {
        {true, false, {2, 4, 8, 16, 32, 32}},
        {true, true, {2, 4, 8, 16, 32, 32}},
        {false, true, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "online " << c.online << " thread " << c.fromServiceThread);
        engine::Application::SetReachabilityOverride(c.online);
        // Emptying the record makes the load asked for by the init call entry 0, so the first
        // retry is entry 1 and the first wait is entry 1 minus entry 0.
        fake_->interstitialLoads.clear();
        controller_->InitInterstitial();
        for (size_t i = 0; i < c.delays.size(); ++i) {
            if (c.fromServiceThread) {
                FromServiceThread([this] { fake_->InvokeOnInterstitialLoadFailed(); });
            } else {
                fake_->InvokeOnInterstitialLoadFailed();
            }
            // Read after the failure was raised and before any frame runs, so the loop below ends
            // on the retry itself. The record holds request times in seconds.
            const size_t before = fake_->interstitialLoads.size();
            // At 60 frames a second the limit is 2400 frames, or 40 s, enough for the longest
            // delay of 32 s. A retry that never comes ends in the failed assertion below instead
            // of an endless loop.
            for (int frame = 0; frame < 60 * 40 && fake_->interstitialLoads.size() == before;
                 ++frame)
                Frames(1);
            ASSERT_EQ(fake_->interstitialLoads.size(), before + 1) << "retry " << i;
            const double waited =
                fake_->interstitialLoads[before] - fake_->interstitialLoads[before - 1];
            // The handover to the main thread may cost a frame or two.
            EXPECT_NEAR(waited, c.delays[i], 3.0 / 60.0) << "retry " << i;
        }
        // All cases share one controller. The online case ends with the count at its cap, and the
        // next case expects to start from 2 s again, so the count has to be cleared here.
        fake_->InvokeOnInterstitialLoaded("LocalTest");  // a fill resets the counter
        EXPECT_EQ(controller_->LoadedInterstitialNetwork(), "LocalTest");
    }
}

// Follows the interstitial pattern for the rewarded kind: three failures in a row, reported from a
// service thread, must be retried after 2, 4 and 8 s.
TEST_F(AdsMediationControllerTest, RewardedLoadFailuresUseTheSameBackOff) {
    engine::Application::SetReachabilityOverride(true);
    controller_->InitRewardedAds();
    std::vector<double> waits;
    for (int i = 0; i < 3; ++i) {
        FromServiceThread([this] { fake_->InvokeOnRewardedLoadFailed(); });
        const size_t before = fake_->rewardedLoads.size();
        while (fake_->rewardedLoads.size() == before)
            Frames(1);
        // The last entry before the retry is the load that failed. No time passes between that
        // request and its failure, so the difference is the retry delay plus the handover frames,
        // for which the 0.05 s tolerance leaves room.
        waits.push_back(fake_->rewardedLoads[before] - fake_->rewardedLoads[before - 1]);
    }
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_NEAR(waits[0], 2, 0.05);
    EXPECT_NEAR(waits[1], 4, 0.05);
    EXPECT_NEAR(waits[2], 8, 0.05);
}

TEST_F(AdsMediationControllerTest, RetryDelayTable) {
    engine::Application::SetReachabilityOverride(true);
    // The delay is two to the power of the attempt, with the attempt held between 0 and 5: -1
    // counts as 0 and gives 1, and 9 counts as 5 and gives 32. The first real failure waits 2 s
    // because it is attempt 1.
    const std::vector<std::pair<int, int>> online = {{-1, 1}, {0, 1},  {1, 2},  {2, 4},
                                                     {3, 8},  {4, 16}, {5, 32}, {9, 32}};
    for (auto [attempt, delay] : online)
        EXPECT_EQ(AdsMediationController::GetRetryDelayForCurrentAttempt(attempt), delay);
    engine::Application::SetReachabilityOverride(false);
    // Attempt 3 would give 8 s online, so the 10 shows that the offline delay ignores the attempt.
    EXPECT_EQ(AdsMediationController::GetRetryDelayForCurrentAttempt(3), 10);
}

// Both requests reach the adapter, but the controller keeps one callback per kind: the later
// request overwrites the earlier one, whose caller hears nothing.
TEST_F(AdsMediationControllerTest, ASecondShowInterstitialReplacesTheFirstCallback) {
    fake_->interstitialAvailable = true;
    std::vector<std::string> heard;
    controller_->ShowInterstitial("Restart",
                                  [&](bool ok) { heard.push_back("first:" + std::to_string(ok)); });
    controller_->ShowInterstitial(
        "Shop_Open", [&](bool ok) { heard.push_back("second:" + std::to_string(ok)); });
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    const size_t loads = fake_->interstitialLoads.size();
    // One close answers for both shows. It comes from a service thread, so the checks before the
    // next frames see just the part done on that thread.
    FromServiceThread([this] { fake_->InvokeOnInterstitialClosed(); });
    // The bookkeeping and the reload happen on the service thread, before the callback runs.
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_EQ(fake_->interstitialLoads.size(), loads + 1);
    EXPECT_TRUE(heard.empty());
    Frames(2);
    EXPECT_THAT(heard, ElementsAre("second:1"));
    EXPECT_THAT(fake_->calls, ElementsAre("show_inter:Restart", "show_inter:Shop_Open"));
    EXPECT_GT(AdsMediationController::LastFullscreenAdsShown(), 0);
}

// Runs the possible endings of the three advert kinds through one controller. Interstitials have a
// single callback that receives true or false; the two rewarded kinds have a separate one for a
// failed display.
TEST_F(AdsMediationControllerTest, EveryRequestHearsExactlyOneOutcome) {
    enum class Kind { Interstitial, Rewarded, RewardedInterstitial };
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(FakeAdsMediation&)> raise;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"interstitial closed",
         Kind::Interstitial,
         [](FakeAdsMediation& a) { a.InvokeOnInterstitialClosed(); },
         {"finished:1"}},
        {"interstitial display failed",
         Kind::Interstitial,
         [](FakeAdsMediation& a) { a.InvokeOnInterstitialDisplayFailed(); },
         {"finished:0"}},
        {"interstitial reported twice",
         Kind::Interstitial,
         [](FakeAdsMediation& a) {
             // The first report uses up the pending callback, so the second finds nobody to tell.
             a.InvokeOnInterstitialClosed();
             a.InvokeOnInterstitialClosed();
         },
         {"finished:1"}},
        {"rewarded, reward then close",
         Kind::Rewarded,
         [](FakeAdsMediation& a) {
             a.InvokeOnRewardedSuccess();
             a.InvokeOnRewardedClosed();
         },
         {"finished:1"}},
        {"rewarded, reward just after close",
         Kind::Rewarded,
         [](FakeAdsMediation& a) {
             // The reward may arrive after the close. The result is therefore settled in a later
             // frame and not in the close handler, and both events raised here, before any frame,
             // still count as a rewarded view.
             a.InvokeOnRewardedClosed();
             a.InvokeOnRewardedSuccess();
         },
         {"finished:1"}},
        {"rewarded, closed without reward",
         Kind::Rewarded,
         [](FakeAdsMediation& a) { a.InvokeOnRewardedClosed(); },
         {"finished:0"}},
        {"rewarded display failed",
         Kind::Rewarded,
         [](FakeAdsMediation& a) { a.InvokeOnRewardedDisplayFailed(); },
         {"failed"}},
        {"rewarded interstitial, reward then close",
         Kind::RewardedInterstitial,
         [](FakeAdsMediation& a) {
             a.InvokeOnRewardedInterstitialSuccess();
             a.InvokeOnRewardedInterstitialClosed();
         },
         {"finished:1"}},
        {"rewarded interstitial, reward just after close",
         Kind::RewardedInterstitial,
         [](FakeAdsMediation& a) {
             a.InvokeOnRewardedInterstitialClosed();
             a.InvokeOnRewardedInterstitialSuccess();
         },
         {"finished:1"}},
        {"rewarded interstitial closed without reward",
         Kind::RewardedInterstitial,
         [](FakeAdsMediation& a) { a.InvokeOnRewardedInterstitialClosed(); },
         {"finished:0"}},
        {"rewarded interstitial display failed",
         Kind::RewardedInterstitial,
         [](FakeAdsMediation& a) { a.InvokeOnRewardedInterstitialDisplayFailed(); },
         {"failed"}},
        {"rewarded interstitial reported twice",
         Kind::RewardedInterstitial,
         [](FakeAdsMediation& a) {
             // The duplicate must neither call back again nor turn the result into a reward.
             a.InvokeOnRewardedInterstitialClosed();
             a.InvokeOnRewardedInterstitialClosed();
         },
         {"finished:0"}},
    };
    fake_->interstitialAvailable = true;
    fake_->rewardedAvailable = true;
    fake_->rewardedInterstitialAvailable = true;
    // State left by one case would show in the next. The two rewarded cases with a reward are
    // followed by one without, which must report 0, so the reward may not outlive its own show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        auto finished = [&](bool ok) { heard.push_back("finished:" + std::to_string(ok)); };
        auto failed = [&] { heard.push_back("failed"); };
        if (c.kind == Kind::Interstitial) {
            controller_->ShowInterstitial("p", finished);
        } else if (c.kind == Kind::Rewarded) {
            controller_->ShowRewardedAds("p", failed, finished);
        } else {
            controller_->ShowRewardedInterstitial("p", failed, finished);
        }
        // Capturing by reference is fine because the helper joins the thread before it returns,
        // while the case and the fake are still alive.
        FromServiceThread([&] { c.raise(*fake_); });
        // Runs the frames in which the callbacks are delivered, with a few to spare, so that a
        // second, unwanted callback would also be recorded.
        Frames(4);
        EXPECT_EQ(heard, c.expected);
        EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    }
}

TEST_F(AdsMediationControllerTest, RewardedInterstitialsLoadShowAndRetryThroughTheAdapter) {
    engine::Application::SetReachabilityOverride(true);
    controller_->InitRewardedInterstitialAds();
    // Init both initialises the kind in the adapter and asks for the first advert. The explicit
    // load call that follows adds a second request, without waiting for an answer to the first.
    EXPECT_EQ(fake_->rewardedInterstitialInits, 1);
    ASSERT_EQ(fake_->rewardedInterstitialLoads.size(), 1u);
    controller_->LoadRewardedInterstitialAds();
    EXPECT_EQ(fake_->rewardedInterstitialLoads.size(), 2u);
    EXPECT_FALSE(controller_->IsRewardedInterstitialAvailable());
    fake_->rewardedInterstitialAvailable = true;
    EXPECT_TRUE(controller_->IsRewardedInterstitialAvailable());

    // Failed loads come back after 2, 4, 8 s; a fill starts the count again.
    std::vector<double> waits;
    // Fails the newest load and stores the seconds until the retry. A failed ASSERT inside the
    // lambda leaves just the lambda, which is why the number of stored waits is checked again
    // after the calls.
    auto failAndWait = [&] {
        FromServiceThread([this] { fake_->InvokeOnRewardedInterstitialLoadFailed(); });
        const size_t before = fake_->rewardedInterstitialLoads.size();
        for (int frame = 0; frame < 60 * 40 && fake_->rewardedInterstitialLoads.size() == before;
             ++frame)
            Frames(1);
        ASSERT_EQ(fake_->rewardedInterstitialLoads.size(), before + 1);
        waits.push_back(fake_->rewardedInterstitialLoads[before] -
                        fake_->rewardedInterstitialLoads[before - 1]);
    };
    for (int i = 0; i < 3; ++i)
        failAndWait();
    // Without this fill the fourth failure would wait 16 s; with it the count restarts and the
    // wait is 2 s.
    FromServiceThread([this] { fake_->InvokeOnRewardedInterstitialLoaded(); });
    failAndWait();
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_NEAR(waits[0], 2, 0.05);
    EXPECT_NEAR(waits[1], 4, 0.05);
    EXPECT_NEAR(waits[2], 8, 0.05);
    EXPECT_NEAR(waits[3], 2, 0.05);

    // A show goes to the adapter with its placement and covers the screen until a frame after
    // the close, which asks for the next advert; a failed display asks for none.
    bool done = false;
    controller_->ShowRewardedInterstitial(
        "Bonus_Coin", [] {}, [&](bool) { done = true; });
    EXPECT_EQ(fake_->calls.back(), "show_rewarded_inter:Bonus_Coin");
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    size_t loads = fake_->rewardedInterstitialLoads.size();
    // Raised on the main thread. The reload is requested inside the handler, while the callback
    // and the showing flag wait for the next frame, which leaves time for a late reward.
    fake_->InvokeOnRewardedInterstitialClosed();
    EXPECT_EQ(fake_->rewardedInterstitialLoads.size(), loads + 1);
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_TRUE(done);
    EXPECT_GT(AdsMediationController::LastFullscreenAdsShown(), 0);

    bool failed = false;
    controller_->ShowRewardedInterstitial(
        "Bonus_Coin", [&] { failed = true; }, [](bool) {});
    // Read again because the close above added a request; the comparison below must cover the
    // failed display alone.
    loads = fake_->rewardedInterstitialLoads.size();
    // A failed display has no reward to wait for, so on the main thread the failure callback runs
    // and the flag drops inside this call, without a frame.
    fake_->InvokeOnRewardedInterstitialDisplayFailed();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_EQ(fake_->rewardedInterstitialLoads.size(), loads);
}

// Unlike the rewarded close, the rewarded interstitial's close leaves the reward flag; the next
// show request clears it, so a reward is never carried over into another advert.
TEST_F(AdsMediationControllerTest, ARewardedInterstitialsRewardCountsForItsOwnShowOnly) {
    fake_->rewardedInterstitialAvailable = true;
    std::vector<bool> heard;
    auto show = [&] {
        controller_->ShowRewardedInterstitial(
            "p", [] {}, [&](bool rewarded) { heard.push_back(rewarded); });
    };
    show();
    fake_->InvokeOnRewardedInterstitialSuccess();
    fake_->InvokeOnRewardedInterstitialClosed();
    Frames(2);
    // This show gets no reward event. If the flag from the first show were still set, the second
    // result would be true as well instead of the expected false.
    show();
    fake_->InvokeOnRewardedInterstitialClosed();
    Frames(2);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// An interstitial's close drops the showing flag inside the handler; a rewarded close keeps it for
// one more frame, together with the finish callback.
TEST_F(AdsMediationControllerTest, TheRewardedFlagDropsOneFrameAfterTheClose) {
    fake_->rewardedAvailable = true;
    bool done = false;
    controller_->ShowRewardedAds(
        "Skip_Level", [] {}, [&](bool) { done = true; });
    fake_->InvokeOnRewardedClosed();  // on the main thread: the routine starts now
    EXPECT_TRUE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing());
    EXPECT_TRUE(done);
}

TEST_F(AdsMediationControllerTest, BannerStackShowsTheTopWishAndPopsOnlyTheOwnersUpperEntry) {
    engine::GameObject* win = engine::GameObject::Create("win");
    engine::GameObject* shop = engine::GameObject::Create("shop");
    // Each push or pop sends the adapter the wish of whichever entry is then on top. In the
    // recorded calls Bottom reads as 1 and Top as 0, and a trailing c stands for a true last
    // argument.
    fake_->calls.clear();
    controller_->PushBannerAppearance(win, BannerPosition::Bottom, true, true, false);
    controller_->PushBannerAppearance(shop, BannerPosition::Top, true, true, true);
    // The fourth argument is false, so this entry hides the banner while it is on top, although
    // its third argument is true.
    controller_->PushBannerAppearance(win, BannerPosition::Center, true, false, false);
    controller_->PopBannerAppearance(win, true);   // the upper win entry goes, shop shows
    controller_->PopBannerAppearance(shop, true);  // win's lower entry is left
    controller_->PopBannerAppearance(win, true);
    EXPECT_THAT(fake_->calls, ElementsAre("banner:1", "banner:0c", "hide_banner", "banner:0c",
                                          "banner:1", "hide_banner"));
    EXPECT_TRUE(controller_->bannerAppearances().empty());

    fake_->calls.clear();
    // Here the third argument is the false one, with the same effect: a banner shows when both the
    // third and the fourth are true.
    controller_->PushBannerAppearance(win, BannerPosition::Bottom, false, true, false);
    controller_->PushBannerAppearance(shop, BannerPosition::Bottom, true, true, false);
    controller_->PopBannerAppearance(shop, true);  // the entry below wants it hidden
    // Clearing asks the adapter to hide even though the pop before it already did, hence the two
    // equal calls at the end.
    controller_->ClearBannerAppearance();
    EXPECT_THAT(fake_->calls, ElementsAre("hide_banner", "banner:1", "hide_banner", "hide_banner"));
}

// Two owners push three entries, and removing them in turn shows the lower ones again: position 1
// gives way to 0, then to 8, and the emptied stack hides the mrec. The last pop passes false and
// still leads to the hide call.
TEST_F(AdsMediationControllerTest, MrecStackBehavesLikeTheBannerStack) {
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    fake_->calls.clear();
    controller_->PushMrecAppearance(a, BannerPosition::CenterRight, true, true);
    controller_->PushMrecAppearance(b, BannerPosition::Top, true, true);
    controller_->PushMrecAppearance(a, BannerPosition::Bottom, true, true);
    controller_->PopMrecAppearance(a, true);
    controller_->PopMrecAppearance(b, true);
    controller_->PopMrecAppearance(a, false);
    EXPECT_THAT(fake_->calls,
                ElementsAre("mrec:8", "mrec:0", "mrec:1", "mrec:0", "mrec:8", "hide_mrec"));
}

// Repeated calls must return the same object. Its game object is marked to outlive scene loads, so
// ad state and pending callbacks are not lost when the game changes scene.
TEST_F(AdsMediationControllerTest, InstanceFindsTheOneControllerAndSurvivesSceneChanges) {
    EXPECT_EQ(&AdsMediationController::Instance(), controller_);
    EXPECT_EQ(controller_->gameObject().name(), "AdsMediationController");
    EXPECT_TRUE(controller_->gameObject().dontDestroyOnLoad());
}

}  // namespace
