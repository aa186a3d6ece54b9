// The shop played through the headless driver on the real game and its shipped catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/DriverProcess.h"
#include "tests/support/GameDriverFixture.h"

using nlohmann::json;
using testing_support::DriverProcess;

namespace {

// The shipped catalogue's list `kind`.
json Catalogue(const char* kind) {
    // The tests pick their items from the same file the game ships, so reordering or repricing the
    // catalogue does not break them. A file that cannot be parsed or a missing list throws here
    // and does not pass as an empty list.
    std::ifstream in(std::string(PLUMORA_ASSET_DIR) + "/shop/ShopDatabase.json");
    return json::parse(in).at(kind);
}

// The first index of `list` acquired by `type` ("Coin" or "Ads"), -1 when none is.
int FirstOf(const json& list, const std::string& type) {
    // Item 0 is skipped because the player owns it from the start. Callers assert that the result
    // is above 0, which also stops -1 from being used as an index.
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i].value("purchaseType", "") == type) return static_cast<int>(i);
    }
    return -1;
}

// The owned list "0+3" as numbers.
std::vector<int> Owned(const json& prefs, const char* key) {
    std::vector<int> items;
    std::string text = prefs.value(key, "");
    // For "0+3" the first piece runs from 0 to the plus at 1, the second from 2 to the end of the
    // text, giving {0, 3}. A missing key gives an empty text and so an empty list.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('+', start);
        if (end == std::string::npos) end = text.size();
        items.push_back(std::stoi(text.substr(start, end - start)));
        start = end + 1;
    }
    return items;
}

// Shop steps on top of the driver fixture. A failed ASSERT inside a void helper records the
// failure but leaves only that helper, so the calling test goes on.
class ShopDriverTest : public testing_support::GameDriverFixture {
protected:
    json Prefs() { return Query("prefs")["prefs"]; }
    void OpenShop() {
        ASSERT_EQ(Tap("shopButton")["ok"], true);
        ASSERT_EQ(State()["state"], "POPUP");
        ASSERT_TRUE(Active("shopPanel"));
        Advance(0.6);  // it grows in
    }
    // Taps `object`, whose rewarded advert then plays out and grants its reward.
    void TapAndWatch(const std::string& object) {
        ASSERT_EQ(Tap(object)["ok"], true) << object;
        Advance(7);
    }
    // Whether analytics got `event` with a parameter of value `value`.
    bool Reported(const std::string& event, const std::string& value) {
        // The reply is kept in a variable because the loop below refers into it; looping over a
        // temporary's member would leave a dangling reference. A value matches under whichever
        // parameter name it was sent.
        const json all = Query("events");
        for (const auto& e : all["events"]) {
            if (e["name"] != event) continue;
            for (const auto& p : e["params"]) {
                if (p["value"] == value) return true;
            }
        }
        return false;
    }
    // Earns 300 coins with the add-coins advert.
    void EarnCoins() {
        // The gain is compared with the balance before the advert, and a coin key not yet saved
        // counts as 0.
        const int before = Prefs().value("coin", 0);
        TapAndWatch("adsCoinButton");
        ASSERT_EQ(Prefs().value("coin", 0), before + 300);
    }
};

TEST_F(ShopDriverTest, TheShopIsAPopupThatSetsTheLevelUpAgainWhenLeftThroughTheConfirmation) {
    OpenShop();
    EXPECT_EQ(Query("object", "coinText")["text"], "0");
    EXPECT_TRUE(Active("shopCarPanel/carButton0/selectedImage"));
    // Closing only raises the confirmation; the shop is left by the confirm button.
    ASSERT_EQ(Tap("closeShopPanelButton")["ok"], true);
    ASSERT_TRUE(Active("confirmPanelGO"));
    EXPECT_EQ(Query("object", "headerText")["text"], "Do you want to exit?");
    ASSERT_EQ(Tap("confirmButton")["ok"], true);
    driver.Send({{"cmd", "frames"}, {"n", 5}});
    ASSERT_EQ(Until("WAITDRAW")["met"], true);
    EXPECT_FALSE(Active("shopPanel"));
    EXPECT_TRUE(Reported("button_click", "button_exit_shop"));
    EXPECT_TRUE(Reported("button_click", "button_open_shop"));
}

TEST_F(ShopDriverTest, AnAdvertCarCountsItsAdvertsThenIsOwnedAndInUse) {
    const json cars = Catalogue("carDatas");
    const int car = FirstOf(cars, "Ads");
    ASSERT_GT(car, 0) << "the catalogue sells no car for adverts";
    // The count comes from the catalogue, so the loop below follows whatever number of adverts the
    // car needs.
    const int needed = cars[car].value("adsCount", 0);
    ASSERT_GT(needed, 0);
    const std::string card = "shopCarPanel/carButton" + std::to_string(car);
    const std::string counterKey = "p_ads_car_" + std::to_string(car);
    OpenShop();
    EXPECT_EQ(Query("object", card + "/panelAds/txtAdsCount")["text"],
              "0/" + std::to_string(needed));
    // With needed = 2, the first advert stores 1 and shows "1/2" while the car stays locked and
    // car 0 stays in use. The second stores 2 and skips the inner checks, since the car is then
    // owned.
    for (int watched = 1; watched <= needed; ++watched) {
        TapAndWatch(card);
        const json prefs = Prefs();
        EXPECT_EQ(prefs.value(counterKey, -1), watched);
        if (watched < needed) {
            EXPECT_EQ(Query("object", card + "/panelAds/txtAdsCount")["text"],
                      std::to_string(watched) + "/" + std::to_string(needed));
            EXPECT_EQ(prefs.value("current_car", -1), 0);
            EXPECT_TRUE(Active(card + "/LockedImage"));
        }
    }
    const json prefs = Prefs();
    // The list is compared whole: the starting car, then the new one, with no duplicate from the
    // repeated taps.
    EXPECT_EQ(Owned(prefs, "purchased_car"), (std::vector<int>{0, car}));
    EXPECT_EQ(prefs.value("current_car", -1), car);
    // The adverts paid for the car itself and left no coins behind.
    EXPECT_EQ(prefs.value("coin", -1), 0);
    EXPECT_FALSE(Active(card + "/panelAds"));
    EXPECT_FALSE(Active(card + "/LockedImage"));
    EXPECT_TRUE(Active(card + "/selectedImage"));
    EXPECT_FALSE(Active("shopCarPanel/carButton0/selectedImage"));
    EXPECT_TRUE(Reported("button_click", "button_car_" + cars[car].value("carName", "") + "_" +
                                             std::to_string(car)));
}

TEST_F(ShopDriverTest, ACoinTrailThePlayerCannotAffordIsBoughtWithOneAdvert) {
    const json trails = Catalogue("smokeDatas");
    const int trail = FirstOf(trails, "Coin");
    ASSERT_GT(trail, 0) << "the catalogue sells no trail for coins";
    // The player starts with 0 coins, so a price above 0 is what makes the trail unaffordable.
    ASSERT_GT(trails[trail].value("price", 0), 0);
    OpenShop();
    ASSERT_EQ(Tap("btnShopSmoke")["ok"], true);
    ASSERT_TRUE(Active("shopSmokePanel"));
    // The card is tapped just like an advert item; having too few coins is what turns the tap into
    // an advert.
    TapAndWatch("shopSmokePanel/smokeButton" + std::to_string(trail));
    const json prefs = Prefs();
    EXPECT_EQ(Owned(prefs, "purchased_smoke"), (std::vector<int>{0, trail}));
    EXPECT_EQ(prefs.value("current_smoke", -1), trail);
    // One advert stands in for the full price, whatever it is, and the balance does not go below
    // 0.
    EXPECT_EQ(prefs.value("coin", -1), 0);
}

TEST_F(ShopDriverTest, CoinsForAnAdvertAndARandomBuyEachSurviveAKill) {
    OpenShop();
    EarnCoins();
    EXPECT_TRUE(Reported("rewarded_ads_success", "button_shop_add_coin"));
    EXPECT_EQ(Query("object", "coinText")["text"], "300");
    // The random buy spends all 300 coins just earned. No command comes between this tap and the
    // kill, so the purchase must already be saved when the tap is answered.
    ASSERT_EQ(Tap("purchaseButton")["ok"], true);
    driver.Send({{"cmd", "kill"}});
    // The first process has to be gone before another one opens the same data directory.
    driver.Wait();
    {
        DriverProcess next(dir.path().string());
        const json prefs = next.Send({{"cmd", "query"}, {"what", "prefs"}})["prefs"];
        EXPECT_EQ(prefs.value("coin", -1), 0);
        // Which car was drawn is random, so only the number is checked: the starting car and one
        // more.
        EXPECT_EQ(Owned(prefs, "purchased_car").size(), 2u);
        // A kill while the counter still counts keeps the award.
        ASSERT_EQ(next.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 10}})["met"],
                  true);
        next.Send({{"cmd", "load_level"}, {"level", 1}});
        ASSERT_EQ(next.Send({{"cmd", "tap"}, {"object", "shopButton"}})["ok"], true);
        next.Send({{"cmd", "advance"}, {"seconds", 0.6}});
        ASSERT_EQ(next.Send({{"cmd", "tap"}, {"object", "adsCoinButton"}})["ok"], true);
        int coins = 0;
        // Steps a single frame at a time so the kill lands on the first frame that shows the award
        // in the saved prefs, while the counter is still running. The limit of 600 frames keeps a
        // missing award from looping forever.
        for (int i = 0; i < 600 && coins == 0; ++i) {
            next.Send({{"cmd", "frames"}, {"n", 1}});
            coins = next.Send({{"cmd", "query"}, {"what", "prefs"}})["prefs"].value("coin", 0);
        }
        // The saved balance goes from 0 to 300 in one step and does not follow the counter's
        // intermediate values.
        ASSERT_EQ(coins, 300);
        EXPECT_NE(next.Send({{"cmd", "query"}, {"what", "object"}, {"name", "coinText"}})["text"],
                  "300");
        next.Send({{"cmd", "kill"}});
        next.Wait();
    }
    // The block above has ended the second process, so this third one sees only what was saved.
    DriverProcess last(dir.path().string());
    EXPECT_EQ(last.Send({{"cmd", "query"}, {"what", "prefs"}})["prefs"].value("coin", -1), 300);
}

TEST_F(ShopDriverTest, ATriedBackgroundLastsForOneAttemptAndIsGoneAfterARestart) {
    const json themes = Catalogue("backgroundDatas");
    const int theme = FirstOf(themes, "Coin");
    ASSERT_GT(theme, 0);
    OpenShop();
    ASSERT_EQ(Tap("btnShopBackground")["ok"], true);
    // This tap selects the background for a look but does not buy it; the trial starts with the
    // advert below.
    ASSERT_EQ(Tap("shopBackgroundPanel/bgButton" + std::to_string(theme))["ok"], true);
    EXPECT_TRUE(Active("shopBackgroundPanel/bgButton" + std::to_string(theme) + "/selectedImage"));
    TapAndWatch("adsTryBGButton");
    driver.Send({{"cmd", "frames"}, {"n", 5}});
    ASSERT_EQ(Until("WAITDRAW")["met"], true);
    EXPECT_FALSE(Active("shopPanel"));
    EXPECT_TRUE(Active("backGroundPurchaseL1"));
    // The trial is shown without being saved as the background in use, which is why it cannot
    // outlast the attempt.
    EXPECT_EQ(Prefs().value("current_bg", -1), 0);
    // The event carries the name and index of background 0, the one in use, not those of the tried
    // one.
    EXPECT_TRUE(Reported("rewarded_ads_success", "button_shop_try_background_" +
                                                     themes[0].value("backgroundName", "") + "_0"));
    // The attempt's line ends the trial; the attempt keeps showing it.
    driver.Send({{"cmd", "stroke"},
                 {"points", json::array({json::array({3.0, 5.0}), json::array({3.6, 5.0})})},
                 {"seconds", 0.2}});
    EXPECT_TRUE(Active("backGroundPurchaseL1"));
    Restart();
    // The stroke used up the trial and the saved choice is still background 0, so nothing brings
    // the tried one back.
    EXPECT_FALSE(Active("backGroundPurchaseL1"));
}

}  // namespace
