// The application's start played through the headless driver: the loading screen, the order in
// which the services start, the consent form at the end of loading, and a later launch.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

// From a fresh start: 5.75 s of bar, 1 s of car, then the consent gate and the level load.
constexpr double kLoadingSeconds = 6.75;

json Until(DriverProcess& game, const std::string& state, double timeout = 30) {
    return game.Send({{"cmd", "until"}, {"state", state}, {"timeout", timeout}});
}

// The "t" of the first line of a JSON Lines file for which `match` holds; -1 when none.
double FirstTime(const std::string& file, const std::function<bool(const json&)>& match) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        json record = json::parse(line, nullptr, false);
        if (record.is_object() && match(record)) return record.value("t", -1.0);
    }
    return -1.0;
}

// Every record of a JSON Lines file for which `match` holds, in the file's order.
std::vector<json> Records(const std::string& file, const std::function<bool(const json&)>& match) {
    std::vector<json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        json record = json::parse(line, nullptr, false);
        if (record.is_object() && match(record)) out.push_back(std::move(record));
    }
    return out;
}

bool IsCall(const json& record, const char* call) {
    return record.value("call", "") == call;
}

// The "t" of the first record of the driver's ads query for the consent service with this op
// or callback; -1 when none.
double ConsentTime(DriverProcess& game, const std::string& what) {
    const json ads = game.Send({{"cmd", "query"}, {"what", "ads"}});
    for (const json& r : ads["ads"]) {
        if (r.value("service", "") == "consent" &&
            (r.value("op", "") == what || r.value("callback", "") == what)) {
            return r.value("t", -1.0);
        }
    }
    return -1.0;
}

TEST(StartUpDriverTest, AFreshStartLoadsThenStartsTheServicesInOrderAndAsksForConsentLast) {
    TempDir dir;
    DriverProcess game(dir.path().string());
    game.Send({{"cmd", "frames"}, {"n", 1}});
    json loading = game.Send({{"cmd", "query"}, {"what", "loading"}});
    EXPECT_EQ(loading["present"], true);
    EXPECT_EQ(loading["fraction"], 0.0);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "state"}})["state"], "LOADING");

    json started = Until(game, "WAITDRAW");
    ASSERT_EQ(started["met"], true);
    EXPECT_GE(started["seconds"].get<double>(), kLoadingSeconds);
    EXPECT_LT(started["seconds"].get<double>(), kLoadingSeconds + 1.5);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "loading"}})["finished"], true);
    EXPECT_EQ(
        game.Send({{"cmd", "query"}, {"what", "object"}, {"name", "loadingCanvas"}})["active"],
        false);

    const std::string data = dir.path().string();
    const double measurement = FirstTime(
        data + "/measurement.jsonl", [](const json& r) { return r.value("call", "") == "start"; });
    const double analytics = FirstTime(data + "/analytics_events.jsonl", [](const json& r) {
        return r.value("call", "") == "check_dependencies";
    });
    const double session = FirstTime(data + "/analytics_events.jsonl", [](const json& r) {
        return r.value("call", "") == "set_user_property" && r.value("name", "") == "session_id";
    });
    const double consent = ConsentTime(game, "update");
    ASSERT_GT(measurement, 0.0);
    EXPECT_LT(measurement, analytics);
    EXPECT_LE(analytics, session);
    EXPECT_GE(consent, kLoadingSeconds);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "prefs"}})["prefs"]["session_id"], 0);
}

// The analytics service's file tells the start-up story in its own order: the measurement
// partner first (its own file, same clock), then the analytics service, the session count, and
// the user's consent last, in the frame the loading screen goes away.
TEST(StartUpDriverTest, TheAnalyticsFileShowsConsentOnlyOnceTheLoadingScreenEnds) {
    struct Case {
        const char* region;
        // The consent callback the consent must come after.
        const char* after;
    };
    for (const Case& c : {Case{"other", "form_not_required"}, Case{"eea", "form_answered"}}) {
        TempDir dir;
        DriverProcess game(dir.path().string(), {"--region", c.region});
        const json hidden = game.Send(
            {{"cmd", "until"}, {"object", "loadingCanvas"}, {"active", false}, {"timeout", 30}});
        ASSERT_EQ(hidden["met"], true) << c.region;
        const double loadingEnd = hidden["seconds"].get<double>();
        EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "loading"}})["finished"], true);

        const std::string data = dir.path().string();
        const std::string file = data + "/analytics_events.jsonl";
        const auto partner =
            Records(data + "/measurement.jsonl", [](const json& r) { return IsCall(r, "start"); });
        const auto service =
            Records(file, [](const json& r) { return IsCall(r, "check_dependencies"); });
        const auto session = Records(file, [](const json& r) {
            return IsCall(r, "set_user_property") && r.value("name", "") == "session_id";
        });
        const auto consent = Records(file, [](const json& r) { return IsCall(r, "set_consent"); });
        ASSERT_EQ(partner.size(), 1u) << c.region;
        ASSERT_EQ(service.size(), 1u) << c.region;
        ASSERT_EQ(session.size(), 1u) << c.region;
        ASSERT_EQ(consent.size(), 1u) << c.region;

        const double tPartner = partner[0]["t"], tService = service[0]["t"];
        const double tSession = session[0]["t"], tConsent = consent[0]["t"];
        EXPECT_LT(tPartner, tService) << c.region;
        EXPECT_LE(tService, tSession) << c.region;
        EXPECT_LT(service[0]["seq"].get<int>(), session[0]["seq"].get<int>()) << c.region;
        EXPECT_LT(session[0]["seq"].get<int>(), consent[0]["seq"].get<int>()) << c.region;
        // After the bar and the car, after the consent service's answer, and in the frame the
        // loading screen was hidden.
        EXPECT_GE(tConsent, kLoadingSeconds) << c.region;
        EXPECT_GE(tConsent, ConsentTime(game, c.after)) << c.region;
        EXPECT_NEAR(tConsent, loadingEnd, 1.0 / 60 + 0.001) << c.region;
        EXPECT_LE(tConsent, loadingEnd + 0.001) << c.region;
        for (const char* kind :
             {"analytics_storage", "ad_storage", "ad_user_data", "ad_personalization"}) {
            EXPECT_EQ(consent[0][kind], "granted") << c.region << " " << kind;
        }
    }
}

TEST(StartUpDriverTest, InTheEeaTheConsentFormComesAtTheEndOfLoadingBeforeLevelOne) {
    TempDir dir;
    DriverProcess game(dir.path().string(), {"--region", "eea"});
    game.Send({{"cmd", "advance"}, {"seconds", kLoadingSeconds + 0.6}});
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "state"}})["state"], "LOADING");
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "object"}, {"name", "consentBox"}})["active"],
              true);
    EXPECT_EQ(
        game.Send({{"cmd", "query"}, {"what", "object"}, {"name", "loadingCanvas"}})["active"],
        true);
    EXPECT_GE(ConsentTime(game, "form_shown"), kLoadingSeconds);
    // The headless form answers itself after 2 s; level 1 follows.
    ASSERT_EQ(Until(game, "WAITDRAW")["met"], true);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "state"}})["level"], 1);
    EXPECT_GE(ConsentTime(game, "form_answered"), kLoadingSeconds + 2.0);
}

TEST(StartUpDriverTest, ALaterStartShowsTheLoadingScreenAgainAndThenTheSavedLevel) {
    TempDir dir;
    {
        DriverProcess first(dir.path().string());
        ASSERT_EQ(first.Send({{"cmd", "load_level"}, {"level", 3}})["ok"], true);
        first.Send({{"cmd", "frames"}, {"n", 5}});
        ASSERT_EQ(Until(first, "WAITDRAW")["met"], true);
        first.Send({{"cmd", "quit"}});
        first.Wait();
    }
    DriverProcess game(dir.path().string());
    game.Send({{"cmd", "advance"}, {"seconds", 3}});
    json loading = game.Send({{"cmd", "query"}, {"what", "loading"}});
    EXPECT_NEAR(loading["fraction"].get<double>(), 0.45, 0.01);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "state"}})["state"], "LOADING");
    json started = Until(game, "WAITDRAW");
    ASSERT_EQ(started["met"], true);
    EXPECT_GE(started["seconds"].get<double>() + 3, kLoadingSeconds);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "state"}})["level"], 3);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "prefs"}})["prefs"]["session_id"], 1);
    // The gate passed on the first start, so the consent service is not asked again and the
    // analytics service keeps the choice it was told then.
    const auto consent = Records(dir.path().string() + "/analytics_events.jsonl",
                                 [](const json& r) { return IsCall(r, "set_consent"); });
    EXPECT_EQ(consent.size(), 1u);
}

}  // namespace

namespace {

TEST(TestPanelDriverTest, WithTheSwitchCtrlShiftDOpensTheToolsAndEachUseIsReported) {
    TempDir dir;
    DriverProcess game(dir.path().string(), {"--test-panel"});
    ASSERT_EQ(Until(game, "WAITDRAW")["met"], true);
    game.Send({{"cmd", "tap"}, {"object", "buttonClosePopUp"}});
    ASSERT_EQ(
        game.Send({{"cmd", "key"}, {"key", "D"}, {"with", {"Left Ctrl", "Left Shift"}}})["ok"],
        true);
    EXPECT_EQ(game.Send({{"cmd", "query"}, {"what", "object"}, {"name", "testPanel"}})["active"],
              true);
    ASSERT_EQ(game.Send({{"cmd", "tap"}, {"object", "ResetShopButton"}})["ok"], true);
    game.Send({{"cmd", "frames"}, {"n", 40}});
    std::vector<std::string> clicks;
    const json events = game.Send({{"cmd", "query"}, {"what", "events"}});
    for (const json& e : events["events"]) {
        if (e["name"] != "button_click" || e["params"][0]["value"] != "dev_tool") continue;
        clicks.push_back(e["params"][1]["value"].get<std::string>());
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"button_open_dev_tool_True", "button_reset_shop"}));
}

}  // namespace
