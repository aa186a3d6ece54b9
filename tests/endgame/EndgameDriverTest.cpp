// The end of a level played on the real game through the headless driver: the win panel and its
// coins, the advert multiplier, the item claim, the bonus offer, and level jumps made while
// any of them is open.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/GameDriverFixture.h"
#include "tests/support/TempDir.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The base reward of a normal level is drawn from [20, 41).
constexpr int kMinReward = 20;
constexpr int kMaxReward = 40;
// From the win to the decline button having grown: 1 s, a frame and 2 s, then 0.5 s.
constexpr double kDeclineReady = 3.6;

class EndgameDriverTest : public testing_support::GameDriverFixture {
protected:
    explicit EndgameDriverTest(const std::vector<json>& beforeStart = {},
                               const std::string& binary = PLUMORA_BINARY)
        : GameDriverFixture(beforeStart, binary) {}

    // Sets `level` up and plays its recorded solution to the win.
    void Win(int level) {
        LoadLevel(level);
        DrawSolution(level);
        ASSERT_EQ(Until("WIN", 30)["met"], true);
        CloseRatingIfAsked();
    }
    // Every fifth level asks for a rating first (until one is sent); closing it brings the win
    // panel.
    void CloseRatingIfAsked() {
        driver.Send({{"cmd", "frames"}, {"n", 1}});
        if (Active("RatePanel")) {
            Advance(1.1);
            ASSERT_EQ(Tap("closeRateButton")["ok"], true);
            ASSERT_EQ(UntilActive("RatePanel", false, 3)["met"], true);
        }
    }
    // Wins `level` and waits until both buttons of the win panel can be pressed.
    void WinAndWaitForButtons(int level) {
        Win(level);
        Advance(kDeclineReady);
        ASSERT_EQ(Query("object", "declineButton")["interactable"], true);
    }
    std::string Text(const std::string& object) {
        return Query("object", object).value("text", std::string("<none>"));
    }
    int Number(const std::string& object) { return std::stoi(Text(object)); }
    json Prefs() { return Query("prefs")["prefs"]; }
    int Coins() { return Prefs().value("coin", 0); }
    std::vector<std::string> Panels() { return State()["activePanels"]; }
    // "format:placement" of every full-screen advert the mediation service was asked to show
    // (a rewarded advert's placement stays in the game: see the "show_rewarded_ads" event).
    std::vector<std::string> Shows() {
        std::vector<std::string> shows;
        const json ads = Query("ads");
        for (const auto& record : ads["ads"]) {
            if (record.value("op", "") == "show") {
                shows.push_back(record.value("format", "") + ":" + record.value("placement", ""));
            }
        }
        return shows;
    }
    bool Shown(const std::string& show) { return std::ranges::count(Shows(), show) > 0; }
    // The values of parameter `param` of every event named `name`, in order.
    std::vector<std::string> EventValues(const std::string& name, const std::string& param) {
        std::vector<std::string> values;
        const json events = Query("events");
        for (const auto& event : events["events"]) {
            if (event["name"] != name) continue;
            for (const auto& p : event["params"]) {
                if (p["name"] == param && p["value"].is_string()) values.push_back(p["value"]);
            }
        }
        return values;
    }
    bool Reported(const std::string& name, const std::string& value) {
        const std::string param = name == "button_click" ? "name" : "placement";
        return std::ranges::count(EventValues(name, param), value) > 0;
    }
    std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> names;
        const json audio = Query("audio");
        for (const auto& s : audio["sounds"]) {
            if (s["op"] == "play") names.push_back(s["name"]);
        }
        return names;
    }
    // Waits for the next level to be set up after a panel closed.
    void UntilNextLevel(double timeout = 20) {
        ASSERT_EQ(UntilActive("AdsCoverPanel", false, timeout)["met"], true);
        driver.Send({{"cmd", "frames"}, {"n", 5}});
        ASSERT_EQ(Until("WAITDRAW", timeout)["met"], true);
    }
};

// Interstitials never fill, so declining pays at once.
class NoInterstitialTest : public EndgameDriverTest {
protected:
    NoInterstitialTest()
        : EndgameDriverTest({{{"cmd", "ads"}, {"config", {{"interstitial", {{"fill", false}}}}}}}) {
    }
};

TEST_F(NoInterstitialTest, DecliningCountsTheBaseRewardIntoTheBalanceAndTheNextLevelFollows) {
    Win(1);
    Advance(1.7);
    EXPECT_EQ(Panels(), std::vector<std::string>{"panelWinGame"});
    const int reward = Number("rewardCoinText");
    EXPECT_GE(reward, kMinReward);
    EXPECT_LE(reward, kMaxReward);
    EXPECT_EQ(Text("invText"), "0");
    // The decline button follows two seconds after the advert button.
    EXPECT_FALSE(Active("declineButton"));
    EXPECT_EQ(Tap("declineButton")["ok"], false);
    Advance(kDeclineReady - 1.7);
    ASSERT_EQ(Tap("declineButton")["ok"], true);
    // The coins gather for a second, then the counter counts up.
    Advance(1.2);
    EXPECT_LT(Number("invText"), reward);
    EXPECT_EQ(Coins(), 0);
    Advance(1.0);
    EXPECT_EQ(Number("invText"), reward);
    EXPECT_EQ(Coins(), reward);
    UntilNextLevel();
    EXPECT_EQ(State()["level"], 2);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(Reported("button_click", "button_no_thanks"));
    EXPECT_TRUE(Reported("button_click", "close_win_panel"));
    const std::vector<std::string> sounds = SoundsPlayed();
    for (const char* sound : {"RaceComplete", "ButtonClick", "Coin"})
        EXPECT_EQ(std::ranges::count(sounds, sound) > 0, true) << sound;
    EXPECT_EQ(std::ranges::count(sounds, "Coin"), 8);
}

TEST_F(EndgameDriverTest, DecliningShowsTheInterstitialBeforeTheCoins) {
    // Level 1 never shows an interstitial.
    WinAndWaitForButtons(3);
    const int reward = Number("rewardCoinText");
    ASSERT_EQ(Tap("declineButton")["ok"], true);
    Advance(1.0);
    EXPECT_TRUE(Shown("interstitial:No_Claim_Bonus_Coin"));
    EXPECT_EQ(Panels(), (std::vector<std::string>{"panelWinGame", "testAdCard"}));
    UntilNextLevel();
    EXPECT_EQ(Coins(), reward);
}

TEST_F(EndgameDriverTest, AWatchedAdvertPaysTheAmountTheSliderStoppedAt) {
    WinAndWaitForButtons(1);
    const int reward = Number("rewardCoinText");
    ASSERT_EQ(Tap("viewAdsButton")["ok"], true);
    const int multiplied = Number("coinAdsText");
    EXPECT_EQ(multiplied % reward, 0);
    EXPECT_GE(multiplied / reward, 2);
    EXPECT_LE(multiplied / reward, 5);
    const double slider = Query("object", "sliderRandom")["value"];
    Advance(2.0);
    // Stopped: the slider and the amount stay while the advert runs.
    EXPECT_EQ(Query("object", "sliderRandom")["value"], slider);
    UntilNextLevel(30);
    EXPECT_EQ(Coins(), multiplied);
    EXPECT_TRUE(Reported("show_rewarded_ads", "Claim_Bonus_Coin"));
    EXPECT_TRUE(Reported("button_click", "button_bonus_coin"));
    EXPECT_TRUE(Reported("rewarded_ads_success", "end_game_bonus_coin_success"));
}

TEST_F(EndgameDriverTest, ABonusLevelPaysFiftyOrTwoToFiveTimesThatForAnAdvert) {
    LoadLevel(10, true);
    std::ifstream in(std::string(PLUMORA_SOURCE_DIR) + "/tests/levels/solutions/bonus-1.json");
    const json solution = json::parse(in);
    driver.Send(
        {{"cmd", "stroke"}, {"points", solution["points"]}, {"seconds", solution["seconds"]}});
    ASSERT_EQ(Until("WIN", 30)["met"], true);
    CloseRatingIfAsked();
    Advance(kDeclineReady);
    EXPECT_EQ(Number("rewardCoinText"), 50);
    // No item preview on a bonus win.
    EXPECT_FALSE(Active("grayRewardImage"));
    ASSERT_EQ(Tap("viewAdsButton")["ok"], true);
    const int paid = Number("coinAdsText");
    EXPECT_TRUE(paid == 100 || paid == 150 || paid == 200 || paid == 250) << paid;
    UntilNextLevel(30);
    EXPECT_EQ(Coins(), paid);
    // After the bonus level the level number stays: level 10 follows, with no claim.
    EXPECT_EQ(State()["level"], 10);
    EXPECT_EQ(Text("levelText"), "Level 10");
}

// Rewarded adverts load but fail when shown.
class RewardedDisplayFailsTest : public EndgameDriverTest {
protected:
    RewardedDisplayFailsTest()
        : EndgameDriverTest(
              {{{"cmd", "ads"}, {"config", {{"rewarded", {{"display_fails", true}}}}}}}) {}
};

TEST_F(RewardedDisplayFailsTest, AnAdvertThatCannotShowStillPaysTheBaseReward) {
    WinAndWaitForButtons(1);
    const int reward = Number("rewardCoinText");
    ASSERT_EQ(Tap("viewAdsButton")["ok"], true);
    UntilNextLevel(30);
    EXPECT_EQ(State()["level"], 2);
    EXPECT_EQ(Coins(), reward);
    EXPECT_TRUE(Reported("rewarded_ads_success", "end_game_bonus_coin_failed"));
}

// Rewarded adverts close before they grant their reward.
class RewardNotEarnedTest : public EndgameDriverTest {
protected:
    RewardNotEarnedTest()
        : EndgameDriverTest({{{"cmd", "ads"}, {"config", {{"rewarded", {{"reward", false}}}}}}}) {}
};

TEST_F(RewardNotEarnedTest, AnAdvertNotWatchedToTheEndLeavesThePanelForAnotherTry) {
    WinAndWaitForButtons(1);
    ASSERT_EQ(Tap("viewAdsButton")["ok"], true);
    ASSERT_EQ(UntilActive("failedRewardAdsText", true, 10)["met"], true);
    Advance(0.5);
    EXPECT_EQ(Panels(), std::vector<std::string>{"panelWinGame"});
    EXPECT_EQ(Query("object", "viewAdsButton")["interactable"], true);
    EXPECT_EQ(Query("object", "declineButton")["interactable"], true);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(State()["state"], "WIN");
}

TEST_F(EndgameDriverTest, AWinBySkippingTheLevelOpensTheSameWinPanel) {
    for (int i = 0; i < 3; ++i)
        Restart();
    ASSERT_TRUE(Active("PanelSkipLevel"));
    ASSERT_EQ(Tap("btnSkipLevel")["ok"], true);
    ASSERT_EQ(Until("WIN", 15)["met"], true);
    ASSERT_EQ(UntilActive("panelWinGame", true, 5)["met"], true);
    const int reward = Number("rewardCoinText");
    EXPECT_GE(reward, kMinReward);
    EXPECT_LE(reward, kMaxReward);
    Advance(kDeclineReady);
    ASSERT_EQ(Tap("declineButton")["ok"], true);
    UntilNextLevel();
    EXPECT_EQ(State()["level"], 2);
    EXPECT_EQ(Coins(), reward);
}

TEST_F(NoInterstitialTest, ATrailClaimShowsNewSmokeWithOneLiveCopyAndDecliningMovesOn) {
    WinAndWaitForButtons(5);
    // The win panel previews the trail of this very level.
    EXPECT_TRUE(Query("object", "grayRewardImage/smoke_1_shop")["active"]);
    ASSERT_EQ(Tap("declineButton")["ok"], true);
    ASSERT_EQ(UntilActive("panelRewardClaim", true, 10)["met"], true);
    driver.Send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(Text("claimTitle"), "NEW SMOKE");
    // The preview's copy is gone before the claim makes its own.
    EXPECT_EQ(Query("object", "grayRewardImage/smoke_1_shop")["ok"], false);
    EXPECT_EQ(Query("object", "imageReward/smoke_1_shop")["active"], true);
    // The buttons work only once they have grown.
    EXPECT_EQ(Tap("noClaimRewardButton")["ok"], false);
    Advance(0.6);
    EXPECT_EQ(Panels(), std::vector<std::string>{"panelRewardClaim"});
    ASSERT_EQ(Tap("noClaimRewardButton")["ok"], true);
    UntilNextLevel();
    EXPECT_EQ(State()["level"], 6);
    EXPECT_EQ(Prefs()["current_smoke"], 0);
    // The next win panel (previewing a theme) destroys the claim's copy.
    Win(6);
    Advance(1.6);
    EXPECT_EQ(Query("object", "imageReward/smoke_1_shop")["ok"], false);
    EXPECT_EQ(Query("object", "grayRewardImage/smoke_1_shop")["ok"], false);
}

TEST_F(NoInterstitialTest, AClaimedCarIsOwnedAndInUseWhenTheNextLevelStarts) {
    WinAndWaitForButtons(2);
    ASSERT_EQ(Tap("declineButton")["ok"], true);
    ASSERT_EQ(UntilActive("panelRewardClaim", true, 10)["met"], true);
    EXPECT_EQ(Text("claimTitle"), "NEW CAR");
    Advance(0.6);
    ASSERT_EQ(Tap("claimRewardButton")["ok"], true);
    UntilNextLevel(30);
    EXPECT_EQ(State()["level"], 3);
    const json prefs = Prefs();
    EXPECT_EQ(prefs["current_car"], 1);
    EXPECT_EQ(prefs["purchased_car"], "0+1");
    EXPECT_TRUE(Reported("show_rewarded_ads", "Claim_Item"));
    EXPECT_TRUE(Reported("rewarded_ads_success", "button_gameplay_claim_item"));
}

TEST_F(EndgameDriverTest, DecliningAClaimShowsItsInterstitialAndKeepsTheCarInUse) {
    WinAndWaitForButtons(2);
    // The coins for a rewarded advert, so that no interstitial has been shown yet.
    ASSERT_EQ(Tap("viewAdsButton")["ok"], true);
    ASSERT_EQ(UntilActive("panelRewardClaim", true, 20)["met"], true);
    Advance(0.6);
    ASSERT_EQ(Tap("noClaimRewardButton")["ok"], true);
    UntilNextLevel(30);
    EXPECT_EQ(State()["level"], 3);
    EXPECT_TRUE(Shown("interstitial:No_Claim_Item_Reward"));
    EXPECT_TRUE(Reported("interstitial_ads_success", "end_game_no_claim_item_reward"));
    EXPECT_EQ(Prefs()["current_car"], 0);
}

TEST_F(NoInterstitialTest, LevelNineOffersTheFirstBonusLevelForFree) {
    WinAndWaitForButtons(9);
    ASSERT_EQ(Tap("declineButton")["ok"], true);
    ASSERT_EQ(UntilActive("panelAskLevelBonus", true, 10)["met"], true);
    EXPECT_TRUE(Active("freeTag"));
    EXPECT_EQ(Query("object", "ToBonusLevelButton")["interactable"], false);
    Advance(0.6);
    EXPECT_EQ(Panels(), std::vector<std::string>{"panelAskLevelBonus"});
    ASSERT_EQ(Tap("ToBonusLevelButton")["ok"], true);
    UntilNextLevel();
    EXPECT_EQ(Text("levelText"), "Bonus");
    EXPECT_EQ(State()["level"], 10);
    for (const std::string& show : Shows())
        EXPECT_EQ(show.rfind("rewarded:", 0), std::string::npos) << show;
}

// The game installed as a package lays it out (bin/plumora beside share/plumora/assets), on a
// copy of the shipped assets that a test may damage.
class InstalledCopy {
protected:
    explicit InstalledCopy(const std::function<void(const fs::path& assets)>& damage) {
        fs::create_directories(root_.path() / "bin");
        fs::create_directories(root_.path() / "share" / "plumora");
        fs::copy_file(PLUMORA_BINARY, installedBinary());
        fs::copy(PLUMORA_ASSET_DIR, root_.path() / "share" / "plumora" / "assets",
                 fs::copy_options::recursive);
        damage(root_.path() / "share" / "plumora" / "assets");
    }
    std::string installedBinary() const { return (root_.path() / "bin" / "plumora").string(); }

private:
    testing_support::TempDir root_;
};

// What is wrong with bonus level 1's file, and what the error names.
struct DamagedBonus {
    const char* name;
    std::function<void(const fs::path& assets)> damage;
    const char* named;
};

// Named by its case, so that the test's name stays the same from run to run.
void PrintTo(const DamagedBonus& c, std::ostream* out) {
    *out << c.name;
}

constexpr const char* kBonusOne = "Assets/Prefabs/LevelBonus/Level 1.prefab";

// The copy comes first, so that it is in place before the game starts and still there when it
// quits.
class DamagedBonusTest : private InstalledCopy,
                         public EndgameDriverTest,
                         public testing::WithParamInterface<DamagedBonus> {
protected:
    DamagedBonusTest()
        : InstalledCopy(GetParam().damage),
          EndgameDriverTest({{{"cmd", "ads"}, {"config", {{"interstitial", {{"fill", false}}}}}}},
                            installedBinary()) {}
};

TEST_P(DamagedBonusTest, AcceptingTheOfferTellsThePlayerAndTheNextLevelFollowsWithTheCoins) {
    WinAndWaitForButtons(9);
    ASSERT_EQ(Tap("declineButton")["ok"], true);
    ASSERT_EQ(UntilActive("panelAskLevelBonus", true, 10)["met"], true);
    Advance(0.6);
    const int coins = Coins();
    EXPECT_GE(coins, kMinReward);
    ASSERT_EQ(Tap("ToBonusLevelButton")["ok"], true);
    UntilNextLevel();
    EXPECT_EQ(Text("levelText"), "Level 10");
    EXPECT_EQ(State()["level"], 10);
    EXPECT_EQ(Coins(), coins);
    EXPECT_TRUE(Active("bonusLevelFailedText"));
    EXPECT_EQ(Text("bonusLevelFailedText"),
              "This bonus level cannot be loaded\nPlay goes on with the next level");
    std::vector<std::string> errors;
    const json log = Query("log");
    for (const auto& line : log["log"]) {
        const std::string text = line["text"];
        if (line["level"] == "error" && text.rfind("Bonus level 1: ", 0) == 0)
            errors.push_back(text);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().named), std::string::npos) << errors[0];
    // And play goes on: level 10 is there to be won.
    DrawSolution(10);
    EXPECT_EQ(Until("WIN", 30)["met"], true);
}

INSTANTIATE_TEST_SUITE_P(
    Bonus, DamagedBonusTest,
    testing::Values(DamagedBonus{"FileMissing",
                                 [](const fs::path& assets) {
                                     fs::remove(assets / "prefabs" / "levels" / "bonus-1.json");
                                 },
                                 "prefabs/levels/bonus-1.json"},
                    DamagedBonus{"FileNotALevel",
                                 [](const fs::path& assets) {
                                     std::ofstream(assets / "prefabs" / "levels" / "bonus-1.json")
                                         << "{\"name\": \"Level 1\", \"children\": [";
                                 },
                                 "prefabs/levels/bonus-1.json"},
                    DamagedBonus{"NotInTheCatalogue",
                                 [](const fs::path& assets) {
                                     std::ifstream in(assets / "catalogue.json");
                                     json catalogue = json::parse(in);
                                     in.close();
                                     ASSERT_EQ(catalogue["entries"].erase(kBonusOne), 1u);
                                     std::ofstream(assets / "catalogue.json") << catalogue.dump(2);
                                 },
                                 kBonusOne}),
    [](const testing::TestParamInfo<DamagedBonus>& info) { return std::string(info.param.name); });

// A level jump made from any end-of-level panel lands on the level asked for, with nothing of
// the panel's flow left to fire later.
struct JumpCase {
    const char* name;
    int won;
    const char* panel;
    // Taps before the jump (the win panel's decline, say).
    std::vector<std::string> taps;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const JumpCase& c, std::ostream* os) {
    *os << c.name;
}

class JumpFromPanelTest : public EndgameDriverTest, public testing::WithParamInterface<JumpCase> {};

TEST_P(JumpFromPanelTest, LandsOnTheLevelAskedForAndNothingStaysArmed) {
    const JumpCase& c = GetParam();
    WinAndWaitForButtons(c.won);
    for (const std::string& tap : c.taps) {
        ASSERT_EQ(Tap(tap)["ok"], true);
        Advance(0.2);
    }
    ASSERT_EQ(UntilActive(c.panel, true, 20)["met"], true);
    const int coins = Coins();
    const json answer = driver.Send({{"cmd", "load_level"}, {"level", 4}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["level"], 4);
    EXPECT_EQ(answer["state"], "WAITDRAW");
    EXPECT_TRUE(Panels().empty() || Panels() == std::vector<std::string>{"testAdCard"});
    // Whatever the flow was waiting for (an advert, a count, a grow) comes and changes nothing.
    Advance(12);
    EXPECT_EQ(State()["level"], 4);
    EXPECT_EQ(State()["state"], "WAITDRAW");
    EXPECT_EQ(Coins(), coins);
    EXPECT_TRUE(Panels().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, JumpFromPanelTest,
    testing::Values(JumpCase{"WinPanel", 1, "panelWinGame", {}},
                    JumpCase{"RewardedAdvertShowing", 1, "testAdCard", {"viewAdsButton"}},
                    JumpCase{"CoinsCounting", 1, "coin 0", {"declineButton"}},
                    JumpCase{"Claim", 2, "panelRewardClaim", {"declineButton"}},
                    JumpCase{"BonusOffer", 9, "panelAskLevelBonus", {"declineButton"}}),
    [](const testing::TestParamInfo<JumpCase>& info) { return info.param.name; });

TEST_F(EndgameDriverTest, AJumpFromTheShopOrTheReplayQuestionClosesItAndUnpauses) {
    ASSERT_EQ(Tap("shopButton")["ok"], true);
    ASSERT_EQ(UntilActive("shopPanel", true, 10)["met"], true);
    EXPECT_EQ(State()["state"], "POPUP");
    json answer = driver.Send({{"cmd", "load_level"}, {"level", 3}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["state"], "WAITDRAW");
    EXPECT_TRUE(Panels().empty());
    ASSERT_EQ(Tap("restartButton")["ok"], true);
    EXPECT_EQ(State()["timeScale"], 0.0);
    answer = driver.Send({{"cmd", "load_level"}, {"level", 4}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["level"], 4);
    EXPECT_TRUE(Panels().empty());
    EXPECT_EQ(State()["timeScale"], 1.0);
}

TEST_F(EndgameDriverTest, OpenPanelsPopupsAndOverlaysAreListed) {
    EXPECT_TRUE(Panels().empty());
    ASSERT_EQ(Tap("settingButton")["ok"], true);
    Advance(0.6);
    EXPECT_EQ(Panels(), std::vector<std::string>{"canvasSetting"});
    ASSERT_EQ(Tap("buttonClose")["ok"], true);
    Advance(0.6);
    ASSERT_EQ(Tap("restartButton")["ok"], true);
    EXPECT_EQ(Panels(), std::vector<std::string>{"confirmPanelGO"});
}

TEST(EndgameLaunchDriverTest, AJumpBeforeTheFirstFrameAnswersTheLanguageQuestionForGood) {
    testing_support::TempDir dir;
    {
        testing_support::DriverProcess driver(dir.path().string());
        const json answer = driver.Send({{"cmd", "load_level"}, {"level", 2}});
        ASSERT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(answer["level"], 2);
        EXPECT_EQ(answer["state"], "WAITDRAW");
        const json prefs = driver.Send({{"cmd", "query"}, {"what", "prefs"}})["prefs"];
        EXPECT_TRUE(prefs.contains("LAN"));
        driver.Send({{"cmd", "quit"}});
    }
    testing_support::DriverProcess next(dir.path().string());
    ASSERT_EQ(next.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 10}})["met"], true);
    const json state = next.Send({{"cmd", "query"}, {"what", "state"}});
    EXPECT_EQ(state["activePanels"], json::array());
}

TEST(EndgameLaunchDriverTest, AJumpWhileTheFirstLevelIsBeingSetUpIsNotLost) {
    testing_support::TempDir dir;
    testing_support::DriverProcess driver(dir.path().string());
    driver.Send({{"cmd", "frames"}, {"n", 2}});
    const json answer = driver.Send({{"cmd", "load_level"}, {"level", 3}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["level"], 3);
    driver.Send({{"cmd", "frames"}, {"n", 120}});
    const json state = driver.Send({{"cmd", "query"}, {"what", "state"}});
    EXPECT_EQ(state["level"], 3);
    EXPECT_EQ(state["state"], "WAITDRAW");
    EXPECT_EQ(driver.Send({{"cmd", "query"}, {"what", "level_bounds"}})["level"], "Level 3");
}

}  // namespace
