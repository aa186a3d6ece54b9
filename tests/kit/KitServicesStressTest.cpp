// The service kit over the local stand-ins as a windowed run has them: the mediation service,
// the ad network, the analytics and remote-configuration services, messaging and permissions
// all running freely on threads of their own while this thread plays the engine's frames.
// Request after request, each ends with exactly the one answer its contract gives, on the main
// thread. Meant to be run under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "kit/AdManager.h"
#include "kit/Advertisements.h"
#include "kit/AppMainThread.h"
#include "kit/FireBaseManager.h"
#include "kit/common.h"
#include "platform/InstalledService.h"
#include "platform/LocalAnalyticsStack.h"
#include "platform/LocalServices.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/mediation/LocalMediationService.h"
#include "platform/messaging/LocalMessagingService.h"
#include "platform/permissions/LocalPermissionService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::InstalledService;
using platform::LocalMediationService;
using platform::LocalServiceThread;
using platform::MediationAdFormat;

// The seven steps are taken in turn: 90 is 12 full rounds and 6 more, so the first six steps run
// 13 times and the last one 12 times.
constexpr int kRequests = 90;
constexpr int kEvents = 60;
// A banner is requested on every third request, i = 0, 3, up to 87, which makes exactly these 30.
constexpr int kBannerRequests = 30;
// This limits a single wait in real time, not the whole test.
constexpr auto kDeadline = std::chrono::seconds(20);
constexpr auto kFree = LocalServiceThread::Mode::Free;

// The services answer from their own threads here, so tests wait for a condition instead of
// counting frames. They are held in optionals so that the destructor can stop them at a chosen
// point, ahead of the automatic destruction of members.
class KitServicesStressTest : public testing_support::EngineFixture {
protected:
    // The thread that builds the fixture also runs the test body, so its id is the one that
    // answers are compared with.
    KitServicesStressTest() : main_(std::this_thread::get_id()), services_(time_) {
        engine_.AddSystem(&services_);
        stack_.emplace(dir_.path().string(), time_, kFree, services_);
        mediation_.emplace(time_, kFree);
        network_.emplace(time_, kFree);
        messaging_.emplace(time_, kFree);
        permissions_.emplace(time_, kFree);
        InstalledService<platform::IMediationService>::Install(&*mediation_);
        InstalledService<platform::IAdNetworkService>::Install(&*network_);
        InstalledService<platform::IMessagingService>::Install(&*messaging_);
        InstalledService<platform::IPermissionService>::Install(&*permissions_);
        engine::Application::SetReachabilityOverride(true);
        Ultility::common::ResetForTests();
        Kestrin::AppMainThread::ClearJobs();
        // Quick outcomes for all four formats replace the defaults before the kit's components
        // exist, so their first loads already use them.
        for (auto format : {MediationAdFormat::Interstitial, MediationAdFormat::Rewarded,
                            MediationAdFormat::AppOpen, MediationAdFormat::Mrec}) {
            mediation_->SetOutcome(format, Quick());
        }
        platform::LocalAdNetworkService::BannerOutcome banner;
        // A load time of zero lets banner answers come back while adverts are being requested,
        // which is the overlap this test is after.
        banner.loadSeconds = 0;
        network_->SetBannerOutcome(banner);

        engine::GameObject::Create("AppMainThread")->AddComponent<Kestrin::AppMainThread>();
        analytics_ =
            engine::GameObject::Create("FireBaseManager")->AddComponent<Kestrin::FireBaseManager>();
        ads_ = engine::GameObject::Create("AdManager")->AddComponent<Kestrin::AdManager>();
        ads_->_InterstitialAdUnitID = "b0eb53f16947ccf2";
        ads_->_RewardedAdUnitID = "5ec84d8dbc742547";
        ads_->_MrecAdUnitID = "2aabfe228f219e9c";
        ads_->_OpenAdUnitIDs = {"70f58904dba41ecc"};
        direct_ = engine::GameObject::Create("Advertisements")->AddComponent<Advertisements>();
        direct_->testBannerUnit = direct_->adUnitBannerCollapsive = "local-test-banner";
    }
    ~KitServicesStressTest() override {
        // The kit's components go first (they let go of the services), then the services stop
        // before anything they could call back into.
        engine_.scenes().DestroyAll();
        // Jobs posted by service threads may still be waiting for components that were just
        // destroyed, so they are dropped and not run.
        Kestrin::AppMainThread::ClearJobs();
        // The published pointers are cleared before the services are destroyed, so a lookup cannot
        // return one that no longer exists.
        InstalledService<platform::IPermissionService>::Install(nullptr);
        InstalledService<platform::IMessagingService>::Install(nullptr);
        InstalledService<platform::IAdNetworkService>::Install(nullptr);
        InstalledService<platform::IMediationService>::Install(nullptr);
        // The services are destroyed in reverse order of creation. The stack goes before services_
        // is removed from the engine because it was built on it.
        permissions_.reset();
        messaging_.reset();
        network_.reset();
        mediation_.reset();
        stack_.reset();
        engine_.RemoveSystem(&services_);
        engine::Application::SetReachabilityOverride(std::nullopt);
        Ultility::common::ResetForTests();
    }

    // Builds an outcome that loads at once and is watched for 2 milliseconds. The change is
    // applied last, so it can override these values as well as set flags; an empty function leaves
    // them alone.
    static LocalMediationService::Outcome Quick(
        const std::function<void(LocalMediationService::Outcome&)>& change = {}) {
        LocalMediationService::Outcome outcome;
        outcome.loadSeconds = 0;
        outcome.watchSeconds = 0.002;
        if (change) change(outcome);
        return outcome;
    }

    // Plays frames until the condition holds and returns false when the deadline passes. The
    // condition is checked before the first frame, so one that already holds costs no frame.
    // Answers queued for the main thread need these frames to be delivered, so a plain sleep would
    // not do.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
        }
        return true;
    }
    bool OnMainThread() const { return std::this_thread::get_id() == main_; }

    // Set once at construction and never changed, so it can be compared from whichever thread a
    // callback arrives on.
    const std::thread::id main_;
    testing_support::TempDir dir_;
    platform::LocalServices services_;
    // These stay empty until the constructor body fills them, after services_ has joined the
    // engine.
    std::optional<platform::LocalAnalyticsStack> stack_;
    std::optional<LocalMediationService> mediation_;
    std::optional<platform::LocalAdNetworkService> network_;
    std::optional<platform::LocalMessagingService> messaging_;
    std::optional<platform::LocalPermissionService> permissions_;
    Kestrin::FireBaseManager* analytics_ = nullptr;
    Kestrin::AdManager* ads_ = nullptr;
    Advertisements* direct_ = nullptr;
};

TEST_F(KitServicesStressTest, EveryRequestEndsWithItsOneAnswerOnTheMainThread) {
    using Outcome = LocalMediationService::Outcome;
    enum class Kind { Inter, Reward, Open };
    struct Step {
        const char* name;
        Kind kind;
        Outcome outcome;
        // The answer a request for a ready advert gets; "" for none at all.
        const char* expected;
    };
    // The table has a success and a display failure for each kind, and a rewarded advert closed
    // early. An interstitial answers None in both cases, so its two rows check that an answer
    // comes, while the other kinds also tell success from failure.
    const std::vector<Step> steps = {
        {"interstitial", Kind::Inter, Quick(), "inter:None"},
        {"rewarded", Kind::Reward, Quick(), "reward:Watched"},
        {"opening advert", Kind::Open, Quick(), "open:true"},
        {"interstitial fails to display", Kind::Inter,
         Quick([](Outcome& o) { o.displayFails = true; }), "inter:None"},
        {"rewarded fails to display", Kind::Reward,
         Quick([](Outcome& o) { o.displayFails = true; }), "reward:None"},
        {"opening advert fails to display", Kind::Open,
         Quick([](Outcome& o) { o.displayFails = true; }), "open:false"},
        // Closed without the reward: the request ends without a call.
        {"rewarded without reward", Kind::Reward, Quick([](Outcome& o) { o.reward = false; }), ""},
    };

    // Both Init callbacks raise the same counter. The wait below looks at the managers' own state,
    // and the count of 2 then shows that each callback has run by that time.
    int ready = 0;
    analytics_->Init([&] { ++ready; });
    ads_->Init([&] { ++ready; });
    ASSERT_TRUE(FramesUntil([&] { return ads_->_isSDKMaxInitDone && analytics_->isFetchDOne(); }));
    EXPECT_EQ(2, ready);

    // Events and banner requests go out from the main thread while the adverts run.
    for (int e = 0; e < kEvents; ++e)
        analytics_->LogEventLevel(e, LEVEL_STATE_EVENT::start_level);

    // Each request has its own list, so a late or repeated answer is charged to the request that
    // caused it and not to the one in progress.
    std::vector<std::vector<std::string>> heard(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        const Step& step = steps[i % steps.size()];
        SCOPED_TRACE(testing::Message() << "request " << i << ": " << step.name);
        const MediationAdFormat format = step.kind == Kind::Inter ? MediationAdFormat::Interstitial
                                         : step.kind == Kind::Reward ? MediationAdFormat::Rewarded
                                                                     : MediationAdFormat::AppOpen;
        mediation_->SetOutcome(format, step.outcome);
        // Index 0 is the single opening advert unit configured in the constructor.
        auto isReady = [&] {
            return step.kind == Kind::Inter    ? ads_->InterstitialIsLoaded()
                   : step.kind == Kind::Reward ? ads_->VideoRewardIsLoaded()
                                               : ads_->AdsOpenIsLoaded(0);
        };
        // Failures to display are retried after a back-off of game time; a second is plenty.
        ASSERT_TRUE(FramesUntil([&] { return isReady() && !ads_->isShowingAd; }));
        // The index is captured by value because the callback can run after the loop has moved on,
        // while heard is shared by all requests. A call on the wrong thread is reported but still
        // recorded, so the wait below can finish.
        auto note = [this, &heard, i](const std::string& what) {
            EXPECT_TRUE(OnMainThread()) << what;
            heard[i].push_back(what);
        };
        switch (step.kind) {
            case Kind::Inter:
                ads_->ShowInterstitial(
                    [note](InterVideoState s) {
                        // States other than None get a text that matches no row in the table, so
                        // they fail the comparison.
                        note(s == InterVideoState::None ? "inter:None" : "inter:other");
                    },
                    false);
                break;
            case Kind::Reward:
                ads_->ShowRewardVideo(
                    [note](RewardVideoState s) {
                        note(s == RewardVideoState::Watched ? "reward:Watched" : "reward:None");
                    },
                    false);
                break;
            case Kind::Open:
                ads_->ShowAdOpen(0, true,
                                 [note](bool shown) { note(shown ? "open:true" : "open:false"); });
                break;
        }
        // The banner request is not waited for here, so it overlaps the advert just requested.
        if (i % 3 == 0 && i / 3 < kBannerRequests) direct_->RequestBannerCollapsiveAd();
        // The first character of an empty string is the terminating zero, so this is false for the
        // row that expects no answer.
        if (*step.expected) {
            ASSERT_TRUE(FramesUntil([&] { return !heard[i].empty(); }));
            // Only the first answer is compared here. The number of answers is checked after the
            // loop, when late ones have had time to arrive.
            EXPECT_EQ(step.expected, heard[i].front());
        } else {
            // With no callback to wait for, the advert leaving the screen marks the end of the
            // request.
            ASSERT_TRUE(FramesUntil([&] { return !ads_->isShowingAd; }));
        }
    }
    // Events and the last banner arrive from other threads in their own time. The size counts
    // events of all names, so this is only a lower bound; the exact number of level events is
    // checked below.
    ASSERT_TRUE(FramesUntil([&] {
        return static_cast<int>(stack_->analytics().ReceivedEvents().size()) >= kEvents &&
               direct_->_bannerShowing;
    }));
    Frames(30);  // time for a second answer to show up, were there one

    for (int i = 0; i < kRequests; ++i) {
        const Step& step = steps[i % steps.size()];
        // A request with an expected text must have been answered exactly once, and one with an
        // empty text not at all. A duplicate callback would show up here as a size of 2.
        EXPECT_EQ(*step.expected ? 1u : 0u, heard[i].size()) << "request " << i;
    }
    // The service may hold events with other names too, so only start_level is counted. A total of
    // 60 means none was lost or doubled on its way between threads.
    int levelEvents = 0;
    for (const auto& e : stack_->analytics().ReceivedEvents())
        levelEvents += e.name == "start_level";
    EXPECT_EQ(kEvents, levelEvents);
    // One banner view is left: every replaced one was destroyed.
    EXPECT_EQ(1u, network_->BannerViews().size());
}

}  // namespace
