// The game controller's flow played through the headless driver on the real game.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DriverProcess.h"
#include "tests/support/GameDriverFixture.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
using testing_support::DriverProcess;
using testing_support::TempDir;

namespace {

class GameFlowDriverTest : public testing_support::GameDriverFixture {};

TEST_F(GameFlowDriverTest, MissingLevelsFallBackToLevelOne) {
    for (int missing : {81, 0}) {
        LoadLevel(missing);
        EXPECT_EQ(State()["level"], 1) << missing;
        EXPECT_EQ(Query("object", "levelText")["text"], "Level 1") << missing;
    }
}

TEST_F(GameFlowDriverTest, BonusLevelLoadsUnderItsOwnTitleWithoutChangingTheLevel) {
    LoadLevel(10, true);
    EXPECT_EQ(Query("object", "levelText")["text"], "Bonus");
    EXPECT_EQ(State()["level"], 10);
    // No bonus level 9 ships: it is logged, and play goes on with level 90, which is past the
    // last level, so from level 1 again.
    driver.Send({{"cmd", "load_level"}, {"level", 90}, {"bonus", true}});
    driver.Send({{"cmd", "frames"}, {"n", 5}});
    EXPECT_EQ(Until("WAITDRAW")["met"], true);
    EXPECT_EQ(State()["level"], 1);
    EXPECT_EQ(Query("object", "levelText")["text"], "Level 1");
    bool logged = false;
    int errors = 0;
    json log = driver.Send({{"cmd", "query"}, {"what", "log"}});
    for (const auto& line : log["log"]) {
        if (line["text"] == "get Level bonus Failed:9") logged = true;
        const std::string text = line["text"];
        errors += line["level"] == "error" &&
                  text.rfind("Bonus level 9: Assets/Prefabs/LevelBonus/Level 9.prefab", 0) == 0;
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(errors, 1);
}

// A level jump sent the moment a car is lost lets the restart's advert run out and fade first,
// so the next stroke is drawn on the level asked for instead of landing on the fading card.
TEST_F(GameFlowDriverTest, AJumpRightAfterALossTakesTheNextStroke) {
    const json solution = Solution(13);
    LoadLevel(13);
    driver.Send({{"cmd", "stroke"}, {"points", solution["wrong"][0]["points"]}, {"seconds", 0.5}});
    ASSERT_EQ(Until("LOSE", 40)["met"], true);
    const json jump = driver.Send({{"cmd", "load_level"}, {"level", 13}});
    ASSERT_EQ(jump["state"], "WAITDRAW");
    EXPECT_EQ(State()["activePanels"], json::array());
    const json stroke =
        driver.Send({{"cmd", "stroke"}, {"points", solution["points"]}, {"seconds", 0.6}});
    EXPECT_EQ(stroke["state"], "PLAY");
    EXPECT_EQ(Until("WIN", 30)["met"], true);
}

TEST_F(GameFlowDriverTest, ThreeRestartsOfferTheSkipAndDecliningHidesIt) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "restartButton"}})["ok"], true);
        ASSERT_EQ(Query("object", "confirmPanelGO")["active"], true);
        EXPECT_EQ(Query("object", "headerText")["text"], "Do you want to replay this level ?");
        ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "confirmButton"}})["ok"], true);
        driver.Send({{"cmd", "frames"}, {"n", 5}});
        ASSERT_EQ(Until("WAITDRAW")["met"], true);
        EXPECT_EQ(State()["failedAttempts"], attempt);
        EXPECT_EQ(State()["timeScale"], 1.0);
    }
    EXPECT_EQ(Query("object", "PanelSkipLevel")["active"], true);
    // The decline button grows in after 2 s.
    driver.Send({{"cmd", "advance"}, {"seconds", 3}});
    ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "btnNoSkipLevel"}})["ok"], true);
    EXPECT_EQ(Query("object", "PanelSkipLevel")["active"], false);
    EXPECT_EQ(State()["failedAttempts"], 0);
    // The next offer comes after three more failures.
    Restart();
    Restart();
    EXPECT_FALSE(Active("PanelSkipLevel"));
    Restart();
    EXPECT_TRUE(Active("PanelSkipLevel"));
}

TEST_F(GameFlowDriverTest, ALostCarRestartsTheLevelTwoSecondsLaterAndTheWaitStopsInTheBackground) {
    // A short line far from the road: the car drives into the gap and is lost.
    json after =
        driver.Send({{"cmd", "stroke"},
                     {"points", json::array({json::array({3.0, 5.0}), json::array({3.6, 5.0})})},
                     {"seconds", 0.2}});
    EXPECT_EQ(after["state"], "PLAY");
    json lost = driver.Send({{"cmd", "until"}, {"state", "LOSE"}, {"timeout", 0.1}});
    EXPECT_EQ(lost["met"], false);
    // Wait until the car is gone, then leave the app for a while: the loss waits with the clock.
    for (int i = 0; i < 300; ++i) {
        json cars = State()["cars"];
        if (!cars.empty() && cars[0]["destroyed"] == true) break;
        driver.Send({{"cmd", "frames"}, {"n", 2}});
    }
    ASSERT_EQ(State()["cars"][0]["destroyed"], true);
    driver.Send({{"cmd", "background"}, {"seconds", 5}});
    EXPECT_EQ(State()["state"], "PLAY");
    EXPECT_EQ(State()["failedAttempts"], 0);
    ASSERT_EQ(Until("WAITDRAW", 5)["met"], true);
    EXPECT_EQ(State()["failedAttempts"], 1);
}

TEST_F(GameFlowDriverTest, TheNoInternetPanelFollowsTheNetworkWithinTenSeconds) {
    EXPECT_FALSE(Active("NoInternetPanel"));
    driver.Send({{"cmd", "network"}, {"reachable", false}});
    json shown = UntilActive("NoInternetPanel", true, 11);
    EXPECT_EQ(shown["met"], true);
    EXPECT_LE(shown["seconds"].get<double>(), 10.05);
    driver.Send({{"cmd", "network"}, {"reachable", true}});
    json hidden = UntilActive("NoInternetPanel", false, 11);
    EXPECT_EQ(hidden["met"], true);
    EXPECT_LE(hidden["seconds"].get<double>(), 10.05);
}

// No rewarded advert ever fills.
class NoRewardedAdvertTest : public testing_support::GameDriverFixture {
protected:
    NoRewardedAdvertTest()
        : GameDriverFixture({{{"cmd", "ads"}, {"config", {{"rewarded", {{"fill", false}}}}}}}) {}
};

TEST_F(NoRewardedAdvertTest, TwoPressesOnSkipShowOneNoticeForThreeSeconds) {
    for (int i = 0; i < 3; ++i)
        Restart();
    ASSERT_TRUE(Active("PanelSkipLevel"));
    ASSERT_EQ(Tap("btnSkipLevel")["ok"], true);
    Advance(1.0);
    ASSERT_EQ(Tap("btnSkipLevel")["ok"], true);
    EXPECT_TRUE(Active("noAdsAvailableText"));
    // Shown at the first press: gone 3 s later, not 3 s after the second press.
    Advance(1.9);
    EXPECT_TRUE(Active("noAdsAvailableText"));
    Advance(0.2);
    EXPECT_FALSE(Active("noAdsAvailableText"));
    EXPECT_TRUE(Active("PanelSkipLevel"));
    EXPECT_EQ(State()["state"], "WAITDRAW");
}

// The first-launch language choice reaches the level title and the hint, also of levels loaded
// later and of the bonus title.
TEST(GameLanguageDriverTest, TitleAndHintFollowTheChosenLanguage) {
    TempDir dir;
    DriverProcess driver(dir.path().string());
    auto text = [&](const std::string& name) {
        return driver.Send({{"cmd", "query"}, {"what", "object"}, {"name", name}})["text"];
    };
    ASSERT_EQ(driver.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 10}})["met"], true);
    ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "_languageBtnManager/PO"}})["ok"], true);
    ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "buttonClosePopUp"}})["ok"], true);
    EXPECT_EQ(text("levelText"), "Fase 1");
    EXPECT_EQ(text("secondaryCustomText"), "Desenhe uma ponte para o carro!");
    driver.Send({{"cmd", "load_level"}, {"level", 3}});
    driver.Send({{"cmd", "frames"}, {"n", 5}});
    EXPECT_EQ(text("levelText"), "Fase 3");
    EXPECT_EQ(text("secondaryCustomText"), "Construa um teto sobre a estrada!");
    driver.Send({{"cmd", "load_level"}, {"level", 10}, {"bonus", true}});
    driver.Send({{"cmd", "frames"}, {"n", 5}});
    EXPECT_EQ(text("levelText"), "Bônus");
}

}  // namespace
