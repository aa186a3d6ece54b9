/*
 * Runs the mediation advert manager on simulated time against a local mediation service and checks
 * what comes out: recorded requests, log lines, analytics events and callback answers. A test may
 * first set how a format behaves, then calls Start so that the first loads are done, asks for an
 * advert and lets seconds pass until it is dismissed. Outcomes can be changed between steps, which
 * is how a failing format recovers within one test. Callbacks capture local variables by
 * reference, so those must outlive the time in which an answer can arrive.
 */
#include "kit/AdManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "kit/Advertisements.h"
#include "kit/FireBaseManager.h"
#include "kit/common.h"
#include "tests/kit/KitFixture.h"

namespace {

using Kestrin::AdManager;
using platform::LocalMediationService;
using platform::MediationAdFormat;

constexpr const char* kInter = "b0eb53f16947ccf2";
constexpr const char* kReward = "5ec84d8dbc742547";
constexpr const char* kBanner = "729fae923d5a4fd1";
constexpr const char* kOpen = "70f58904dba41ecc";

class AdManagerTest : public kit_testing::KitFixture {
protected:
    AdManagerTest() { manager_ = Make(); }

    // Ids are set once the component exists but before Init, which Start calls later. Static and
    // separate from the constructor, because the restart test makes a second manager with it.
    static AdManager* Make() {
        auto* m = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
        m->_InterstitialAdUnitID = kInter;
        m->_RewardedAdUnitID = kReward;
        m->_BannerAdUnitID = kBanner;
        m->_MrecAdUnitID = "2aabfe228f219e9c";
        m->_OpenAdUnitIDs = {kOpen};
        return m;
    }

    // Reads the current outcome, changes it and writes it back, so a test that turns off fill
    // leaves the format's other settings as they were.
    void SetOutcome(MediationAdFormat format,
                    const std::function<void(LocalMediationService::Outcome&)>& change) {
        LocalMediationService::Outcome outcome = mediation_.outcome(format);
        change(outcome);
        mediation_.SetOutcome(format, outcome);
    }

    // Init, the service's start-up and the first loads (1 s each).
    void Start() {
        manager_->Init([this] { ++ready_; });
        Seconds(1.5);
    }

    // Not owned: the component belongs to its game object, and the restart test points this at a
    // new one after destroying the first.
    AdManager* manager_ = nullptr;
    int ready_ = 0;
};

TEST_F(AdManagerTest, ConsecutiveInterstitialFailuresWaitLongerUpToAMinuteAndASuccessResets) {
    SetOutcome(MediationAdFormat::Interstitial, [](auto& o) { o.fill = false; });
    Start();
    EXPECT_EQ(1, ready_);
    EXPECT_TRUE(Logged("[3rdLib]==> MAX SDK Initialized <=="));
    // The waits double from 2 s and stop at 64 s. Seven of them add up to 190 s, each load takes 1
    // s to fail, and the half second is slack. That records eight loads and so seven gaps: 3 = 1 +
    // 2, 5 = 1 + 4, up to 65 = 1 + 64 twice.
    Seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 7 * 1 + 0.5);
    std::vector<double> gaps = Gaps(MediationRequests("load", "interstitial"));
    // Each gap is the load's answer (1 s) and the wait.
    ASSERT_GE(gaps.size(), 7u);
    gaps.resize(7);
    EXPECT_EQ((std::vector<double>{3, 5, 9, 17, 33, 65, 65}), gaps);
    EXPECT_TRUE(LoggedError("[3rdLib]==> Interstitial failed to load with error code: NoFill <=="));

    SetOutcome(MediationAdFormat::Interstitial, [](auto& o) { o.fill = true; });
    // Longer than a 64 s wait and a 1 s load together, so a retry is answered with fill on,
    // whatever point the cycle had reached.
    Seconds(66.0);
    EXPECT_EQ(0, manager_->interstitialRetryAttempt);
    EXPECT_TRUE(manager_->InterstitialIsLoaded());
    // The wait after a first failure; with the counter back at 0, the next failure starts from
    // here again.
    EXPECT_EQ(2.0, AdManager::RetryDelaySeconds(1));
}

TEST_F(AdManagerTest, ARewardedAdvertClosedWithoutItsRewardLeavesTheCallbackUncalled) {
    SetOutcome(MediationAdFormat::Rewarded, [](auto& o) { o.reward = false; });
    Start();
    std::vector<RewardVideoState> answers;
    manager_->ShowRewardVideo([&](RewardVideoState s) { answers.push_back(s); }, true);
    EXPECT_TRUE(manager_->isShowingAd);
    Seconds(7.0);
    // Closing without a reward gives no negative answer, so a caller cannot rely on the callback
    // to resume its own flow.
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(manager_->isShowingAd);
    EXPECT_TRUE(Logged("[3rdLib]==> Reward closed! <=="));

    SetOutcome(MediationAdFormat::Rewarded, [](auto& o) { o.reward = true; });
    Seconds(2.0);
    manager_->ShowRewardVideo([&](RewardVideoState s) { answers.push_back(s); }, true);
    Seconds(7.0);
    // One entry for two requests: the first callback is not called late either.
    EXPECT_EQ((std::vector<RewardVideoState>{RewardVideoState::Watched}), answers);
    EXPECT_TRUE(Logged("[3rdLib]==> Reward recived!! <=="));
}

TEST_F(AdManagerTest, SwitchedOffInterstitialsAnswerNothingAndOfflineOnesAnswerNone) {
    Start();
    auto* notice = engine::GameObject::Create("_popUpNoAd");
    notice->SetActive(false);
    manager_->_popUpNoAd = notice;
    std::vector<InterVideoState> answers;
    // Switched off means silence: no answer and no notice, even though the second argument asks
    // for the notice.
    manager_->_isOffInter = true;
    manager_->ShowInterstitial([&](InterVideoState s) { answers.push_back(s); }, true);
    Seconds(7.0);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(notice->activeSelf());

    manager_->_isOffInter = false;
    engine::Application::SetReachabilityOverride(false);
    // Offline, None is answered within the call, so no time has to pass before the check. The
    // second argument decides only about the notice: false leaves it hidden, true opens it.
    manager_->ShowInterstitial([&](InterVideoState s) { answers.push_back(s); }, false);
    EXPECT_FALSE(notice->activeSelf());
    manager_->ShowInterstitial([&](InterVideoState s) { answers.push_back(s); }, true);
    EXPECT_EQ((std::vector<InterVideoState>{InterVideoState::None, InterVideoState::None}),
              answers);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(MediationRequests("show", "interstitial").empty());

    engine::Application::SetReachabilityOverride(true);
    manager_->ShowInterstitial([&](InterVideoState s) { answers.push_back(s); }, false);
    // Online again, the answer comes after the advert was shown: two None answers and this one
    // make three.
    Seconds(7.0);
    EXPECT_EQ(3u, answers.size());
    EXPECT_EQ(1u, MediationRequests("show", "interstitial").size());
}

TEST_F(AdManagerTest, ShowBannerWaitsForABannerSetUpThatTheKitNeverStarts) {
    Start();
    manager_->ShowBanner();
    // A minute without a set-up neither creates a view nor drops the request, which stays pending
    // until InitBanner below.
    Seconds(60.0);
    EXPECT_FALSE(manager_->isBannerCurrentlyAllow());
    EXPECT_TRUE(MediationRequests("show", "banner").empty());
    EXPECT_TRUE(MediationRequests("create", "banner").empty());

    // Whoever starts the set-up lets the waiting request through.
    manager_->InitBanner();
    Seconds(1.0);
    EXPECT_TRUE(manager_->isBannerCurrentlyAllow());
    EXPECT_EQ(1u, MediationRequests("create", "banner").size());
    EXPECT_EQ(1u, MediationRequests("show", "banner").size());
    EXPECT_TRUE(Logged("[3rdLib]==> show banner <=="));
}

TEST_F(AdManagerTest, AnAppOpenUnitThatKeepsFailingIsTriedAfterTwoFourAndEightSeconds) {
    SetOutcome(MediationAdFormat::AppOpen, [](auto& o) { o.fill = false; });
    Start();
    // Counted from the first load, loads start at 0, 3, 8 and 17 s and the fourth one fails at 18
    // s. The wait after it is longer than the time left, so the counter ends at 4.
    Seconds(3 + 5 + 9 + 1.0);
    std::vector<double> gaps = Gaps(MediationRequests("load", "max_app_open"));
    ASSERT_GE(gaps.size(), 3u);
    gaps.resize(3);
    EXPECT_EQ((std::vector<double>{3, 5, 9}), gaps);
    EXPECT_EQ(std::vector<int>{4}, manager_->AdOpenRetryAttemp);
}

TEST_F(AdManagerTest, TheOpeningAdvertEndsWithTrueWhenDismissedAndFalseWhenMissing) {
    Start();
    std::vector<bool> answers;
    manager_->ShowAdOpen(0, true, [&](bool shown) { answers.push_back(shown); });
    Seconds(0.1);
    EXPECT_TRUE(manager_->isShowingAd);
    // A request while one is up answers nothing.
    manager_->ShowAdOpen([&](bool shown) { answers.push_back(shown); });
    Seconds(6.0);
    EXPECT_EQ(std::vector<bool>{true}, answers);
    EXPECT_FALSE(manager_->isShowingAd);

    // Unit 0 is the only one configured, so index 5 has nothing to show and is answered false
    // within the call.
    manager_->ShowAdOpen(5, true, [&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ((std::vector<bool>{true, false}), answers);
    // With resume adverts off, the overload without an index stays silent and the count remains 2.
    manager_->_isOffAdsResume = true;
    manager_->ShowAdOpen([&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(2u, answers.size());
}

TEST_F(AdManagerTest, EveryImpressionIsReportedWithItsSevenEntries) {
    Start();
    manager_->ShowInterstitial(nullptr, false);
    Seconds(0.5);
    auto events = Events("ad_impression");
    ASSERT_EQ(1u, events.size());
    std::vector<std::string> names;
    for (const auto& p : events[0].parameters)
        names.push_back(p.name());
    // The order counts as well as the names: the checks below pick entries by index.
    EXPECT_EQ((std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                        "value", "deviceID", "currency"}),
              names);
    EXPECT_EQ("AppLovin", events[0].parameters[0].stringValue());
    EXPECT_EQ(kInter, events[0].parameters[2].stringValue());
    EXPECT_EQ("INTER", events[0].parameters[3].stringValue());
    EXPECT_DOUBLE_EQ(0.001, events[0].parameters[4].doubleValue());
}

TEST_F(AdManagerTest, RemovedAdvertsStayRemovedAfterARestart) {
    auto* direct = engine::GameObject::Create("Advertisements")->AddComponent<Advertisements>();
    Start();
    // Called on one component, this saves the choice and also switches off the banners of the
    // other.
    direct->RemoveAds();
    EXPECT_EQ(1, engine::PlayerPrefs::GetInt(Ultility::common::REMOVE_ADS_KEY, 0));
    EXPECT_TRUE(manager_->_isOffBanner);

    // The next start: new components over the same saved values.
    engine::GameObject::Destroy(&manager_->gameObject());
    engine::GameObject::Destroy(&direct->gameObject());
    Frames(1);
    direct = engine::GameObject::Create("Advertisements")->AddComponent<Advertisements>();
    // Creating the component does not apply the saved choice; it has reached this one only after
    // the manager's start-up below.
    EXPECT_FALSE(direct->is_offBanner);
    // Requests of the first run are still on record, so the second is judged by counts that stay
    // the same, not by empty lists.
    const size_t interLoads = MediationRequests("load", "interstitial").size();
    const size_t mrecViews = MediationRequests("create", "mrec").size();
    manager_ = Make();
    Start();
    EXPECT_TRUE(manager_->_isOffBanner);
    EXPECT_TRUE(manager_->_isOffInter);
    EXPECT_TRUE(manager_->_isOffMrec);
    EXPECT_TRUE(direct->is_offBanner);
    direct->ShowBanner();
    direct->ShowCollapBanner();
    manager_->ShowBanner();
    Seconds(3.0);
    EXPECT_TRUE(NetworkRequests("create", "banner").empty());
    EXPECT_EQ(interLoads, MediationRequests("load", "interstitial").size());
    EXPECT_EQ(mrecViews, MediationRequests("create", "mrec").size());
}

TEST_F(AdManagerTest, AClickRunsItsOneShotCallbackOnce) {
    Start();
    int interClicks = 0;
    int mrecClicks = 0;
    manager_->AssignClickCallBackInter([&] { ++interClicks; }).AssignClickCallBackMrec([&] {
        ++mrecClicks;
    });
    EXPECT_FALSE(mediation_.ClickShownAdvert());  // nothing on screen
    manager_->ShowInterstitial(nullptr, false);
    Seconds(0.1);
    ASSERT_TRUE(mediation_.ClickShownAdvert());
    // Both clicks land on the same advert. The first uses up the callback, while the log line is
    // written for each: 1 call, 2 lines.
    ASSERT_TRUE(mediation_.ClickShownAdvert());
    Seconds(0.1);
    EXPECT_EQ(1, interClicks);
    EXPECT_EQ(2, CountLogged("[3rdLib]==> Inter ad clicked <=="));

    // The MREC view was made at start-up, but is not shown yet.
    EXPECT_FALSE(mediation_.ClickView(MediationAdFormat::Mrec, "2aabfe228f219e9c"));
    manager_->ShowMrec();
    Seconds(1.0);
    ASSERT_TRUE(mediation_.ClickView(MediationAdFormat::Mrec, "2aabfe228f219e9c"));
    Seconds(0.1);
    EXPECT_EQ(1, mrecClicks);
    EXPECT_TRUE(Logged("[3rdLib]==> Mrec ad clicked <=="));
    // Two interstitial clicks and one on the MREC; the two attempts that returned false leave no
    // record.
    EXPECT_EQ(3u, MediationRequests("click", "interstitial").size() +
                      MediationRequests("click", "mrec").size());
}

// A listener that throws is logged and the advert flow carries on: the next request is answered.
TEST_F(AdManagerTest, ACallbackThatThrowsIsLoggedAndTheNextRequestStillRuns) {
    Start();
    // A generic lambda, so the same thrower fits both the interstitial and the reward state types.
    auto boom = [](auto) { throw std::runtime_error("boom"); };
    manager_->ShowInterstitial(boom, false);  // shown: answered when dismissed
    Seconds(7.0);
    EXPECT_TRUE(LoggedError("[3rdLib]==> Faild invoke callback inter, error: boom <=="));
    EXPECT_FALSE(manager_->isShowingAd);

    manager_->ShowRewardVideo(boom, false);
    Seconds(7.0);
    EXPECT_TRUE(LoggedError("[3rdLib]==> Faild invoke callback reward, error: boom <=="));

    manager_->AssignClickCallBackInter([] { throw std::runtime_error("click"); });
    Seconds(2.0);
    manager_->ShowInterstitial(nullptr, false);
    Seconds(0.1);
    ASSERT_TRUE(mediation_.ClickShownAdvert());
    Seconds(0.1);
    EXPECT_TRUE(LoggedError("[3rdLib]==> Faild invoke callback click, error: click <=="));
    Seconds(7.0);

    // Offline, the callback runs inside ShowAdOpen itself, so an exception that got out would end
    // the test here.
    engine::Application::SetReachabilityOverride(false);
    manager_->ShowAdOpen(0, true, [](bool) { throw std::runtime_error("open"); });
    EXPECT_TRUE(LoggedError("[3rdLib]==>Callback ad open error: open<=="));
    std::vector<InterVideoState> answers;
    manager_->ShowInterstitial([&](InterVideoState s) { answers.push_back(s); }, false);
    EXPECT_EQ((std::vector<InterVideoState>{InterVideoState::None}), answers);
}

TEST_F(AdManagerTest, TheBannerPositionIsNamedAsTheOnScreenLogReadsIt) {
    // No start is needed, the position is there from construction. The names are C strings, so
    // their characters are compared and not the pointers.
    EXPECT_STREQ("BottomCenter", AdManager::BannerPositionName(manager_->BannerPosition()));
    EXPECT_STREQ("TopLeft", AdManager::BannerPositionName(platform::MediationViewAnchor::TopLeft));
}

}  // namespace
