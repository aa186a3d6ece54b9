/*
 * Exercises a local remote config service that gets its values and fetch behaviour from a JSON
 * file or from SetConfig. A value passes through three stages: defaults answer first, a fetch
 * brings new values in without showing them, and Activate makes them the ones the getters return.
 * Fetches, activations and defaults are carried out on a stepped worker, so a test has to call Run
 * before it looks at their effect. Problems with the file are observed through the engine's log
 * history, which is shared by the whole process.
 */
#include "platform/remoteconfig/LocalRemoteConfigService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/VirtualTimeSource.h"
#include "tests/support/TempDir.h"

namespace {

using platform::IRemoteConfigService;
using platform::LocalRemoteConfigService;
using platform::LocalServiceThread;
using platform::RemoteConfigValues;
using Outcome = LocalRemoteConfigService::FetchOutcome;
using testing::ElementsAre;

class LocalRemoteConfigServiceTest : public testing::Test {
protected:
    // The log history outlives a single test, so it is emptied here to keep Errors() from
    // reporting lines left by an earlier one.
    LocalRemoteConfigServiceTest() { engine::Log::ClearHistory(); }

    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // text is complete on disk before anything reads it.
    void WriteConfig(const std::string& text) {
        std::ofstream(dir_.File(LocalRemoteConfigService::kConfigFileName)) << text;
    }
    // Built on demand rather than as a member, so that a test can write the configuration file
    // before the service exists.
    std::unique_ptr<LocalRemoteConfigService> Make() {
        return std::make_unique<LocalRemoteConfigService>(dir_.path().string(), time_,
                                                          LocalServiceThread::Mode::Stepped);
    }
    // Moves the clock first and then steps the worker to the new time. With zero seconds it still
    // runs the jobs that are already due, such as an activation just asked for.
    void Run(LocalRemoteConfigService& service, double seconds) {
        time_.Advance(seconds);
        service.thread().Step(time_.RealSeconds());
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }
    testing_support::TempDir dir_;
    engine::VirtualTimeSource time_{engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}};
};

TEST_F(LocalRemoteConfigServiceTest, ServesTheFilesValuesAfterFetchAndActivate) {
    WriteConfig(R"({"values": {"show_interstitial_ads_interval": 30, "mrec_enabled": false,
                               "zarvo_latest_version": "9.9.9", "ratio": 0.5},
                    "fetch_seconds": 2})");
    auto service = Make();
    // The interval is 60 here and 30 in the file, so the number returned tells which source
    // answered. "extra" is missing from the file and can come from the defaults alone.
    service->SetDefaults({{"show_interstitial_ads_interval", int64_t{60}}, {"extra", true}},
                         nullptr);
    std::vector<std::string> outcomes;
    service->Fetch(600, [&](IRemoteConfigService::TaskResult r) {
        outcomes.push_back(r.completed && !r.faulted ? "fetched" : "failed");
    });
    // One of the two seconds set by "fetch_seconds" has passed, so the fetch is still under way.
    Run(*service, 1.0);
    EXPECT_EQ(service->GetLong("show_interstitial_ads_interval"), 60);  // the default
    EXPECT_EQ(service->GetFetchInfo().lastFetchStatus,
              IRemoteConfigService::LastFetchStatus::Pending);
    Run(*service, 1.0);
    EXPECT_THAT(outcomes, ElementsAre("fetched"));
    EXPECT_EQ(service->GetLong("show_interstitial_ads_interval"), 60);  // fetched, not active
    // The clock began at 9:00:00 and the fetch ended after two steps of one second.
    EXPECT_EQ(service->GetFetchInfo().fetchTime.second, 2);

    bool activated = false;
    // The result arrives through the callback on the worker, so `activated` means nothing until
    // the Run below has returned.
    service->Activate([&](bool changed) { activated = changed; });
    Run(*service, 0.0);
    EXPECT_TRUE(activated);
    EXPECT_EQ(service->GetLong("show_interstitial_ads_interval"), 30);
    EXPECT_FALSE(service->GetBool("mrec_enabled"));
    EXPECT_EQ(service->GetString("zarvo_latest_version"), "9.9.9");
    EXPECT_EQ(service->GetDouble("ratio"), 0.5);
    EXPECT_TRUE(service->GetBool("extra"));  // defaults still answer what was not fetched
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LocalRemoteConfigServiceTest, TheServiceConvertsValuesToTheTypeAskedFor) {
    auto service = Make();
    service->SetDefaults({{"b", true},
                          {"i", int64_t{7}},
                          {"d", 2.75},
                          {"s_int", "42"},
                          {"s_bool", "TRUE"},
                          {"s_text", "hello"}},
                         nullptr);
    // Defaults are applied by the worker too. Without this step the getters would be read before
    // the values are in place.
    Run(*service, 0.0);
    struct Case {
        const char* key;
        bool asBool;
        int64_t asLong;
        double asDouble;
        const char* asString;
    };
    // Each row gives one stored value as read by all four getters. 2.75 as a long is cut to 2, not
    // rounded to 3. "42" converts to a number but not to true, while "TRUE" is true whatever its
    // case and gives 0 as a number. Text that does not convert, and an unknown key, give false, 0
    // or 0.0 instead of an error.
    const Case cases[] = {
        {"b", true, 1, 1.0, "true"},      {"i", true, 7, 7.0, "7"},
        {"d", true, 2, 2.75, "2.75"},     {"s_int", false, 42, 42.0, "42"},
        {"s_bool", true, 0, 0.0, "TRUE"}, {"s_text", false, 0, 0.0, "hello"},
        {"unknown", false, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(service->GetBool(c.key), c.asBool);
        EXPECT_EQ(service->GetLong(c.key), c.asLong);
        EXPECT_EQ(service->GetDouble(c.key), c.asDouble);
        EXPECT_EQ(service->GetString(c.key), c.asString);
    }
}

TEST_F(LocalRemoteConfigServiceTest, AChangeAppliesToFetchesNotYetCompleted) {
    auto service = Make();
    // The callbacks hold shared ownership of the list, so it lives as long as a callback that may
    // still write to it.
    auto outcomes = std::make_shared<std::vector<std::string>>();
    service->Fetch(0, [outcomes](IRemoteConfigService::TaskResult r) {
        outcomes->push_back(r.faulted ? "faulted" : "fetched");
    });
    // The fetch has been asked for but not completed. Its outcome is settled on completion, so it
    // fails although it was requested under the default, Success.
    service->SetConfig({.fetch = Outcome::Failure});
    Run(*service, 1.0);
    EXPECT_THAT(*outcomes, ElementsAre("faulted"));
    EXPECT_EQ(service->GetFetchInfo().lastFetchStatus,
              IRemoteConfigService::LastFetchStatus::Failure);

    // A fetch that never completes waits until the service answers otherwise.
    service->SetConfig({.values = RemoteConfigValues{{"k", int64_t{5}}}, .fetch = Outcome::Never});
    service->Fetch(0, [outcomes](IRemoteConfigService::TaskResult r) {
        outcomes->push_back(r.faulted ? "faulted" : "fetched");
    });
    // Thirty seconds is far beyond the default fetch time of one second, yet the list keeps its
    // single earlier entry.
    Run(*service, 30.0);
    EXPECT_EQ(outcomes->size(), 1u);
    service->SetConfig({.fetch = Outcome::Success});
    // No time is added: the waiting fetch is long overdue and completes at the first step after
    // the outcome changes.
    Run(*service, 0.0);
    EXPECT_THAT(*outcomes, ElementsAre("faulted", "fetched"));
}

TEST_F(LocalRemoteConfigServiceTest, BadConfigurationFilesGiveOneErrorNamingFileAndField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The field names include their quotes, so "values" cannot be satisfied by a message about
    // "values.bad". In the third case the valid entry "ok" is dropped together with the bad one,
    // since a file with any fault here yields the plain defaults.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"(["values"])", "must be a JSON object"},
        {R"({"values": {"ok": 1, "bad": [1, 2]}})", "\"values.bad\""},
        {R"({"values": 3})", "\"values\""},
        {R"({"fetch": "sometimes"})", "\"fetch\""},
        {R"({"fetch_seconds": -1})", "\"fetch_seconds\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so the count of one below belongs to this text alone.
        engine::Log::ClearHistory();
        WriteConfig(c.text);
        auto config = LocalRemoteConfigService::ReadConfigFile(
            dir_.File(LocalRemoteConfigService::kConfigFileName));
        EXPECT_TRUE(config.values.empty());
        EXPECT_EQ(config.fetch, Outcome::Success);
        EXPECT_EQ(config.fetchSeconds, 1.0);
        auto errors = Errors();
        // Stops the test here if there is no error, because the next lines index the first one.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(LocalRemoteConfigService::kConfigFileName), std::string::npos);
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    }
}

// A missing file is a normal state, unlike a malformed one: the values are empty and no error is
// logged.
TEST_F(LocalRemoteConfigServiceTest, NoFileServesNothingSilently) {
    auto service = Make();
    EXPECT_TRUE(service->config().values.empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LocalRemoteConfigServiceTest, AFetchWithinTheCacheLifetimeReusesTheValues) {
    auto service = Make();
    service->SetConfig({.values = RemoteConfigValues{{"k", int64_t{1}}}});
    service->Fetch(600, nullptr);
    Run(*service, 1.0);
    service->Activate(nullptr);
    Run(*service, 0.0);
    ASSERT_EQ(service->GetLong("k"), 1);
    // The source now offers 2, but the values fetched a moment ago are well within the 600 seconds
    // allowed below.
    service->SetConfig({.values = RemoteConfigValues{{"k", int64_t{2}}}});
    std::vector<std::string> outcomes;
    service->Fetch(600, [&](IRemoteConfigService::TaskResult r) {
        outcomes.push_back(r.faulted ? "faulted" : "fetched");
    });
    // A real fetch would need one second. An answer with no time passing shows that the cached
    // values were used.
    Run(*service, 0.0);
    EXPECT_THAT(outcomes, ElementsAre("fetched"));
    EXPECT_EQ(service->GetLong("k"), 1);
}

}  // namespace
