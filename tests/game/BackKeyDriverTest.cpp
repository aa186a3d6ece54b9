// The back key (Escape in the window, the phone's back key) on every panel and popup the player
// can close: it goes the panel's own way out once that is there, and does nothing before.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/GameDriverFixture.h"

using nlohmann::json;

namespace {

// From a win to the decline button having grown: 1 s, a frame and 2 s, then 0.5 s.
constexpr double kDeclineReady = 3.6;
// An offer's buttons grow for 0.5 s before they can be pressed.
constexpr double kOfferReady = 0.6;

// Interstitials never fill: declining and leaving go on at once.
class BackKeyDriverTest : public testing_support::GameDriverFixture {
public:
    BackKeyDriverTest()
        : GameDriverFixture({{{"cmd", "ads"}, {"config", {{"interstitial", {{"fill", false}}}}}}}) {
    }

    using GameDriverFixture::Active;
    using GameDriverFixture::Advance;
    using GameDriverFixture::Query;
    using GameDriverFixture::State;
    using GameDriverFixture::Tap;
    using GameDriverFixture::UntilActive;

    json Send(const json& command) { return driver.Send(command); }
    void Back() {
        ASSERT_EQ(driver.Send({{"cmd", "key"}, {"key", "Escape"}})["ok"], true);
        driver.Send({{"cmd", "frames"}, {"n", 2}});
    }
    // Sets `level` up and plays its recorded solution to the win.
    void Win(int level) {
        LoadLevel(level);
        DrawSolution(level);
        ASSERT_EQ(Until("WIN", 30)["met"], true);
        driver.Send({{"cmd", "frames"}, {"n", 1}});
    }
    // Wins `level` and declines the coins' advert, as the decline button would.
    void WinAndDecline(int level) {
        Win(level);
        Advance(kDeclineReady);
        ASSERT_EQ(Tap("declineButton")["ok"], true);
    }
    void UntilNextLevel(int level) {
        ASSERT_EQ(UntilActive("AdsCoverPanel", false, 20)["met"], true);
        driver.Send({{"cmd", "frames"}, {"n", 5}});
        ASSERT_EQ(Until("WAITDRAW", 20)["met"], true);
        EXPECT_EQ(State()["level"], level);
    }
    int Clicks(const std::string& button) {
        int n = 0;
        const json events = Query("events");
        for (const auto& event : events["events"]) {
            if (event["name"] != "button_click") continue;
            for (const auto& p : event["params"])
                n += p["name"] == "name" && p["value"] == button;
        }
        return n;
    }
    int Logged(const std::string& text) {
        int n = 0;
        const json log = Query("log");
        for (const auto& line : log["log"])
            n += line["text"] == text;
        return n;
    }
    std::string Text(const std::string& object) {
        return Query("object", object).value("text", std::string("<none>"));
    }
    json Prefs() { return Query("prefs")["prefs"]; }
};

struct BackCase {
    const char* name;
    std::function<void(BackKeyDriverTest&)> play;
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

const BackCase kCases[] = {
    {"Shop",
     [](BackKeyDriverTest& t) {
         ASSERT_EQ(t.Tap("shopButton")["ok"], true);
         t.Advance(0.5);
         ASSERT_TRUE(t.Active("shopPanel"));
         // The shop's back button: it asks whether to leave.
         t.Back();
         EXPECT_TRUE(t.Active("shopPanel"));
         ASSERT_TRUE(t.Active("confirmPanelGO"));
         EXPECT_EQ(t.Text("headerText"), "Do you want to exit?");
         EXPECT_EQ(t.Clicks("button_exit_shop"), 1);
         // Back again is the question's "No": the shop stays.
         t.Back();
         EXPECT_FALSE(t.Active("confirmPanelGO"));
         EXPECT_TRUE(t.Active("shopPanel"));
         EXPECT_EQ(t.State()["state"], "POPUP");
         // Asked once more, "Yes" leaves it and sets the level up again.
         t.Back();
         ASSERT_TRUE(t.Active("confirmPanelGO"));
         ASSERT_EQ(t.Tap("confirmButton")["ok"], true);
         t.UntilNextLevel(1);
         EXPECT_FALSE(t.Active("shopPanel"));
     }},
    {"WinPanel",
     [](BackKeyDriverTest& t) {
         t.Win(1);
         t.Advance(1.5);
         ASSERT_TRUE(t.Active("panelWinGame"));
         // Before "No thanks" shows, back does nothing: no coins paid, nothing skipped.
         const int coins = t.Prefs().value("coin", 0);
         t.Back();
         EXPECT_TRUE(t.Active("panelWinGame"));
         EXPECT_EQ(t.Clicks("button_no_thanks"), 0);
         EXPECT_EQ(t.Query("object", "viewAdsButton")["interactable"], true);
         t.Advance(kDeclineReady - 1.5);
         // Then it is "No thanks": the base coins fly and the next level follows.
         t.Back();
         EXPECT_EQ(t.Clicks("button_no_thanks"), 1);
         t.Back();  // while the coins fly: nothing more
         EXPECT_EQ(t.Clicks("button_no_thanks"), 1);
         t.UntilNextLevel(2);
         EXPECT_GE(t.Prefs().value("coin", 0), coins + 20);
     }},
    {"ClaimPanel",
     [](BackKeyDriverTest& t) {
         t.WinAndDecline(2);
         ASSERT_EQ(t.UntilActive("panelRewardClaim", true, 10)["met"], true);
         // Its buttons are still growing: back waits for them.
         t.Back();
         EXPECT_TRUE(t.Active("panelRewardClaim"));
         t.Advance(kOfferReady);
         t.Back();  // the decline: no advert, no car
         t.UntilNextLevel(3);
         EXPECT_FALSE(t.Active("panelRewardClaim"));
         EXPECT_EQ(t.Prefs()["current_car"], 0);
         EXPECT_EQ(t.Prefs()["purchased_car"], "0");
     }},
    {"BonusOffer",
     [](BackKeyDriverTest& t) {
         t.WinAndDecline(9);
         ASSERT_EQ(t.UntilActive("panelAskLevelBonus", true, 10)["met"], true);
         t.Back();
         EXPECT_TRUE(t.Active("panelAskLevelBonus"));
         t.Advance(kOfferReady);
         t.Back();  // the decline: the next normal level, not the bonus level
         t.UntilNextLevel(10);
         EXPECT_EQ(t.Text("levelText"), "Level 10");
     }},
    {"RatingPanel",
     [](BackKeyDriverTest& t) {
         t.Win(5);
         ASSERT_TRUE(t.Active("RatePanel"));
         // Its close button: no rating stored, and the win panel follows once.
         t.Back();
         t.Back();  // on its way out already: nothing more
         EXPECT_EQ(t.Clicks("button_close_rate"), 1);
         ASSERT_EQ(t.UntilActive("RatePanel", false, 3)["met"], true);
         ASSERT_EQ(t.UntilActive("panelWinGame", true, 3)["met"], true);
         t.Advance(2);
         EXPECT_EQ(t.Logged("Gotta show win panel right now"), 1);
         EXPECT_EQ(t.Prefs().value("rate", 0), 0);
     }},
    {"StoreReviewDialog",
     [](BackKeyDriverTest& t) {
         ASSERT_EQ(t.Send({{"cmd", "store"}, {"config", {{"dialog_answers_itself", false}}}})["ok"],
                   true);
         t.Win(5);
         ASSERT_TRUE(t.Active("RatePanel"));
         t.Advance(1.1);  // grown in
         ASSERT_EQ(t.Tap("star5")["ok"], true);
         ASSERT_EQ(t.Tap("rateButton")["ok"], true);
         t.Advance(0.5);
         ASSERT_EQ(t.Query("store")["reviewDialog"], true);
         ASSERT_TRUE(t.Active("storeReviewDialog"));
         // "Not now", as the store's own dialog takes the back key; nothing beneath reacts.
         t.Back();
         EXPECT_EQ(t.Query("store")["reviewDialog"], false);
         EXPECT_FALSE(t.Active("storeReviewDialog"));
         int notNow = 0;
         const json store = t.Query("store");
         for (const auto& r : store["store"])
             notNow += r.value("op", "") == "answer_review" && r.value("detail", "") == "not_now";
         EXPECT_EQ(notNow, 1);
         EXPECT_EQ(t.Prefs().value("rate", 0), 5);
         ASSERT_EQ(t.UntilActive("panelWinGame", true, 3)["met"], true);
         t.Advance(2);
         EXPECT_EQ(t.Logged("Gotta show win panel right now"), 1);
         EXPECT_TRUE(t.Active("panelWinGame"));
     }},
};

class BackKeyCaseTest : public BackKeyDriverTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyCaseTest, BackGoesThePanelsOwnWayOutOnceItIsThere) {
    GetParam().play(*this);
}

INSTANTIATE_TEST_SUITE_P(Panels, BackKeyCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) {
                             return std::string(info.param.name);
                         });

// The developer test panel exists where the command line offers it.
TEST(BackKeyTestPanelTest, BackClosesTheDeveloperTestPanel) {
    testing_support::TempDir dir;
    testing_support::DriverProcess driver(dir.path().string(), {"--test-panel"});
    ASSERT_EQ(driver.Send({{"cmd", "load_level"}, {"level", 1}})["ok"], true);
    // Five quick taps on the level title open it.
    for (int tap = 0; tap < 5; ++tap)
        ASSERT_EQ(driver.Send({{"cmd", "tap"}, {"object", "openPanelButton"}})["ok"], true);
    auto active = [&](const std::string& name) {
        return driver.Send({{"cmd", "query"}, {"what", "object"}, {"name", name}})
            .value("active", false);
    };
    ASSERT_TRUE(active("testPanel"));
    ASSERT_EQ(driver.Send({{"cmd", "key"}, {"key", "Escape"}})["ok"], true);
    driver.Send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_FALSE(active("testPanel"));
    EXPECT_EQ(driver.Send({{"cmd", "query"}, {"what", "state"}})["state"], "WAITDRAW");
}

}  // namespace
