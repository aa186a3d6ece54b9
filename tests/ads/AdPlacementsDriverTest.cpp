// The game's advert placements played through the headless driver on the real game, with the
// local ad services answering as the driver's defaults say: every format fills after 1 s, and
// a shown advert closes by itself after 5 s, its reward granted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/GameDriverFixture.h"

using nlohmann::json;

namespace {

class AdPlacementsDriverTest : public testing_support::GameDriverFixture {
protected:
    // The full-screen shows the mediation service was asked for, as "format:placement" (the
    // game screen's banner is up from the end of loading on).
    std::vector<std::string> Shows() {
        std::vector<std::string> shows;
        const json ads = Query("ads");
        for (const auto& record : ads["ads"]) {
            const std::string format = record.value("format", "");
            if (record.value("op", "") == "show" && format != "banner" && format != "mrec") {
                shows.push_back(record.value("format", "") + ":" + record.value("placement", ""));
            }
        }
        return shows;
    }
    int SavedInt(const std::string& key) {
        json prefs = Query("prefs")["prefs"];
        return prefs.contains(key) ? prefs[key].get<int>() : 0;
    }
    // Confirms a restart and waits until the advert flow (if any) is over and the level is
    // waiting for a line again.
    void RestartThroughAdverts() {
        ASSERT_EQ(Tap("restartButton")["ok"], true);
        ASSERT_EQ(Tap("confirmButton")["ok"], true);
        ASSERT_EQ(UntilActive("AdsCoverPanel", false, 15)["met"], true);
        driver.Send({{"cmd", "frames"}, {"n", 5}});
        ASSERT_EQ(Until("WAITDRAW", 10)["met"], true);
    }
};

TEST_F(AdPlacementsDriverTest, RestartsFromLevelTwoShowAnInterstitialAtMostOnceAMinute) {
    LoadLevel(2);
    Advance(2);  // the first interstitial has loaded
    ASSERT_EQ(Tap("restartButton")["ok"], true);
    ASSERT_EQ(Tap("confirmButton")["ok"], true);
    EXPECT_EQ(Shows(), std::vector<std::string>{"interstitial:Restart"});
    EXPECT_TRUE(Active("AdsCoverPanel"));
    EXPECT_EQ(Query("audio")["masterVolume"], 0.0);
    ASSERT_EQ(UntilActive("AdsCoverPanel", false, 15)["met"], true);
    EXPECT_EQ(Query("audio")["masterVolume"], 1.0);
    EXPECT_EQ(SavedInt("total_inter_ads"), 1);

    // Another advert has loaded by now, but the minute has not passed.
    Advance(2);
    RestartThroughAdverts();
    EXPECT_EQ(Shows().size(), 1u);
    Advance(60);
    RestartThroughAdverts();
    EXPECT_EQ(Shows().size(), 2u);
    EXPECT_EQ(SavedInt("total_inter_ads"), 2);
}

TEST_F(AdPlacementsDriverTest, RestartsOnLevelOneShowNoAdvert) {
    Advance(2);
    RestartThroughAdverts();
    EXPECT_TRUE(Shows().empty());
    EXPECT_TRUE(Logged("Show some mercy on level 1 player. NO ADS !!!"));
    EXPECT_EQ(SavedInt("total_inter_ads"), 0);
}

TEST_F(AdPlacementsDriverTest, WatchingTheSkipAdvertToTheEndWinsTheLevel) {
    for (int i = 0; i < 3; ++i)
        RestartThroughAdverts();
    ASSERT_TRUE(Active("PanelSkipLevel"));
    ASSERT_EQ(Tap("btnSkipLevel")["ok"], true);
    // The placement stays with the game for rewarded adverts; the service is given none.
    EXPECT_EQ(Shows(), std::vector<std::string>{"rewarded:"});
    json won = Until("WIN", 10);
    ASSERT_EQ(won["met"], true);
    // The advert closes by itself after 5 s, and the win comes with its close.
    EXPECT_GE(won["seconds"].get<double>(), 5.0);
    EXPECT_EQ(SavedInt("total_rewarded_ads"), 1);
    EXPECT_FALSE(Active("PanelSkipLevel"));
}

TEST_F(AdPlacementsDriverTest, ASkipAdvertClosedWithoutItsRewardShowsTheFailedNotice) {
    driver.Send({{"cmd", "ads"}, {"config", {{"rewarded", {{"reward", false}}}}}});
    for (int i = 0; i < 3; ++i)
        RestartThroughAdverts();
    ASSERT_EQ(Tap("btnSkipLevel")["ok"], true);
    ASSERT_EQ(UntilActive("failedRewardAdsText", true, 10)["met"], true);
    EXPECT_EQ(State()["state"], "WAITDRAW");
    EXPECT_TRUE(Active("PanelSkipLevel"));
    EXPECT_EQ(SavedInt("total_rewarded_ads"), 0);
}

TEST_F(AdPlacementsDriverTest, TheGameScreenBannerStaysUpThroughAWinAndTheNextLevel) {
    auto bannerOps = [&] {
        std::vector<std::string> ops;
        const json ads = Query("ads");
        for (const auto& record : ads["ads"]) {
            if (record.value("format", "") == "banner" && record.contains("op")) {
                ops.push_back(record["op"].get<std::string>());
            }
        }
        return ops;
    };
    // The loading screen put the game screen's banner up when it handed over.
    EXPECT_TRUE(Active("LoadingController/_objShowHideBanner"));
    std::vector<std::string> ops = bannerOps();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front(), "create");
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "show"), 1);

    const json solution = {
        {"cmd", "stroke"}, {"points", {{-2.6, -1.85}, {2.6, -1.85}}}, {"seconds", 0.5}};
    driver.Send(solution);
    ASSERT_EQ(Until("WIN", 15)["met"], true);
    // The win panel grows in (1 s, then 0.5 s); declining takes the coins, the panel closes,
    // the next level comes. The win panel's banner goes with the panel, the game screen's
    // stays.
    Advance(3.7);
    ASSERT_EQ(Tap("declineButton")["ok"], true);
    driver.Send({{"cmd", "frames"}, {"n", 5}});
    ASSERT_EQ(Until("WAITDRAW", 30)["met"], true);
    EXPECT_EQ(State()["level"], 2);
    ops = bannerOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "hide"), 0);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "destroy"), 0);
}

}  // namespace
