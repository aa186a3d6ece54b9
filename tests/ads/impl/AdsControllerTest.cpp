/*
 * Checks how AdsController decides whether to show an advert and which of the caller's actions it
 * runs afterwards. Requests go through the mediation controller to a fake adapter, whose events
 * the tests raise by hand, while time_ moves the clock on which the interval and the watching time
 * depend. While an advert is up, the cover is shown, the sound is off and the game is marked as
 * playing adverts. Both flows have to undo all of that, but an interstitial does so before the
 * caller's action and a closed rewarded advert after it.
 */
#include "ads/impl/AdsController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/RemoteConfigManager.h"
#include "data/SettingController.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"
#include "game/GameController.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/FakeAdsMediation.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::FakeAdsMediation;

// Compared with the log as a whole line, so it must match the controller's text to the last
// character.
constexpr const char* kMercy = "Show some mercy on level 1 player. NO ADS !!!";

// The game's placement with what it works on: the mediation controller on a fake adapter, the
// game controller with its advert cover, the settings controller over a silent audio manager,
// and the local analytics service with the remote defaults.
class AdsControllerTest : public testing_support::AnalyticsFixture {
protected:
    AdsControllerTest() {
        // The statics are cleared and the fake's factory installed before Instance is called,
        // because the controller gets its adapter when it is created. In another order it would
        // not run on fake_.
        AdsMediationController::ResetStaticsForTests();
        FakeAdsMediation::InstallInto(fake_);
        AdsMediationController::Instance();
        RemoteConfigManager::InitializeRemoteConfig();
        StartAnalytics();

        cover_ = GameObject::Create("AdsCoverPanel");
        game_ = GameObject::Create("GameController")->AddComponent<GameController>();
        game_->AdsCoverPanel = cover_;
        game_->settingController =
            GameObject::Create("settingController")->AddComponent<SettingController>();
        game_->SetIsPlayAds(false);
        ads_ = GameObject::Create("adsController")->AddComponent<AdsController>();
        // Above level 1, so that tests which do not set a level are not caught by the level 1
        // exception.
        PlayerPrefs::SetInt("level", 5);
        Frames(1);
    }
    // The factory is static and would otherwise stay installed for tests outside this fixture.
    ~AdsControllerTest() override { AdsMediationController::SetAdapterFactory(nullptr); }

    // The caller's actions: each records its name and whether the cover was up when it ran.
    struct Outcome {
        std::vector<std::string> ran;
        bool coverUpInAction = false;
    };
    // The returned action refers to the given outcome and does not copy it, so the outcome must
    // live until the action can no longer run.
    std::function<void()> Record(Outcome& outcome, const char* name) {
        return [this, &outcome, name] {
            outcome.ran.push_back(name);
            // True only if all three signs of a running advert hold at once: the flag, the visible
            // cover and the muted sound.
            outcome.coverUpInAction =
                game_->isPlayAds() && cover_->activeSelf() && audio_.masterVolume() == 0.0f;
        };
    }

    // Counts over the whole test, so callers in a loop compare with the number from before their
    // step.
    int Events(const std::string& name) {
        int count = 0;
        for (const auto& event : analytics().ReceivedEvents())
            count += event.name == name;
        return count;
    }

    bool Logged(const std::string& text) const {
        for (const auto& line : engine::Log::History()) {
            if (line.text == text) return true;
        }
        return false;
    }

    // The state after every finished flow, whatever its outcome: flag cleared, cover down, full
    // volume and no rewarded advert running.
    void ExpectFlowOver() {
        EXPECT_FALSE(game_->isPlayAds());
        EXPECT_FALSE(cover_->activeSelf());
        EXPECT_EQ(audio_.masterVolume(), 1.0f);
        EXPECT_FALSE(ads_->isRewardedAdsRunning);
    }

    int64_t NowMillis() { return engine_.clock().LocalNow().MillisSinceEpoch(); }

    engine::AudioManager audio_{std::make_unique<engine::NullAudioBackend>(),
                                [this] { return engine_.clock().realtimeSinceStartup(); }};
    FakeAdsMediation* fake_ = nullptr;
    GameObject* cover_ = nullptr;
    GameController* game_ = nullptr;
    AdsController* ads_ = nullptr;
};

TEST_F(AdsControllerTest, InterstitialOutcomes) {
    enum class End { Nothing, Closed, DisplayFailed };
    struct Case {
        const char* name;
        bool loaded;
        int level;
        bool shownJustBefore;
        End end;
        const char* action;
        int counter;
        int requestEvents;
        bool lastShownToNow;
    };
    // A failed display has sent its request event but adds nothing to the counter and leaves
    // lastShown alone. Level 1 takes the success action without an advert, so the caller goes on
    // as if one had been shown.
    const std::vector<Case> cases = {
        {"nothing loaded", false, 5, false, End::Nothing, "fail", 0, 0, false},
        {"interval not passed", true, 5, true, End::Nothing, "fail", 0, 0, false},
        {"level 1 is spared", true, 1, false, End::Nothing, "success", 0, 0, false},
        {"shown and closed", true, 5, false, End::Closed, "success", 1, 1, true},
        {"display failed", true, 5, false, End::DisplayFailed, "fail", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearHistory();
        fake_->calls.clear();
        fake_->interstitialAvailable = c.loaded;
        PlayerPrefs::SetInt("level", c.level);
        PlayerPrefs::SetInt("total_inter_ads", 0);
        // A last show at the present moment makes the interval check refuse; kNeverShown lets it
        // pass.
        ads_->lastShown =
            c.shownJustBefore ? engine_.clock().LocalNow() : AdsController::kNeverShown;
        const int64_t lastShownBefore = ads_->lastShown.MillisSinceEpoch();
        const int eventsBefore = Events("show_interstitial_ads");

        Outcome outcome;
        ads_->ShowInterAds("Shop_Open", Record(outcome, "success"), Record(outcome, "fail"));
        if (c.end == End::Nothing) {
            // The refusals are decided in the controller, before the adapter is asked for
            // anything.
            EXPECT_THAT(fake_->calls, IsEmpty());
        } else {
            EXPECT_THAT(outcome.ran, IsEmpty()) << "nothing runs while the advert is up";
            EXPECT_THAT(fake_->calls, ElementsAre("show_inter:Shop_Open"));
            EXPECT_TRUE(cover_->activeSelf());
            EXPECT_EQ(audio_.masterVolume(), 0.0f);
            // Moves the clock away from the time of the request, so that the check on lastShown
            // can tell the close from the start of the show.
            time_.Advance(5.0);
            if (c.end == End::Closed) fake_->InvokeOnInterstitialClosed();
            if (c.end == End::DisplayFailed) fake_->InvokeOnInterstitialDisplayFailed();
        }
        // Taken before the frames below run, because lastShown must equal the moment of the close
        // itself.
        const int64_t endedAt = NowMillis();
        Frames(3);

        EXPECT_THAT(outcome.ran, ElementsAre(c.action));
        EXPECT_FALSE(outcome.coverUpInAction) << "interstitial actions run after the restore";
        ExpectFlowOver();
        EXPECT_EQ(game_->totalInterAds(), c.counter);
        EXPECT_EQ(Events("show_interstitial_ads") - eventsBefore, c.requestEvents);
        EXPECT_EQ(ads_->lastShown.MillisSinceEpoch(), c.lastShownToNow ? endedAt : lastShownBefore);
        // The history was cleared for this case, so the message can only come from its own
        // request.
        EXPECT_EQ(Logged(kMercy), c.level <= 1);
    }
}

TEST_F(AdsControllerTest, TheLevelOneMercyLeavesTheIntervalClockSoLevelTwoShowsAtOnce) {
    fake_->interstitialAvailable = true;
    PlayerPrefs::SetInt("level", 1);
    Outcome spared;
    ads_->ShowInterAds("Restart", Record(spared, "success"), Record(spared, "fail"));
    // No frame has run since the request: a spared player's action is called at once.
    EXPECT_THAT(spared.ran, ElementsAre("success"));

    PlayerPrefs::SetInt("level", 2);
    Outcome shown;
    // Had the level 1 request set lastShown, this one would fall within the interval and be
    // refused.
    ads_->ShowInterAds("Restart", Record(shown, "success"), Record(shown, "fail"));
    EXPECT_THAT(fake_->calls, ElementsAre("show_inter:Restart"));
    fake_->InvokeOnInterstitialClosed();
    EXPECT_THAT(shown.ran, ElementsAre("success"));
    EXPECT_EQ(game_->totalInterAds(), 1);
}

TEST_F(AdsControllerTest, TheIntervalMustBeExceeded) {
    fake_->interstitialAvailable = true;
    Outcome first;
    ads_->ShowInterAds("Restart", Record(first, "success"), Record(first, "fail"));
    fake_->InvokeOnInterstitialClosed();
    ASSERT_THAT(first.ran, ElementsAre("success"));

    struct Step {
        double after;
        const char* action;
        size_t shows;
    };
    // 60 s after the close with the default interval of 60: refused; one second more: shown.
    for (const Step& step : {Step{60.0, "fail", 1}, Step{1.0, "success", 2}}) {
        SCOPED_TRACE(step.action);
        time_.Advance(step.after);
        Outcome outcome;
        ads_->ShowInterAds("Restart", Record(outcome, "success"), Record(outcome, "fail"));
        // After the refused step the call count is still 1 and equals its expected value, so the
        // second condition keeps a close from being raised with no advert up.
        if (fake_->calls.size() == step.shows && step.shows > 1)
            fake_->InvokeOnInterstitialClosed();
        EXPECT_THAT(outcome.ran, ElementsAre(step.action));
        EXPECT_EQ(fake_->calls.size(), step.shows);
    }
}

TEST_F(AdsControllerTest, RewardedOutcomes) {
    using Raises = std::vector<std::function<void(FakeAdsMediation&)>>;
    const auto reward = [](FakeAdsMediation& a) { a.InvokeOnRewardedSuccess(); };
    const auto close = [](FakeAdsMediation& a) { a.InvokeOnRewardedClosed(); };
    const auto failDisplay = [](FakeAdsMediation& a) { a.InvokeOnRewardedDisplayFailed(); };
    struct Case {
        const char* name;
        bool loaded;
        double upFor;  // real seconds from the request to the adapter's events
        Raises events;
        const char* action;
        int counter;
    };
    // Success needs both a reward and at least 4 seconds: 4.0 with a reward passes, 3.9 with a
    // reward does not, and neither does 30 without one. In the last case the reward follows the
    // close in the same frame and still counts, so the outcome cannot be settled inside the close
    // event.
    const std::vector<Case> cases = {
        {"nothing loaded", false, 0.0, {}, "fail", 0},
        {"display failed", true, 1.0, {failDisplay}, "fail", 0},
        {"rewarded, closed at 4.0 s", true, 4.0, {reward, close}, "success", 1},
        {"rewarded, closed at 3.9 s", true, 3.9, {reward, close}, "failWatch", 0},
        {"closed without reward", true, 30.0, {close}, "failWatch", 0},
        {"reward just after the close", true, 5.0, {close, reward}, "success", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_->calls.clear();
        fake_->rewardedAvailable = c.loaded;
        PlayerPrefs::SetInt("total_rewarded_ads", 0);
        const int eventsBefore = Events("show_rewarded_ads");

        Outcome outcome;
        ads_->ShowRewardedAds("Skip_Level", Record(outcome, "success"), Record(outcome, "fail"),
                              Record(outcome, "failWatch"));
        // Unlike the interstitial's event, this one is sent even when nothing is loaded.
        EXPECT_EQ(Events("show_rewarded_ads") - eventsBefore, 1) << "sent for every request";
        if (c.loaded) {
            EXPECT_THAT(outcome.ran, IsEmpty());
            EXPECT_THAT(fake_->calls, ElementsAre("show_rewarded:Skip_Level"));
            EXPECT_TRUE(ads_->isRewardedAdsRunning);
            time_.Advance(c.upFor);
            // No frame runs between the events, so a close and a late reward reach the controller
            // before its next update.
            for (const auto& raise : c.events)
                raise(*fake_);
        } else {
            EXPECT_THAT(fake_->calls, IsEmpty()) << "nothing is asked of the adapter";
        }
        Frames(3);

        EXPECT_THAT(outcome.ran, ElementsAre(c.action));
        // After a close the caller's action runs before the sound and the cover are restored.
        EXPECT_EQ(outcome.coverUpInAction, std::string(c.action) != "fail");
        ExpectFlowOver();
        EXPECT_EQ(game_->totalRewardedAds(), c.counter);
        EXPECT_EQ(Events("show_rewarded_ads") - eventsBefore, 1);
    }
}

TEST_F(AdsControllerTest, AClaimableRewardNeedsARunningFlowAndFourSeconds) {
    fake_->rewardedAvailable = true;
    EXPECT_FALSE(ads_->ShouldClaimableReward());
    Outcome outcome;
    ads_->ShowRewardedAds("Add_Coin", Record(outcome, "success"), Record(outcome, "fail"),
                          Record(outcome, "failWatch"));
    time_.Advance(3.9);
    // The clock stands at 3.9 s here and at 4.1 s after the next step, on either side of the 4
    // second limit.
    EXPECT_FALSE(ads_->ShouldClaimableReward());
    time_.Advance(0.2);
    // Time alone decides this answer, as no reward has been raised yet.
    EXPECT_TRUE(ads_->ShouldClaimableReward());
    fake_->InvokeOnRewardedClosed();
    Frames(1);
    // Claimable by time, but closed without a reward, so the caller still gets "failWatch".
    EXPECT_THAT(outcome.ran, ElementsAre("failWatch"));
    EXPECT_FALSE(ads_->ShouldClaimableReward());
}

TEST_F(AdsControllerTest, ARewardedActionThatAsksForAnotherAdvertKeepsItsCoverUp) {
    fake_->rewardedAvailable = true;
    Outcome second;
    ads_->ShowRewardedAds(
        "Claim_Item",
        [&] {
            // Runs inside the first advert's success action, before that flow has restored the
            // sound and the cover.
            ads_->ShowRewardedAds("Level_Bonus", Record(second, "success"), Record(second, "fail"),
                                  Record(second, "failWatch"));
        },
        [] {}, [] {});
    time_.Advance(5.0);
    fake_->InvokeOnRewardedSuccess();
    fake_->InvokeOnRewardedClosed();
    Frames(1);
    EXPECT_THAT(fake_->calls, ElementsAre("show_rewarded:Claim_Item", "show_rewarded:Level_Bonus"));
    // The first flow's clean-up comes after its action, so it has to notice the new advert and
    // leave the cover and the running flag to it.
    EXPECT_TRUE(cover_->activeSelf()) << "the second advert is up";
    EXPECT_TRUE(ads_->isRewardedAdsRunning);

    time_.Advance(5.0);
    fake_->InvokeOnRewardedSuccess();
    fake_->InvokeOnRewardedClosed();
    Frames(1);
    EXPECT_THAT(second.ran, ElementsAre("success"));
    ExpectFlowOver();
    // Each of the nested adverts was watched and rewarded, and each is counted once.
    EXPECT_EQ(game_->totalRewardedAds(), 2);
}

}  // namespace
