// The advert chain as a windowed run has it: the mediation controller over the mediation adapter
// over the local mediation service, and the app-open manager over the local ad network, both
// services running freely on threads of their own while this thread plays the engine's frames.
// Request after request, each completes exactly once, on the main thread. Meant to be run under
// ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsMediationController.h"
#include "ads/AppOpenAdManager.h"
#include "ads/MaxAdsMediation.h"
#include "analytics/FirebaseManager.h"
#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "platform/InstalledService.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/mediation/LocalMediationService.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::IAdNetworkService;
using platform::InstalledService;
using platform::LocalAdNetworkService;
using platform::LocalMediationService;
using platform::LocalServiceThread;
using platform::MediationAdFormat;

constexpr int kRequests = 120;
constexpr int kAppOpenRequests = 60;
constexpr auto kDeadline = std::chrono::seconds(20);

class AdsChainStressTest : public testing_support::EngineFixture {
protected:
    AdsChainStressTest() : main_(std::this_thread::get_id()) {
        mediation_.emplace(time_, LocalServiceThread::Mode::Free);
        network_.emplace(time_, LocalServiceThread::Mode::Free);
        engine::Application::SetReachabilityOverride(true);
        AdsMediationController::ResetStaticsForTests();
        AppOpenAdManager::ResetInstanceForTests();
        FirebaseManager::ResetInstanceForTests();
        previousNetwork_ = InstalledService<IAdNetworkService>::Install(&*network_);
        AdsMediationController::SetAdapterFactory(
            [this] { return std::make_unique<MaxAdsMediation>(&*mediation_); });
        controller_ = &AdsMediationController::Instance();
        Frames(1);  // the controller's first frame: it knows the main thread from now on
    }
    ~AdsChainStressTest() override {
        // Both services fall silent before anything they call back into goes: the mediation
        // service outlives the adapter, which lets go of it when it is destroyed.
        mediation_->SetListener(nullptr);
        InstalledService<IAdNetworkService>::Install(previousNetwork_);
        network_.reset();
        engine::GameObject::Destroy(&controller_->gameObject());
        Frames(1);
        mediation_.reset();
        AppOpenAdManager::ResetInstanceForTests();
        AdsMediationController::SetAdapterFactory(nullptr);
        AdsMediationController::ResetStaticsForTests();
        FirebaseManager::ResetInstanceForTests();
        GameData::isUseAOA = false;
        engine::Application::SetReachabilityOverride(std::nullopt);
    }

    // Plays frames until `done()`; false when the deadline passed first.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
        }
        return true;
    }

    bool OnMainThread() const { return std::this_thread::get_id() == main_; }

    // Answers at once and closes soon, so that many requests fit in a short run.
    static LocalMediationService::Outcome Quick(
        const std::function<void(LocalMediationService::Outcome&)>& change = {}) {
        LocalMediationService::Outcome outcome;
        outcome.loadSeconds = 0;
        outcome.watchSeconds = 0.002;
        if (change) change(outcome);
        return outcome;
    }
    static LocalAdNetworkService::AppOpenOutcome QuickAppOpen(
        const std::function<void(LocalAdNetworkService::AppOpenOutcome&)>& change = {}) {
        LocalAdNetworkService::AppOpenOutcome outcome;
        outcome.loadSeconds = 0;
        outcome.watchSeconds = 0.002;
        if (change) change(outcome);
        return outcome;
    }

    // Made and stopped in the order the teardown needs.
    std::optional<LocalMediationService> mediation_;
    std::optional<LocalAdNetworkService> network_;
    IAdNetworkService* previousNetwork_ = nullptr;
    AdsMediationController* controller_ = nullptr;
    const std::thread::id main_;
};

TEST_F(AdsChainStressTest, EveryShowRequestCompletesOnceOnTheMainThread) {
    using Outcome = LocalMediationService::Outcome;
    struct Step {
        const char* name;
        bool rewarded;
        Outcome outcome;
        // Frames are played until the advert has loaded before it is asked for.
        bool waitForAdvert;
        // What the request hears when an advert was ready; "" when either result may come.
        const char* expected;
    };
    const Outcome noFill = Quick([](Outcome& o) {
        o.fill = false;
        o.watchSeconds = 0;
    });
    const std::vector<Step> steps = {
        {"interstitial", false, Quick(), true, "closed:1"},
        {"rewarded", true, Quick(), true, "closed:1"},
        {"interstitial fails to display", false, Quick([](Outcome& o) { o.displayFails = true; }),
         true, "closed:0"},
        {"rewarded without reward", true, Quick([](Outcome& o) { o.reward = false; }), true,
         "closed:0"},
        {"rewarded fails to display", true, Quick([](Outcome& o) { o.displayFails = true; }), true,
         "failed"},
        // The advert loaded before still shows; the reload after it finds no fill.
        {"interstitial, no fill from now on", false, noFill, false, "closed:1"},
        {"interstitial while the reload is retried", false, Quick(), false, "closed:1"},
        // The reward may miss the frame the close waits (it is lost for that show then).
        {"rewarded, reward after the close", true,
         Quick([](Outcome& o) { o.rewardAfterClose = true; }), true, ""},
        {"rewarded, no fill from now on", true, noFill, false, "closed:1"},
        {"rewarded while the reload is retried", true, Quick(), false, "closed:1"},
    };

    mediation_->SetOutcome(MediationAdFormat::Interstitial, Quick());
    mediation_->SetOutcome(MediationAdFormat::Rewarded, Quick());
    controller_->InitInterstitial();
    controller_->InitRewardedAds();

    std::vector<std::vector<std::string>> heard(kRequests);
    std::map<std::string, int> results;
    int unready = 0;
    for (int i = 0; i < kRequests; ++i) {
        const Step& step = steps[i % steps.size()];
        SCOPED_TRACE(testing::Message() << "request " << i << ": " << step.name);
        mediation_->SetOutcome(
            step.rewarded ? MediationAdFormat::Rewarded : MediationAdFormat::Interstitial,
            step.outcome);
        auto ready = [&] {
            return step.rewarded ? controller_->IsRewardedAvailable()
                                 : controller_->IsInterstitialAvailable();
        };
        if (step.waitForAdvert) {
            ASSERT_TRUE(FramesUntil(ready));
        }
        // Nothing takes a ready advert away but a show, so this predicts the display.
        const bool wasReady = ready();
        auto note = [this, &heard, i](const std::string& what) {
            EXPECT_TRUE(OnMainThread()) << what;
            EXPECT_FALSE(AdsMediationController::IsFullscreenAdsShowing()) << what;
            heard[i].push_back(what);
        };
        if (step.rewarded) {
            controller_->ShowRewardedAds(
                "Stress", [note] { note("failed"); },
                [note](bool rewarded) { note(rewarded ? "closed:1" : "closed:0"); });
        } else {
            controller_->ShowInterstitial(
                "Stress", [note](bool shown) { note(shown ? "closed:1" : "closed:0"); });
        }
        ASSERT_TRUE(FramesUntil([&] { return !heard[i].empty(); }));
        if (wasReady && *step.expected) {
            EXPECT_EQ(heard[i].front(), step.expected);
        }
        unready += !wasReady;
        ++results[heard[i].front()];
    }
    Frames(30);  // time for a second completion to show up, were there one

    for (int i = 0; i < kRequests; ++i)
        EXPECT_EQ(heard[i].size(), 1u) << "request " << i;
    int shows = 0;
    for (const auto& record : mediation_->Records())
        shows += !record.isCallback && record.what == "show";
    EXPECT_EQ(shows, kRequests);
    // Both ends of the contract came up, and the unready path too.
    EXPECT_GT(results["closed:1"], 0);
    EXPECT_GT(results["closed:0"], 0);
    EXPECT_GT(results["failed"], 0);
    EXPECT_GT(unready, 0);
}

TEST_F(AdsChainStressTest, EveryAppOpenShowFinishesOnceOnTheMainThread) {
    using Outcome = LocalAdNetworkService::AppOpenOutcome;
    struct Step {
        const char* name;
        Outcome outcome;
        // A load is asked for, and waited for, before the show.
        bool load;
    };
    const std::vector<Step> steps = {
        {"shown", QuickAppOpen(), true},
        {"fails to present", QuickAppOpen([](Outcome& o) { o.displayFails = true; }), true},
        {"no fill on any unit", QuickAppOpen([](Outcome& o) { o.fill = false; }), true},
        {"network error", QuickAppOpen([](Outcome& o) { o.networkError = true; }), true},
        {"closes at once", QuickAppOpen([](Outcome& o) { o.watchSeconds = 0; }), true},
        // Whatever the reload after the last show brought.
        {"no new load", QuickAppOpen(), false},
    };
    GameData::isUseAOA = true;
    AppOpenAdManager& manager = AppOpenAdManager::Instance();

    std::vector<int> finished(kAppOpenRequests, 0);
    int offMainThread = 0;
    for (int i = 0; i < kAppOpenRequests; ++i) {
        const Step& step = steps[i % steps.size()];
        SCOPED_TRACE(testing::Message() << "request " << i << ": " << step.name);
        network_->SetAppOpenOutcome(step.outcome);
        if (step.load) {
            manager.LoadAd();
            ASSERT_TRUE(
                FramesUntil([&] { return manager.IsAdAvailable() || manager.LastLoadFailed(); }));
        }
        manager.ShowAdIfAvailable([this, &finished, &offMainThread, i] {
            offMainThread += !OnMainThread();
            ++finished[i];
        });
        ASSERT_TRUE(FramesUntil([&] { return finished[i] > 0; }));
    }
    Frames(30);

    for (int i = 0; i < kAppOpenRequests; ++i)
        EXPECT_EQ(finished[i], 1) << "request " << i;
    EXPECT_EQ(offMainThread, 0);
    std::map<std::string, int> records;
    for (const auto& record : network_->Records())
        ++records[record.op.empty() ? record.callback : record.op];
    EXPECT_EQ(records["dismissed"] + records["failed_to_present"], records["show"]);
    EXPECT_GT(records["dismissed"], 0);
    EXPECT_GT(records["failed_to_present"], 0);
    EXPECT_GT(records["load_failed"], 0);
    EXPECT_LT(records["show"], kAppOpenRequests);  // some requests found nothing to show
}

}  // namespace
