/*
 * Tests the app-open advert manager against a local ad network whose outcomes, such as fill,
 * errors, display failure and revenue, the tests set. A test loads an advert, moves simulated
 * time, asks for a show with a finish action, and then compares the network's request records with
 * how often and where that action ran. The rule behind most tests is that a show request runs its
 * finish action exactly once, whether or not an advert appears. The manager, its settings and the
 * installed network are process-wide, so the fixture replaces them and puts them back. A last test
 * lets the network's thread run freely to exercise the real handover between threads.
 */
#include "ads/AppOpenAdManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "ads/AdsMediationController.h"
#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "platform/InstalledService.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "startup/ZarvoGameAppSettingsLoader.h"
#include "startup/ZarvoMainThreadDispatcher.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using platform::AdError;
using platform::IAdNetworkService;
using platform::InstalledService;
using platform::LocalAdNetworkService;
using testing::ElementsAre;
using testing::IsEmpty;
using ZarvoFoundation::ZarvoGameAppSettingsLoader;

constexpr double kHour = 3600.0;
constexpr double kMinute = 60.0;

// Adds a stepped ad network and a private settings asset to the analytics fixture. In stepped mode
// the network answers as the test moves time on, so results don't depend on real thread timing.
class AppOpenAdManagerTest : public testing_support::AnalyticsFixture {
protected:
    AppOpenAdManagerTest() : network_(time_, Mode::Stepped) {
        network_.AttachTo(services_);
        // Install returns the service that was there before, which the destructor needs in order
        // to restore it.
        previousNetwork_ = InstalledService<IAdNetworkService>::Install(&network_);
        // Copied into a string because setenv, called later by UseUnits, may invalidate the
        // pointer that getenv returned.
        if (const char* set = getenv("PLUMORA_ASSET_DIR")) previousAssetDir_ = set;
        AppOpenAdManager::ResetInstanceForTests();
        AdsMediationController::ResetStaticsForTests();
        UseUnits("single", {"fallback-0", "fallback-1", "fallback-2"});
        // Asking for the dispatcher here makes it exist, created on the main thread, before a
        // network callback needs it to get there.
        ZarvoFoundation::ZarvoMainThreadDispatcher::Instance();
        main_ = std::this_thread::get_id();
    }
    ~AppOpenAdManagerTest() override {
        // The manager and the ads controller go first, while the network they were using is still
        // installed and attached.
        AppOpenAdManager::ResetInstanceForTests();
        AdsMediationController::ResetStaticsForTests();
        GameData::isUseAOA = false;
        engine::Application::SetReachabilityOverride(std::nullopt);
        InstalledService<IAdNetworkService>::Install(previousNetwork_);
        network_.DetachFrom(services_);
        if (previousAssetDir_) {
            setenv("PLUMORA_ASSET_DIR", previousAssetDir_->c_str(), 1);
        } else {
            unsetenv("PLUMORA_ASSET_DIR");
        }
        // Comes after the asset folder is restored, so the settings are read again from there and
        // not kept from this fixture's copy.
        ZarvoGameAppSettingsLoader::Unload();
    }

    // The shipped settings asset with these app-open units instead of its own.
    void UseUnits(const std::string& single, const std::vector<std::string>& waterFall) {
        std::ifstream in(std::string(PLUMORA_SOURCE_DIR) +
                         "/assets/settings/ZarvoGameAppSettings.json");
        // With exceptions switched off, a parse error gives a discarded value instead of throwing.
        // The ordered variant keeps the keys in the order of the shipped file.
        auto asset = nlohmann::ordered_json::parse(in, nullptr, false);
        asset["AndroidAdmobAppOpenId"] = single;
        asset["AndroidAdmobAppOpenWaterFall"] = waterFall;
        std::filesystem::create_directories(dir_.path() / "assets/settings");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the settings can be read from it.
        std::ofstream(dir_.File("assets/settings/ZarvoGameAppSettings.json")) << asset.dump();
        setenv("PLUMORA_ASSET_DIR", (dir_.path() / "assets").c_str(), 1);
        // The loader keeps what it has read, so it must be made to forget it or the new units
        // would not be seen.
        ZarvoGameAppSettingsLoader::Unload();
    }

    // Changes a copy of the current outcome and sets it back, so fields the caller doesn't touch
    // keep what an earlier call gave them.
    void Outcome(const std::function<void(LocalAdNetworkService::AppOpenOutcome&)>& change) {
        auto outcome = network_.appOpenOutcome();
        change(outcome);
        network_.SetAppOpenOutcome(outcome);
    }

    // Lists the units of the recorded requests of one kind, in request order. The records grow
    // through the whole test, so tests with several rounds compare sizes with a count taken
    // earlier.
    std::vector<std::string> Requests(const std::string& op) const {
        std::vector<std::string> units;
        for (const auto& r : network_.Records()) {
            if (r.op == op) units.push_back(r.unit);
        }
        return units;
    }

    // A finish action that counts its runs and checks it runs on the main thread.
    std::function<void()> Finish() {
        return [this] {
            ++finished_;
            onMain_ = onMain_ && std::this_thread::get_id() == main_;
        };
    }

    // Loads an advert and lets the load answer.
    void LoadOne() {
        // The load is answered as time passes; the 1.5 s that follow are part of the advert's age
        // in the expiry tests.
        AppOpenAdManager::Instance().LoadAd();
        Seconds(1.5);
        ASSERT_TRUE(AppOpenAdManager::Instance().IsAdAvailable());
    }

    LocalAdNetworkService network_;
    IAdNetworkService* previousNetwork_ = nullptr;
    std::optional<std::string> previousAssetDir_;
    std::thread::id main_;
    int finished_ = 0;
    bool onMain_ = true;
};

// With no advert ever loaded, a show request finishes inside the call, whether app-open adverts
// are switched on or off. It also leaves the network alone, unlike a request that finds an expired
// advert.
TEST_F(AppOpenAdManagerTest, AtLaunchAShowRequestStartsNoLoadAndFinishesAtOnce) {
    for (bool useAoa : {false, true}) {
        GameData::isUseAOA = useAoa;
        AppOpenAdManager::Instance().ShowAdIfAvailable(Finish());
        EXPECT_EQ(finished_, useAoa ? 2 : 1);
    }
    // Leaves time for a late load or a second finish to appear; the count has to stay at 2 and the
    // records empty.
    Seconds(3.0);
    EXPECT_EQ(finished_, 2);
    EXPECT_THAT(network_.Records(), IsEmpty());
    EXPECT_FALSE(AppOpenAdManager::Instance().IsAdAvailable());
    EXPECT_FALSE(AppOpenAdManager::Instance().LastLoadFailed());
}

TEST_F(AppOpenAdManagerTest, NoFillWalksTheFallbackUnitsOnceThenOneUnitPerRequest) {
    Outcome([](auto& o) { o.fill = false; });
    auto& aoa = AppOpenAdManager::Instance();
    aoa.LoadAd(platform::ScreenOrientation::Landscape);
    Seconds(5.0);
    // One request tries all the units: each no-fill answer raises the index and the no-fill count,
    // and the walk stops when the count reaches the number of units.
    EXPECT_THAT(Requests("load"), ElementsAre("fallback-0", "fallback-1", "fallback-2"));
    EXPECT_EQ(aoa.currentIdIndex(), 3);
    EXPECT_EQ(aoa.continuousNoFill(), 3);
    EXPECT_TRUE(aoa.LastLoadFailed());
    // The index stands at 3 with three units, so it wraps around when the unit is looked up: 3
    // modulo 3 gives fallback-0.
    EXPECT_EQ(aoa.AdUnitId(), "fallback-0");
    EXPECT_EQ(network_.Records().front().orientation, "landscape");

    // Only a success resets the count, so each later request tries one unit, in turn.
    aoa.LoadAd();
    Seconds(2.0);
    aoa.LoadAd();
    Seconds(2.0);
    EXPECT_THAT(Requests("load"),
                ElementsAre("fallback-0", "fallback-1", "fallback-2", "fallback-0", "fallback-1"));

    // The unit that fills is the one the next load starts with.
    Outcome([](auto& o) { o.fill = true; });
    // The two single tries before this moved on from fallback-0 and fallback-1, so this request
    // goes to fallback-2. A fill clears the no-fill count but leaves the index where it is.
    aoa.LoadAd();
    Seconds(2.0);
    EXPECT_TRUE(aoa.IsAdAvailable());
    EXPECT_EQ(aoa.continuousNoFill(), 0);
    EXPECT_EQ(aoa.AdUnitId(), "fallback-2");
    EXPECT_FALSE(aoa.LastLoadFailed());
}

// Another unit would not help without a connection, so a network error ends the attempt: one
// request, and the index stays at 0. The failure is still reported through LastLoadFailed.
TEST_F(AppOpenAdManagerTest, ANetworkErrorStopsTheWalkAtTheFirstUnit) {
    const std::vector<std::function<void()>> offline = {
        [this] { Outcome([](auto& o) { o.networkError = true; }); },
        [] { engine::Application::SetReachabilityOverride(false); },
    };
    for (const auto& goOffline : offline) {
        // A new manager for each round, so the index and the failure flag checked below come from
        // this round's load.
        AppOpenAdManager::ResetInstanceForTests();
        const size_t before = Requests("load").size();
        goOffline();
        AppOpenAdManager::Instance().LoadAd();
        Seconds(5.0);
        EXPECT_EQ(Requests("load").size(), before + 1);
        EXPECT_EQ(AppOpenAdManager::Instance().currentIdIndex(), 0);
        EXPECT_TRUE(AppOpenAdManager::Instance().LastLoadFailed());
        EXPECT_EQ(network_.Records().back().errorCode, AdError::kNetworkError);
    }
}

// With an empty fallback list the manager uses the single unit, and a no-fill answer ends the load
// after one request because there is nothing to walk through.
TEST_F(AppOpenAdManagerTest, WithoutAFallbackListOneAttemptOnTheSingleUnit) {
    UseUnits("single", {});
    Outcome([](auto& o) { o.fill = false; });
    AppOpenAdManager::Instance().LoadAd();
    Seconds(5.0);
    EXPECT_THAT(Requests("load"), ElementsAre("single"));
    EXPECT_THAT(engine::Log::History().back().text,
                testing::HasSubstr("Failed to load the ad. (reason: No fill.)"));
}

TEST_F(AppOpenAdManagerTest, AnAdvertIsGoodForFourHours) {
    struct Case {
        double age;
        bool available;
    };
    // The limit is 14400 s. The first age is 14340 s, and the second or so spent in LoadOne still
    // keeps it below; the second age is 14460 s and is over.
    for (const Case& c : {Case{3 * kHour + 59 * kMinute, true}, Case{4 * kHour + kMinute, false}}) {
        AppOpenAdManager::ResetInstanceForTests();
        LoadOne();
        time_.Advance(c.age);  // in the background: wall time moves, no frames
        EXPECT_EQ(AppOpenAdManager::Instance().IsAdAvailable(), c.available) << c.age;
        EXPECT_EQ(AppOpenAdManager::Instance().IsAdExpired(), !c.available) << c.age;
    }
}

// An expired advert is not shown and the caller is not kept waiting for its replacement: the
// finish action runs inside the call, while the new load goes on in the background.
TEST_F(AppOpenAdManagerTest, AShowRequestOnAnExpiredAdvertLoadsAnewAndFinishesAtOnce) {
    GameData::isUseAOA = true;
    LoadOne();
    time_.Advance(4 * kHour + kMinute);
    AppOpenAdManager::Instance().ShowAdIfAvailable(Finish());
    EXPECT_EQ(finished_, 1);
    // The second request names the same unit because the earlier fill left the index on it.
    EXPECT_THAT(Requests("load"), ElementsAre("fallback-0", "fallback-0"));
    EXPECT_THAT(Requests("show"), IsEmpty());
    Seconds(1.5);
    EXPECT_TRUE(AppOpenAdManager::Instance().IsAdAvailable());
}

// A request too soon after another advert is dropped, not postponed: at 1.5 s it finishes at once
// and shows nothing, at 2.5 s the advert appears and the finish waits for its close.
TEST_F(AppOpenAdManagerTest, AShowWaitsTwoSecondsAfterAnotherFullScreenAdvert) {
    struct Case {
        double secondsSinceEnd;
        bool shows;
    };
    GameData::isUseAOA = true;
    for (const Case& c : {Case{1.5, false}, Case{2.5, true}}) {
        AppOpenAdManager::ResetInstanceForTests();
        finished_ = 0;
        LoadOne();
        const size_t shows = Requests("show").size();
        AdsMediationController::MarkLastFullscreenAdsShown();  // an interstitial closed
        Seconds(c.secondsSinceEnd);
        AppOpenAdManager::Instance().ShowAdIfAvailable(Finish());
        EXPECT_EQ(Requests("show").size(), shows + (c.shows ? 1 : 0)) << c.secondsSinceEnd;
        EXPECT_EQ(finished_, c.shows ? 0 : 1) << c.secondsSinceEnd;
        // Long enough for a shown advert to close. For the refused request it also proves that
        // neither a late show nor a second finish follows.
        Seconds(7.0);
        EXPECT_EQ(finished_, 1) << c.secondsSinceEnd;
    }
}

// Covers both ways a show can end, a normal close and a failed display. Each must run the finish
// action once, on the main thread, and request one new advert.
TEST_F(AppOpenAdManagerTest, AShowFinishesExactlyOnceOnTheMainThreadAndLoadsTheNext) {
    struct Case {
        bool displayFails;
        const char* ending;
    };
    GameData::isUseAOA = true;
    for (const Case& c : {Case{false, "dismissed"}, Case{true, "failed_to_present"}}) {
        AppOpenAdManager::ResetInstanceForTests();
        finished_ = 0;
        Outcome([&](auto& o) { o.displayFails = c.displayFails; });
        LoadOne();
        const size_t loads = Requests("load").size();
        auto& aoa = AppOpenAdManager::Instance();
        aoa.ShowAdIfAvailable(Finish());
        // Even a display failure is reported by callback, so nothing has finished when the call
        // returns; the result needs the frames that follow.
        EXPECT_EQ(finished_, 0) << c.ending;
        Frames(2);
        EXPECT_EQ(aoa.isShowingAd(), !c.displayFails) << c.ending;
        // A failure hands over at once; a shown advert finishes when it is closed.
        EXPECT_EQ(finished_, c.displayFails ? 1 : 0) << c.ending;
        Seconds(6.0);
        EXPECT_EQ(finished_, 1) << c.ending;
        // The extra time would bring out a repeated finish, and it lets the replacement load
        // arrive before its availability is checked.
        Seconds(3.0);
        EXPECT_EQ(finished_, 1) << c.ending;
        EXPECT_TRUE(onMain_);
        EXPECT_FALSE(aoa.isShowingAd());
        EXPECT_EQ(Requests("load").size(), loads + 1) << c.ending;
        EXPECT_TRUE(aoa.IsAdAvailable()) << c.ending;
        bool ended = false;
        // Searching the records of both rounds is enough, because each round looks for a different
        // ending and the first round cannot supply the second's.
        for (const auto& r : network_.Records())
            ended = ended || r.callback == c.ending;
        EXPECT_TRUE(ended) << c.ending;
    }
}

// The second request must not replace the action of the advert on screen. It is answered at once
// without a show, and the first caller still gets its finish when the advert closes.
TEST_F(AppOpenAdManagerTest, ARequestWhileAnAdvertIsOnScreenFinishesAtOnce) {
    GameData::isUseAOA = true;
    LoadOne();
    auto& aoa = AppOpenAdManager::Instance();
    int first = 0;
    aoa.ShowAdIfAvailable([&] { ++first; });
    Frames(2);
    ASSERT_TRUE(aoa.isShowingAd());
    aoa.ShowAdIfAvailable(Finish());
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(first, 0);
    Seconds(6.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(Requests("show").size(), 1u);
}

TEST_F(AppOpenAdManagerTest, AnImpressionReportsItsShowAndRevenue) {
    // Started before the show so that the events of the show and the impression are both received.
    StartAnalytics();
    GameData::isUseAOA = true;
    Outcome([](auto& o) { o.revenue = 0.0025; });
    LoadOne();
    AppOpenAdManager::Instance().ShowAdIfAvailable(Finish());
    Seconds(1.0);

    // The show comes first and the impression with its revenue second. Names, values and order are
    // compared exactly, including letter case: the first event sends admob, the second Admob.
    auto events = analytics().ReceivedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "aoa_show_success");
    EXPECT_EQ(events[0].parameters, (std::vector<platform::AnalyticsParameter>{
                                        {"ad_platform", "admob"}, {"placement", "default"}}));
    EXPECT_EQ(events[1].name, "ad_impression");
    EXPECT_EQ(events[1].parameters,
              (std::vector<platform::AnalyticsParameter>{{"ad_platform", "Admob"},
                                                         {"ad_format", "app_open"},
                                                         {"value", 0.0025},
                                                         {"currency", "USD"}}));
    // The revenue has to go out as a number, not as text.
    EXPECT_EQ(events[1].parameters[2].type(), platform::AnalyticsParameter::Type::Double);

    // One impression gives the measurement service two reports: the revenue with its currency and
    // network, then a plain event that counts a single impression.
    auto reports = measurement().Reports();
    ASSERT_EQ(reports.size(), 2u);
    using Kind = platform::LocalMeasurementService::Report::Kind;
    EXPECT_EQ(reports[0].kind, Kind::AdRevenue);
    EXPECT_EQ(reports[0].network, "admob");
    EXPECT_EQ(reports[0].mediation, platform::MediationNetwork::GoogleAdMob);
    EXPECT_DOUBLE_EQ(reports[0].revenue, 0.0025);
    EXPECT_EQ(reports[0].currency, "USD");
    EXPECT_EQ(reports[0].values, (platform::IMeasurementService::Values{{"af_quantity", "1"}}));
    EXPECT_EQ(reports[1].kind, Kind::Event);
    EXPECT_EQ(reports[1].name, "app_open_impressions");
    EXPECT_EQ(reports[1].values, (platform::IMeasurementService::Values{{"af_quantity", "1"}}));
}

// The game's return from the background: the app-open advert comes only once a level was asked
// for and with no other advert running, and the game stays still until it closes. (Without
// remote values here any absence is long enough.)
TEST_F(AppOpenAdManagerTest, OnAReturnTheGameShowsItOnlyWhenDueAndWaitsForIt) {
    struct Case {
        const char* what;
        double away;
        bool levelAsked, otherAdvert;
        bool shows;
    };
    const Case cases[] = {
        {"before the first level", 40.0, false, false, false},
        {"while another advert runs", 40.0, true, true, false},
        {"a long absence", 40.0, true, false, true},
    };
    GameData::isUseAOA = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppOpenAdManager::ResetInstanceForTests();
        LoadOne();
        auto* game = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        game->shouldShowResumeAds = c.levelAsked;
        game->SetIsPlayAds(c.otherAdvert);
        // Gives the new component a frame to start before the pause reaches it.
        Frames(1);
        engine::Clock& clock = engine_.clock();
        // Pausing stops the game clock. On the return the clock starts again within two frames if
        // no advert is due; otherwise it stays at 0 until the advert has closed.
        engine_.SendApplicationPause(true);
        EXPECT_EQ(clock.timeScale(), 0.0f);
        // Moves wall time without running frames, as when the application is in the background.
        time_.Advance(c.away);
        engine_.SendApplicationPause(false);
        Frames(2);
        EXPECT_EQ(AppOpenAdManager::Instance().isShowingAd(), c.shows);
        EXPECT_EQ(clock.timeScale(), c.shows ? 0.0f : 1.0f);
        Seconds(6.0);  // the advert closes by itself
        EXPECT_FALSE(AppOpenAdManager::Instance().isShowingAd());
        EXPECT_EQ(clock.timeScale(), 1.0f);
        // Each round creates its own controller, so the old one is removed, with a frame to take
        // effect, before the next pause is sent.
        engine::GameObject::Destroy(&game->gameObject());
        Frames(1);
    }
}

// The network's thread runs freely here, so its callbacks race the main thread for real.
class AppOpenAdManagerThreadTest : public testing_support::EngineFixture {};

// Repeats load, show and close 20 times with a network thread that doesn't wait for frames. Each
// round must deliver exactly one finish to the main thread.
TEST_F(AppOpenAdManagerThreadTest, CallbacksFromAFreeRunningNetworkReachTheMainThread) {
    platform::LocalServices services(time_);
    engine_.AddSystem(&services);
    LocalAdNetworkService network(time_, platform::LocalServiceThread::Mode::Free);
    auto outcome = network.appOpenOutcome();
    // Zero load and watch times make the callbacks follow each other as closely as possible, which
    // gives the threads the most chances to overlap.
    outcome.loadSeconds = 0.0;
    outcome.watchSeconds = 0.0;
    network.SetAppOpenOutcome(outcome);
    auto* previous = InstalledService<IAdNetworkService>::Install(&network);
    AppOpenAdManager::ResetInstanceForTests();
    ZarvoFoundation::ZarvoMainThreadDispatcher::Instance();
    GameData::isUseAOA = true;

    auto& aoa = AppOpenAdManager::Instance();
    std::atomic<int> finished = 0;
    for (int round = 0; round < 20; ++round) {
        // One explicit load starts the chain; later rounds live on the reload that each dismissal
        // requests.
        if (round == 0) aoa.LoadAd();
        // No frames run in this wait, so the loaded advert must become visible to the manager from
        // the network's thread alone. The limit is 2000 sleeps of 1 ms, at least 2 s of real time.
        for (int i = 0; i < 2000 && !aoa.IsAdAvailable(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(aoa.IsAdAvailable());
        const int before = finished;
        aoa.ShowAdIfAvailable([&] { ++finished; });
        for (int i = 0; i < 2000 && finished == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The finish action travels through the main-thread dispatcher, so frames have to run
            // here or it would never arrive.
            Frames(1);
        }
        ASSERT_EQ(finished, before + 1);
    }
    // The last dismissal's reload may still be under way: let it land before the manager goes.
    for (int i = 0; i < 2000 && !aoa.IsAdAvailable(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // This test's fixture has no clean-up of its own, so the static switch, the installed service
    // and the manager are put back by hand, before the local network is destroyed.
    GameData::isUseAOA = false;
    InstalledService<IAdNetworkService>::Install(previous);
    AppOpenAdManager::ResetInstanceForTests();
    // The engine outlives this local object and would otherwise keep a pointer to it after the
    // test returns.
    engine_.RemoveSystem(&services);
}

}  // namespace
