/*
 * Checks how the analytics manager holds back events, properties, consent and remote configuration
 * defaults until the dependency check succeeds, and in which order it then hands them over. Local
 * services run on the virtual clock, so a test can stop just before or just after the check and
 * the fetch. Results are read from the manager's flags and queues, from what the services
 * received, and from the log files in which they write each call. One group of tests puts a
 * watching wrapper around the remote configuration service to observe the hand-over and to force
 * an incomplete fetch.
 */
#include "analytics/FirebaseManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/RemoteConfigManager.h"
#include "engine/app/Application.h"
#include "platform/InstalledService.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using platform::AnalyticsParameter;
using platform::DependencyStatus;
using platform::IRemoteConfigService;
using platform::LocalRemoteConfigService;
using testing::ElementsAre;
using testing::IsEmpty;

class FirebaseManagerTest : public testing_support::AnalyticsFixture {
protected:
    FirebaseManager& manager() { return FirebaseManager::Instance(); }
};

// Properties and events are set alternately on purpose: if one shared queue were flushed,
// "first_property" would arrive first and the sequence check at the end would fail.
TEST_F(FirebaseManagerTest, HeldBackEventsAreFlushedInOrderBeforeHeldBackProperties) {
    manager().SetFirebaseProperty("first_property", "a");
    manager().LogFirebaseEvent("first_event", {{"level", 3}});
    manager().SetFirebaseProperty("second_property", "b");
    manager().LogFirebaseEvent("second_event", {{"placement", "Restart"}});
    EXPECT_EQ(manager().QueuedEventCount(), 2u);
    EXPECT_EQ(manager().QueuedPropertyCount(), 2u);

    manager().Initialize();
    Seconds(0.4);  // the check answers after 0.5 s
    EXPECT_FALSE(manager().IsInitialized());
    EXPECT_THAT(EventNames(), IsEmpty());

    // Now 0.6 s after Initialize(), past the 0.5 s answer, so the flush has taken place.
    Seconds(0.2);
    EXPECT_TRUE(manager().IsInitialized());
    EXPECT_TRUE(analytics().defaultAppCreated());
    EXPECT_TRUE(analytics().crashCollectionEnabled());
    EXPECT_EQ(manager().QueuedEventCount(), 0u);
    EXPECT_EQ(manager().QueuedPropertyCount(), 0u);
    auto events = analytics().ReceivedEvents();
    auto properties = analytics().ReceivedUserProperties();
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(events[0].name, "first_event");
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"level", 3}}));
    EXPECT_EQ(events[1].name, "second_event");
    EXPECT_THAT(Properties(), ElementsAre("first_property=a", "second_property=b"));
    // Every event reached the service before any property, the one set first included.
    EXPECT_LT(events[1].seq, properties[0].seq);
}

// After readiness nothing is queued: the service has both entries without another frame being run.
TEST_F(FirebaseManagerTest, OnceReadyEventsGoStraightThrough) {
    StartAnalytics();
    ASSERT_TRUE(manager().IsInitialized());

    manager().LogFirebaseEvent("button_click", {{"screen_name", "maingame"}});
    manager().SetFirebaseProperty("level_max", "4");

    EXPECT_EQ(manager().QueuedEventCount(), 0u);
    EXPECT_EQ(manager().QueuedPropertyCount(), 0u);
    EXPECT_THAT(EventNames(), ElementsAre("button_click"));
    EXPECT_THAT(Properties(), ElementsAre("level_max=4"));
}

TEST_F(FirebaseManagerTest, ConsentGivenEarlyIsHandedOverFirstOnReadinessAndLaterGoesStraight) {
    manager().LogFirebaseEvent("level_start", {{"level", 1}});
    manager().SetConsent(platform::AnalyticsConsent::All(true));
    manager().SetConsent(platform::AnalyticsConsent::All(false));  // the latest choice counts
    // An early choice is only remembered; the service has no consent value until readiness.
    EXPECT_FALSE(analytics().consent().has_value());

    StartAnalytics();
    std::vector<std::string> calls;
    // The service's log file gives the order across different kinds of calls, which the separate
    // lists of events and properties cannot show. A single "set_consent" line also proves that the
    // first, overridden choice was never passed on.
    for (const auto& line : Lines(platform::LocalAnalyticsService::kFileName)) {
        calls.push_back(line["call"].get<std::string>());
    }
    // Before the held-back event, so the service takes it under the user's choice.
    EXPECT_THAT(calls, ElementsAre("crash_collection", "check_dependencies", "default_app",
                                   "set_consent", "log_event"));
    EXPECT_EQ(analytics().consent(), platform::AnalyticsConsent::All(false));

    manager().SetConsent(platform::AnalyticsConsent::All(true));
    EXPECT_EQ(analytics().consent(), platform::AnalyticsConsent::All(true));
}

// A failed check is final for the run: entries made before and after it stay queued, and one error
// is logged.
TEST_F(FirebaseManagerTest, AFailingDependencyCheckKeepsEverythingQueued) {
    analytics().SetDependencyStatus(DependencyStatus::UnavailableMissing);
    RemoteConfigManager::InitializeRemoteConfig();
    manager().LogFirebaseEvent("level_start", {{"level", 1}});
    StartAnalytics();
    manager().LogFirebaseEvent("level_passed", {{"level", 1}});
    manager().SetFirebaseProperty("level_max", "1");
    // The extra time shows that no later retry empties the queues.
    Seconds(5.0);

    EXPECT_FALSE(manager().IsInitialized());
    // One event from before the check and one from after it.
    EXPECT_EQ(manager().QueuedEventCount(), 2u);
    EXPECT_EQ(manager().QueuedPropertyCount(), 1u);
    EXPECT_THAT(EventNames(), IsEmpty());
    EXPECT_THAT(Properties(), IsEmpty());
    EXPECT_THAT(ErrorLines(),
                ElementsAre("Could not resolve all Firebase dependencies: UnavailableMissing"));
    // The defaults never reach the service; reads answer from the local table.
    EXPECT_FALSE(manager().IsRemoteConfigReady());
    // 60 is the default in the local table, so configuration can be read even though the service
    // never became ready.
    EXPECT_EQ(RemoteConfigManager::GetLong("show_interstitial_ads_interval"), 60);
    for (const auto& line : Lines(LocalRemoteConfigService::kLogFileName)) {
        EXPECT_NE(line["call"], "set_defaults");
    }
}

TEST_F(FirebaseManagerTest, ASecondInitializeAfterReadinessDoesNothing) {
    StartAnalytics();
    manager().Initialize();
    Seconds(1.0);
    int checks = 0;
    for (const auto& line : Lines(platform::LocalAnalyticsService::kFileName)) {
        // The comparison adds 1 for each matching line and 0 for the others.
        checks += line["call"] == "check_dependencies";
    }
    EXPECT_EQ(checks, 1);
}

// Watches the order in which the defaults and the held-back events reach the services, and can
// make the fetch report that it has not completed.
class WatchingRemoteConfig : public IRemoteConfigService {
public:
    // Keeps references only, so the wrapped service and the analytics service must outlive this
    // object. The fixture's base class owns both and is destroyed after its members.
    WatchingRemoteConfig(IRemoteConfigService& inner, platform::LocalAnalyticsService& analytics)
        : inner_(inner), analytics_(analytics) {}

    void SetDefaults(platform::RemoteConfigValues defaults, TaskCallback done) override {
        // Counted before forwarding, so the number is the events that had arrived when the
        // defaults were handed over.
        eventsBeforeDefaults = static_cast<int>(analytics_.ReceivedEvents().size());
        inner_.SetDefaults(std::move(defaults), std::move(done));
    }
    void Fetch(double cacheExpirationSeconds, TaskCallback done) override {
        // Answers at once, inside the call, and leaves the wrapped service untouched, so no real
        // fetch can complete later and change the flags.
        if (!fetchCompletes) {
            done(TaskResult{false, false});
            return;
        }
        inner_.Fetch(cacheExpirationSeconds, std::move(done));
    }
    FetchInfo GetFetchInfo() const override { return inner_.GetFetchInfo(); }
    void Activate(std::function<void(bool)> done) override { inner_.Activate(std::move(done)); }
    bool GetBool(const std::string& key) const override { return inner_.GetBool(key); }
    int64_t GetLong(const std::string& key) const override { return inner_.GetLong(key); }
    double GetDouble(const std::string& key) const override { return inner_.GetDouble(key); }
    std::string GetString(const std::string& key) const override { return inner_.GetString(key); }
    std::vector<std::string> GetKeys() const override { return inner_.GetKeys(); }

    // -1 means SetDefaults() was never called, which has to be distinct from 0, a call made before
    // any event arrived.
    int eventsBeforeDefaults = -1;
    bool fetchCompletes = true;

private:
    IRemoteConfigService& inner_;
    platform::LocalAnalyticsService& analytics_;
};

class FirebaseManagerWatchedTest : public FirebaseManagerTest {
protected:
    FirebaseManagerWatchedTest() : watching_(remote(), analytics()) {
        // Install() returns the service it replaces, which is kept for the destructor to put back.
        previous_ = platform::InstalledService<IRemoteConfigService>::Install(&watching_);
    }
    ~FirebaseManagerWatchedTest() override {
        // The manager is reset first, while watching_ still exists, and the previous service is
        // restored before watching_ is destroyed, so that neither is left pointing at a dead
        // object.
        FirebaseManager::ResetInstanceForTests();
        platform::InstalledService<IRemoteConfigService>::Install(previous_);
    }
    WatchingRemoteConfig watching_;
    IRemoteConfigService* previous_ = nullptr;
};

TEST_F(FirebaseManagerWatchedTest, DefaultsGivenEarlyAreHandedOverOnReadinessBeforeTheFlush) {
    RemoteConfigManager::InitializeRemoteConfig();
    manager().LogFirebaseEvent("level_start", {{"level", 1}});
    // Time alone must not trigger the hand-over: Initialize() has not been called yet.
    Seconds(2.0);
    EXPECT_EQ(watching_.eventsBeforeDefaults, -1);  // not before the service is ready

    StartAnalytics();
    // 0 although an event was waiting: the defaults went out first and "level_start" followed in
    // the flush.
    EXPECT_EQ(watching_.eventsBeforeDefaults, 0);
    EXPECT_THAT(EventNames(), ElementsAre("level_start"));
    EXPECT_TRUE(manager().IsRemoteConfigReady());
}

// A fetch that reports back without having completed sets the error flag and leaves the fetched
// flag false, just as a failed one does, but has its own error text.
TEST_F(FirebaseManagerWatchedTest, AFetchNotCompletedWhenExaminedIsAnError) {
    watching_.fetchCompletes = false;
    RemoteConfigManager::InitializeRemoteConfig();
    StartAnalytics();
    Frames(2);
    EXPECT_TRUE(manager().IsRemoteConfigFetchError());
    EXPECT_FALSE(manager().IsRemoteConfigFetched());
    EXPECT_THAT(ErrorLines(), ElementsAre("Firebase Remote Config Retrieval hasn't finished."));
}

// Follows the same keys through three sources: the local table, the service holding the defaults,
// and the service with the fetched values. With the check answering at 0.5 s and a fetch of 1.0 s,
// the reads at 0.6 s fall between hand-over and fetch, and those at 1.6 s after both.
TEST_F(FirebaseManagerTest, TypedReadsFollowTheHandOverAndTheFetch) {
    remote().SetConfig(
        {.values = platform::RemoteConfigValues{{"show_interstitial_ads_interval", int64_t{45}},
                                                {"mrec_enabled", false},
                                                {"zarvo_latest_version", "2.0.0"},
                                                {"ratio", 0.25}},
         .fetch = LocalRemoteConfigService::FetchOutcome::Success,
         .fetchSeconds = 1.0});
    RemoteConfigManager::InitializeRemoteConfig();

    // Before the hand-over: the local table.
    EXPECT_EQ(RemoteConfigManager::GetLong("show_interstitial_ads_interval"), 60);
    EXPECT_EQ(RemoteConfigManager::GetLong("collapsible_banner_interval"), 120);
    EXPECT_TRUE(RemoteConfigManager::GetBool("mrec_enabled"));
    EXPECT_FALSE(RemoteConfigManager::GetBool("show_app_open_ads_at_startup"));
    EXPECT_EQ(RemoteConfigManager::GetString("zarvo_latest_version"),
              engine::Application::version());
    // An unknown key gives zero, false or, for text, no value while the local table answers. Once
    // the service answers, the text read gives an empty string instead, so callers must expect
    // both forms.
    EXPECT_EQ(manager().GetRCLongValue("no_such_key"), 0);
    EXPECT_FALSE(manager().GetRCBoolValue("no_such_key"));
    EXPECT_EQ(manager().GetRCDoubleValue("no_such_key"), 0.0);
    EXPECT_EQ(manager().GetRCStringValue("no_such_key"), std::nullopt);
    // The default is the whole number 3; a read as double converts it.
    EXPECT_EQ(manager().GetRCDoubleValue("alert_text_show_time"), 3.0);

    // Handed over, fetch under way: the service answers with the defaults.
    manager().Initialize();
    Seconds(0.6);
    ASSERT_TRUE(manager().IsRemoteConfigReady());
    EXPECT_FALSE(manager().IsRemoteConfigFetched());
    EXPECT_EQ(RemoteConfigManager::GetLong("show_interstitial_ads_interval"), 60);
    EXPECT_EQ(RemoteConfigManager::GetString("zarvo_latest_version"),
              engine::Application::version());
    EXPECT_EQ(manager().GetRCLongValue("no_such_key"), 0);
    EXPECT_EQ(manager().GetRCStringValue("no_such_key"), "");

    // Fetched and activated: the remote values.
    Seconds(1.0);
    EXPECT_TRUE(manager().IsRemoteConfigFetched());
    EXPECT_FALSE(manager().IsRemoteConfigFetchError());
    EXPECT_EQ(RemoteConfigManager::GetLong("show_interstitial_ads_interval"), 45);
    EXPECT_FALSE(RemoteConfigManager::GetBool("mrec_enabled"));
    EXPECT_EQ(RemoteConfigManager::GetString("zarvo_latest_version"), "2.0.0");
    EXPECT_EQ(manager().GetRCDoubleValue("ratio"), 0.25);
    // The served values lack this key, so its default survives the activation of the others.
    EXPECT_EQ(RemoteConfigManager::GetLong("duration_sleep_game"), 10);  // not fetched: default

    bool loaded = false;
    // The log line also fixes the time format: a twelve-hour clock with an unpadded hour and
    // two-digit minutes and seconds. The text can be compared exactly because the clock is
    // virtual.
    for (const auto& line : engine::Log::History()) {
        loaded |= line.text ==
                  "Remote data loaded and ready for use. Last fetch time 12/23/2026 9:05:08 PM.";
    }
    EXPECT_TRUE(loaded);

    // Exactly one fetch, with a cache expiration of ten minutes.
    std::vector<double> fetches;
    // The list has to match as a whole, so a second fetch would fail the test as surely as a wrong
    // expiration.
    for (const auto& line : Lines(LocalRemoteConfigService::kLogFileName)) {
        if (line["call"] == "fetch") fetches.push_back(line["cache_expiration_seconds"]);
    }
    EXPECT_THAT(fetches, ElementsAre(600.0));
}

// The served 9 never shows: reads keep giving the default 3. The hand-over itself succeeded, so
// the service counts as ready while the fetch counts as failed.
TEST_F(FirebaseManagerTest, AFailedFetchKeepsTheDefaultsForTheRun) {
    remote().SetConfig(
        {.values = platform::RemoteConfigValues{{"alert_text_show_time", int64_t{9}}},
         .fetch = LocalRemoteConfigService::FetchOutcome::Failure});
    RemoteConfigManager::InitializeRemoteConfig();
    StartAnalytics();
    Seconds(2.0);

    EXPECT_TRUE(manager().IsRemoteConfigReady());
    EXPECT_FALSE(manager().IsRemoteConfigFetched());
    EXPECT_TRUE(manager().IsRemoteConfigFetchError());
    EXPECT_EQ(RemoteConfigManager::GetLong("alert_text_show_time"), 3);
    EXPECT_EQ(RemoteConfigManager::GetString("zarvo_latest_version"),
              engine::Application::version());

    // A later success offered by the service changes nothing: nothing retries the fetch.
    remote().SetConfig({.fetch = LocalRemoteConfigService::FetchOutcome::Success});
    // Long enough for a retry to show itself, as the service would now answer with success.
    Seconds(20.0);
    EXPECT_FALSE(manager().IsRemoteConfigFetched());
    EXPECT_TRUE(manager().IsRemoteConfigFetchError());
    EXPECT_EQ(RemoteConfigManager::GetLong("alert_text_show_time"), 3);
}

// Neither flag is set while a fetch is pending, so code that waits for one of them needs a limit
// of its own. Reads still give the defaults.
TEST_F(FirebaseManagerTest, AFetchThatNeverEndsSetsNeitherFlag) {
    remote().SetConfig({.fetch = LocalRemoteConfigService::FetchOutcome::Never});
    RemoteConfigManager::InitializeRemoteConfig();
    StartAnalytics();
    Seconds(30.0);
    EXPECT_FALSE(manager().IsRemoteConfigFetched());
    EXPECT_FALSE(manager().IsRemoteConfigFetchError());
    EXPECT_EQ(RemoteConfigManager::GetLong("show_interstitial_ads_interval"), 60);
}

// No Initialize() here: the version comes from the local table alone.
TEST_F(FirebaseManagerTest, TheLatestVersionDefaultsToTheApplicationsVersionText) {
    RemoteConfigManager::InitializeRemoteConfig();
    EXPECT_EQ(engine::Application::version(), PLUMORA_VERSION);
    EXPECT_EQ(RemoteConfigManager::GetString("zarvo_latest_version"), PLUMORA_VERSION);
}

TEST_F(FirebaseManagerTest, DefaultsGivenAfterReadinessAreHandedOverAtOnce) {
    StartAnalytics();
    RemoteConfigManager::InitializeRemoteConfig();
    // One frame is enough, since the dependency check was already answered during
    // StartAnalytics().
    Frames(1);
    EXPECT_TRUE(manager().IsRemoteConfigReady());
    std::vector<nlohmann::json> handed;
    for (const auto& line : Lines(LocalRemoteConfigService::kLogFileName)) {
        if (line["call"] == "set_defaults") handed.push_back(line["defaults"]);
    }
    ASSERT_EQ(handed.size(), 1u);
    // The raw string is closed and reopened around the version macro so that the adjacent literals
    // join into one JSON text. Parsed objects are compared, so the order of keys does not matter,
    // but a missing or additional default fails.
    EXPECT_EQ(handed[0], nlohmann::json::parse(R"({
        "alert_text_show_time": 3, "collapsible_banner_enabled": true,
        "collapsible_banner_fallback_enabled": true, "collapsible_banner_interval": 120,
        "duration_sleep_game": 10, "min_time_view_rewarded_ads": 4, "mrec_enabled": true,
        "show_app_open_ads_at_startup": false, "show_interstitial_ads_interval": 60,
        "zarvo_latest_version": ")" PLUMORA_VERSION R"("})"));
}

// On a clash the built-in value wins: false becomes true for "mrec_enabled" and 5 becomes 120 for
// the interval. A key that only the game defines, such as "own", is kept.
TEST_F(FirebaseManagerTest, TheSdkDefaultsReplaceTheGamesUnderTheSameKeys) {
    manager().InitializeFirebaseRemoteConfig(
        {{"mrec_enabled", false}, {"collapsible_banner_interval", int64_t{5}}, {"own", "x"}});
    EXPECT_TRUE(manager().GetRCBoolValue("mrec_enabled"));
    EXPECT_EQ(manager().GetRCLongValue("collapsible_banner_interval"), 120);
    EXPECT_EQ(manager().GetRCStringValue("own"), "x");
}

// A mismatched type is not converted: a flag read as text gives no value, and the version text
// read as a whole number gives 0. The two reads leave two error lines.
TEST_F(FirebaseManagerTest, ReadingANonTextDefaultAsTextIsLoggedAndGivesNothing) {
    RemoteConfigManager::InitializeRemoteConfig();
    EXPECT_EQ(manager().GetRCStringValue("mrec_enabled"), std::nullopt);
    EXPECT_EQ(manager().GetRCLongValue("zarvo_latest_version"), 0);
    EXPECT_EQ(ErrorLines().size(), 2u);
}

}  // namespace
