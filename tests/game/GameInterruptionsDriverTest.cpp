// The game flow when play is interrupted (the app sent away, a lost release, the network gone)
// played through the headless driver on the real game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/SqliteKeyValueStore.h"
#include "tests/support/DriverProcess.h"
#include "tests/support/GameDriverFixture.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

class GameInterruptionsDriverTest : public testing_support::GameDriverFixture {
protected:
    explicit GameInterruptionsDriverTest(const std::vector<json>& beforeStart = {})
        : GameDriverFixture(beforeStart) {}
    void Frames(int n) { driver.Send({{"cmd", "frames"}, {"n", n}}); }
    void Press(double x, double y) {
        ASSERT_EQ(driver.Send({{"cmd", "press"}, {"x", x}, {"y", y}})["ok"], true);
        Frames(1);
    }
    void Move(double x, double y) {
        ASSERT_EQ(driver.Send({{"cmd", "move"}, {"x", x}, {"y", y}})["ok"], true);
        Frames(1);
    }
    void Release() {
        ASSERT_EQ(driver.Send({{"cmd", "release"}})["ok"], true);
        Frames(1);
    }
    // Draws part of level 1's bridge and stops with the finger still down.
    void OpenStroke() {
        Press(-2.6, -1.8);
        for (double x = -2.2; x <= 0.0; x += 0.4)
            Move(x, -1.8);
    }
    int Lines() { return State()["lines"].get<int>(); }
};

TEST_F(GameInterruptionsDriverTest, AStrokeCutOffByTheBackgroundLeavesNoLineBehind) {
    OpenStroke();
    ASSERT_EQ(Lines(), 1);
    driver.Send({{"cmd", "background"}, {"seconds", 2}});
    Frames(2);
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(State()["state"], "WAITDRAW");
    // The release that comes late finishes nothing; a fresh stroke plays as usual.
    Release();
    EXPECT_EQ(State()["state"], "WAITDRAW");
    json after = driver.Send(
        {{"cmd", "stroke"}, {"points", {{-2.6, -1.85}, {2.6, -1.85}}}, {"seconds", 0.5}});
    EXPECT_EQ(after["state"], "PLAY");
    EXPECT_EQ(Lines(), 1);
    EXPECT_EQ(Until("WIN", 15)["met"], true);
}

TEST_F(GameInterruptionsDriverTest, ASecondPressWithoutAReleaseKeepsOneLine) {
    OpenStroke();
    // The release was lost: the next press starts over.
    Press(-2.6, -1.8);
    for (double x = -2.2; x <= 2.6; x += 0.4)
        Move(x, -1.8);
    Move(2.6, -1.8);
    Release();
    EXPECT_EQ(State()["state"], "PLAY");
    EXPECT_EQ(Lines(), 1);
}

TEST_F(GameInterruptionsDriverTest, ANewLevelStartsWithNoLineEvenFromAnOpenStroke) {
    OpenStroke();
    ASSERT_EQ(Lines(), 1);
    LoadLevel(2);
    EXPECT_EQ(Lines(), 0);
    Release();
    EXPECT_EQ(State()["state"], "WAITDRAW");
    EXPECT_EQ(Lines(), 0);
}

TEST_F(GameInterruptionsDriverTest, TheRestartQuestionKeepsTheGameStillThroughABackgroundTrip) {
    // The cars are on their way when the player asks for a restart.
    json after = driver.Send(
        {{"cmd", "stroke"}, {"points", {{-2.6, -1.85}, {2.6, -1.85}}}, {"seconds", 0.5}});
    ASSERT_EQ(after["state"], "PLAY");
    ASSERT_EQ(Tap("restartButton")["ok"], true);
    ASSERT_TRUE(Active("confirmPanelGO"));
    ASSERT_EQ(State()["timeScale"], 0.0);
    for (double away : {2.0, 40.0}) {
        driver.Send({{"cmd", "background"}, {"seconds", away}});
        Advance(1);
        EXPECT_EQ(State()["timeScale"], 0.0) << away;
    }
    // Still held: the car cannot have won behind the question.
    Advance(10);
    EXPECT_EQ(State()["state"], "PLAY");
    ASSERT_EQ(Tap("cancelButton")["ok"], true);
    EXPECT_EQ(State()["timeScale"], 1.0);
    EXPECT_EQ(Until("WIN", 15)["met"], true);
}

TEST_F(GameInterruptionsDriverTest, BackClosesTheTopmostPanelAndDoesNothingInPlay) {
    auto back = [&] { ASSERT_EQ(driver.Send({{"cmd", "key"}, {"key", "Escape"}})["ok"], true); };
    // The restart question: back is its "No".
    ASSERT_EQ(Tap("restartButton")["ok"], true);
    ASSERT_TRUE(Active("confirmPanelGO"));
    back();
    Frames(2);
    EXPECT_FALSE(Active("confirmPanelGO"));
    EXPECT_EQ(State()["timeScale"], 1.0);
    EXPECT_EQ(State()["failedAttempts"], 0);
    // The settings panel.
    ASSERT_EQ(Tap("settingButton")["ok"], true);
    Advance(1);
    ASSERT_TRUE(Active("canvasSetting"));
    back();
    Advance(1);
    EXPECT_FALSE(Active("canvasSetting"));
    // In play it does nothing: no panel, no pause, the car drives on.
    json after = driver.Send(
        {{"cmd", "stroke"}, {"points", {{-2.6, -1.85}, {2.6, -1.85}}}, {"seconds", 0.5}});
    ASSERT_EQ(after["state"], "PLAY");
    back();
    Frames(2);
    EXPECT_EQ(State()["state"], "PLAY");
    EXPECT_EQ(State()["timeScale"], 1.0);
    EXPECT_FALSE(Active("canvasSetting"));
    EXPECT_FALSE(Active("confirmPanelGO"));
    EXPECT_EQ(Until("WIN", 15)["met"], true);
}

// How many advert shows of `format` the local services were asked for so far.
int Shows(DriverProcess& driver, const std::string& format) {
    int n = 0;
    const json ads = driver.Send({{"cmd", "query"}, {"what", "ads"}});
    for (const auto& record : ads["ads"]) {
        n += record.value("op", "") == "show" && record.value("format", "") == format;
    }
    return n;
}

int LoggedTimes(DriverProcess& driver, const std::string& text) {
    int n = 0;
    const json log = driver.Send({{"cmd", "query"}, {"what", "log"}});
    for (const auto& line : log["log"])
        n += line["text"] == text;
    return n;
}

// Adverts that stay up a while: an interstitial for 3 s, a rewarded one for 8 s.
class LongAdvertsTest : public GameInterruptionsDriverTest {
protected:
    LongAdvertsTest()
        : GameInterruptionsDriverTest({{{"cmd", "ads"},
                                        {"config",
                                         {{"interstitial", {{"watch_seconds", 3}}},
                                          {"rewarded", {{"watch_seconds", 8}}}}}}}) {}
};

TEST_F(LongAdvertsTest, ALevelStaysInPlaceUntilTheRestartAdvertCoversIt) {
    LoadLevel(2);
    Advance(2);  // the first interstitial has loaded
    json after = driver.Send(
        {{"cmd", "stroke"}, {"points", {{-2.6, -2.3}, {-1.0, -1.8}}}, {"seconds", 0.3}});
    ASSERT_EQ(after["state"], "PLAY");
    ASSERT_EQ(Tap("restartButton")["ok"], true);
    ASSERT_EQ(Tap("confirmButton")["ok"], true);
    Frames(2);
    ASSERT_EQ(Shows(driver, "interstitial"), 1);
    // Behind the advert: the level and its line as they were, and no outcome of their own.
    EXPECT_EQ(Query("object", "Level 2")["active"], true);
    EXPECT_EQ(Lines(), 1);
    Advance(2);
    EXPECT_EQ(Query("object", "Level 2")["active"], true);
    EXPECT_EQ(LoggedTimes(driver, "Change game state: WIN"), 0);
    EXPECT_EQ(LoggedTimes(driver, "Change game state: LOSE"), 0);
    // Closed: a fresh attempt, set up once.
    ASSERT_EQ(Until("WAITDRAW", 5)["met"], true);
    Advance(1);
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(State()["failedAttempts"], 1);
    EXPECT_EQ(LoggedTimes(driver, "Change game state: WAITDRAW"), 3);  // start, load, restart
}

TEST_F(LongAdvertsTest, ACarLostDuringTheSkipAdvertStacksNoSecondAdvert) {
    LoadLevel(2);
    for (int i = 0; i < 3; ++i) {
        Restart();
        Advance(4);  // the first restart's advert closes
    }
    ASSERT_TRUE(Active("PanelSkipLevel"));
    // The restart advert is due again; the skip advert stays up long enough for the loss.
    Advance(61);
    const int interstitials = Shows(driver, "interstitial");
    const int loads = LoggedTimes(driver, "Change game state: WAITDRAW");
    // A line that saves nobody: the car drives into the gap.
    json after =
        driver.Send({{"cmd", "stroke"}, {"points", {{3.0, 5.0}, {3.6, 5.0}}}, {"seconds", 0.2}});
    ASSERT_EQ(after["state"], "PLAY");
    ASSERT_EQ(Tap("btnSkipLevel")["ok"], true);
    Advance(6);
    EXPECT_EQ(Shows(driver, "rewarded"), 1);
    EXPECT_EQ(Shows(driver, "interstitial"), interstitials);
    // The car was lost behind the advert, and the level is still there.
    const json cars = State()["cars"];
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]["destroyed"], true);
    // The skip's advert decides: the level counts as won, and nothing is set up behind it.
    ASSERT_EQ(Until("WIN", 5)["met"], true);
    Advance(3);
    EXPECT_EQ(State()["state"], "WIN");
    EXPECT_EQ(Shows(driver, "interstitial"), interstitials);
    EXPECT_EQ(LoggedTimes(driver, "Change game state: LOSE"), 0);
    EXPECT_EQ(LoggedTimes(driver, "Change game state: WAITDRAW"), loads);
}

// A first start in the consent region asks two questions: the privacy consent (behind the
// loading screen) and the language. Never both on screen at once.
TEST(FirstLaunchQuestionsDriverTest, OneQuestionAtATime) {
    TempDir dir;
    DriverProcess driver(dir.path().string(), {"--region", "eea"});
    auto active = [&](const std::string& name) {
        return driver.Send({{"cmd", "query"}, {"what", "object"}, {"name", name}})
            .value("active", false);
    };
    bool sawConsent = false, sawLanguage = false;
    for (int i = 0; i < 120 && !sawLanguage; ++i) {
        driver.Send({{"cmd", "advance"}, {"seconds", 0.25}});
        const bool consent = active("consentForm");
        // The loading screen covers the game canvas, the language question included.
        const bool language = active("languagePopup") && !active("loadingCanvas");
        EXPECT_FALSE(consent && language) << "both questions at " << (i + 1) * 0.25 << " s";
        sawConsent = sawConsent || consent;
        sawLanguage = sawLanguage || language;
    }
    EXPECT_TRUE(sawConsent);
    EXPECT_TRUE(sawLanguage);
}

// Without network no level loads; the game waits with the no-internet panel up and loads the
// player's level once the connectivity check sees the network again.
TEST(OfflineStartDriverTest, AFirstLaunchWithoutNetworkLoadsLevelOneWhenTheNetworkReturns) {
    TempDir dir;
    DriverProcess driver(dir.path().string());
    driver.Send({{"cmd", "network"}, {"reachable", false}});
    json waited = driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 15}});
    EXPECT_EQ(waited["met"], false);
    EXPECT_EQ(
        driver.Send({{"cmd", "query"}, {"what", "object"}, {"name", "NoInternetPanel"}})["active"],
        true);
    driver.Send({{"cmd", "network"}, {"reachable", true}});
    json loaded = driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 11}});
    EXPECT_EQ(loaded["met"], true);
    EXPECT_LE(loaded["seconds"].get<double>(), 10.1);
    json state = driver.Send({{"cmd", "query"}, {"what", "state"}});
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(
        driver.Send({{"cmd", "query"}, {"what", "object"}, {"name", "NoInternetPanel"}})["active"],
        false);
}

TEST(OfflineStartDriverTest, AReturningPlayerOfflineSeesTheSavedLevelAndGetsItBack) {
    TempDir dir;
    {
        // A player who reached level 5 and has not been asked for consent yet.
        auto saved = engine::SqliteKeyValueStore::Open(dir.File("prefs.db"));
        saved->SetInt("level", 5);
        saved->SetInt("playedLevel", 5);
        saved->SetInt("LAN", 0);
    }
    DriverProcess driver(dir.path().string());
    driver.Send({{"cmd", "network"}, {"reachable", false}});
    driver.Send({{"cmd", "advance"}, {"seconds", 12}});  // past the loading screen
    auto text = [&](const std::string& name) {
        return driver.Send({{"cmd", "query"}, {"what", "object"}, {"name", name}})["text"];
    };
    EXPECT_EQ(text("levelText"), "Level 5");
    EXPECT_EQ(driver.Send({{"cmd", "query"}, {"what", "state"}})["state"], "LOADING");
    driver.Send({{"cmd", "network"}, {"reachable", true}});
    ASSERT_EQ(driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 11}})["met"], true);
    EXPECT_EQ(driver.Send({{"cmd", "query"}, {"what", "state"}})["level"], 5);
    EXPECT_EQ(text("levelText"), "Level 5");
}

// Winning the last level with the network off: the level after it does not exist, play would
// go on from level 1, which cannot load offline. The game waits for the network instead of
// standing still over an empty scene.
TEST_F(GameInterruptionsDriverTest, TheLevelAfterTheLastOneWaitsForTheNetworkAndThenPlays) {
    driver.Send({{"cmd", "network"}, {"reachable", false}});
    driver.Send({{"cmd", "load_level"}, {"level", 81}});
    Advance(12);
    EXPECT_TRUE(Active("NoInternetPanel"));
    EXPECT_NE(State()["state"], "WAITDRAW");
    driver.Send({{"cmd", "network"}, {"reachable", true}});
    ASSERT_EQ(Until("WAITDRAW", 11)["met"], true);
    EXPECT_EQ(State()["level"], 1);
    EXPECT_FALSE(Active("NoInternetPanel"));
    json after = driver.Send(
        {{"cmd", "stroke"}, {"points", {{-2.6, -1.85}, {2.6, -1.85}}}, {"seconds", 0.5}});
    EXPECT_EQ(after["state"], "PLAY");
}

}  // namespace
