// The shop on the real game scene with a catalogue of its own: ownership, purchases, the
// random buy, the coin counter, reward claims, the highlight and the previews.
#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <string>
#include <vector>

#include "ads/AdsMediationController.h"
#include "ads/impl/AdsController.h"
#include "data/SaveKeys.h"
#include "endgame/ConfirmPopupController.h"
#include "endgame/RewardType.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundSynth.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shop/BGPanel.h"
#include "shop/ButtonChangeState.h"
#include "shop/ButtonShop.h"
#include "shop/CarPanel.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "shop/SmokePanel.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/FakeAdsMediation.h"

namespace game_test {
namespace {

using engine::PlayerPrefs;
using State = ShopController::ShopState;

// Cars: 0 free, 1 and 2 and 4 for coins, 3 for three adverts, 5 far too dear.
// Trails: 0 free, 1 for coins, 2 for two adverts. Themes: 0 free, 1 and 2 for coins, 3 for
// two adverts.
constexpr const char* kCatalogue = R"({
  "carDatas": [
    {"carName": "zero", "carPrefab": "prefabs/templates/car_0.json", "carImage": "car_0",
     "carPreviewImage": "car_0", "purchaseType": "None"},
    {"carName": "one", "carPrefab": "prefabs/templates/car_1.json", "carImage": "car_1",
     "carPreviewImage": "car_1", "purchaseType": "Coin", "price": 100},
    {"carName": "two", "carPrefab": "prefabs/templates/car_2.json", "carImage": "car_2",
     "carPreviewImage": "car_2", "purchaseType": "Coin", "price": 200},
    {"carName": "three", "carPrefab": "prefabs/templates/car_3.json", "carImage": "car_3",
     "carPreviewImage": "car_3", "purchaseType": "Ads", "adsCount": 3},
    {"carName": "four", "carPrefab": "prefabs/templates/car_4.json", "carImage": "car_4",
     "carPreviewImage": "car_4", "purchaseType": "Coin", "price": 500},
    {"carName": "five", "carPrefab": "prefabs/templates/car_5.json", "carImage": "car_5",
     "carPreviewImage": "car_5", "purchaseType": "Coin", "price": 5000}
  ],
  "smokeDatas": [
    {"smokeName": "none", "purchaseType": "None"},
    {"smokeName": "rainbow", "smokePrefab": "prefabs/templates/smoke_1.json",
     "smokePrefabShop": "prefabs/templates/smoke_1.json", "purchaseType": "Coin", "price": 800},
    {"smokeName": "fire", "smokePrefab": "prefabs/templates/smoke_2.json",
     "smokePrefabShop": "prefabs/templates/smoke_2.json", "purchaseType": "Ads", "adsCount": 2}
  ],
  "backgroundDatas": [
    {"backgroundName": "own", "purchaseType": "None"},
    {"backgroundName": "sunset", "backgroundSpriteUnder": "bg_sunset_l1",
     "backgroundSpriteUpper": "bg_sunset_l2", "backgroundPreview": "bg_sunset_l1",
     "purchaseType": "Coin", "price": 600},
    {"backgroundName": "city", "backgroundSpriteUnder": "bg_city_l1",
     "backgroundSpriteUpper": "bg_city_l2", "backgroundPreview": "bg_city_l1",
     "purchaseType": "Coin", "price": 900},
    {"backgroundName": "night", "backgroundSpriteUnder": "bg_night_l1",
     "backgroundSpriteUpper": "bg_night_l2", "backgroundPreview": "bg_night_l1",
     "purchaseType": "Ads", "adsCount": 2}
  ]
})";

// Runs the shop inside the game scene but swaps in the small catalogue above, so prices and item
// counts in the tests do not depend on the shipped one. Helpers read the saved preferences, the
// widgets and the audio history, which lets a test compare what is stored with what is shown.
class ShopControllerTest : public GameSceneFixture {
protected:
    ShopControllerTest() {
        // The sounds the tests count are synthesised and loaded up front, so that playing them
        // appears in the audio history.
        for (const char* name : {"ButtonClick", "WinSound", "Coin"}) {
            auto sound = engine::SoundSynth::Synthesise(name);
            audio_.LoadSound(name, sound->samples.View(), sound->loop);
        }
        shop_ = game_->shopController;
        // The catalogue is replaced before the level loads and before a test opens the shop, so
        // the panels are built from these items.
        shop_->shopDatabase = ShopDatabase::Parse(kCatalogue, "test catalogue");
        ServeLevels({{1, Shipped(1)}});
        Load(1);
        // Drops what loading logged, so Logged() finds only lines written during the test itself.
        engine::Log::ClearHistory();
    }

    CarPanel& cars() { return *shop_->carPanelController; }
    BGPanel& themes() { return *shop_->bgPanelController; }
    SmokePanel& trails() { return *shop_->smokePanelController; }
    // Calls the click handler directly, without a pointer or a hit test, so a card need not be on
    // screen to be tapped.
    static void Tap(ButtonShop* card) { card->button->onClick.Invoke(); }

    // The saved balance, which can differ from the number on screen while the coin counter is
    // still running.
    static int Coins() { return PlayerPrefs::GetInt(SaveKeys::kCoin); }
    static void SetCoins(int coins) { PlayerPrefs::SetInt(SaveKeys::kCoin, coins); }
    static bool Highlighted(const ButtonShop* card) {
        return card->selectedImage->gameObject().activeSelf();
    }
    // An item shows either a coin price or an advert count; an owned one shows neither.
    static bool PriceShown(const ButtonShop* card) {
        return card->panelCoin->activeSelf() || card->panelAds->activeSelf();
    }
    // The indices of the highlighted buttons of `panel`.
    static std::vector<int> HighlightedOf(const ShopItemPanel& panel) {
        std::vector<int> on;
        for (size_t i = 0; i < panel.buttons.size(); ++i) {
            // Inactive buttons are left out because a page can hold more buttons than the
            // catalogue has items.
            if (panel.buttons[i]->gameObject().activeSelf() && Highlighted(panel.buttons[i])) {
                on.push_back(static_cast<int>(i));
            }
        }
        return on;
    }
    // Counts plays over the whole audio history. A test that repeats an action has to compare with
    // an earlier count instead of expecting a fixed number.
    int Played(const std::string& sound) const {
        int n = 0;
        for (const auto& entry : audio_.History())
            n += entry.op == "play" && entry.name == sound;
        return n;
    }

    static bool Logged(const std::string& text) {
        for (const auto& line : engine::Log::History()) {
            if (line.text == text) return true;
        }
        return false;
    }

    ShopController* shop_ = nullptr;
};

TEST_F(ShopControllerTest, AFreshShopOwnsAndUsesTheFirstOfEveryKind) {
    SetCoins(40);
    shop_->ShowShop();
    for (auto key : {SaveKeys::kPurchasedCar, SaveKeys::kPurchasedSmoke, SaveKeys::kPurchasedBg})
        EXPECT_EQ(PlayerPrefs::GetString(key), "0") << key;
    // The default of -1 tells a key that was written as 0 from one that was never written.
    for (auto key : {SaveKeys::kCurrentCar, SaveKeys::kCurrentSmoke, SaveKeys::kCurrentBg})
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
    EXPECT_EQ(game_->state(), GameState::POPUP);
    EXPECT_TRUE(shop_->shopPanel->activeSelf());
    EXPECT_EQ(shop_->coinText->text, "40");
    EXPECT_EQ(shop_->shopState(), State::CAR);
    EXPECT_TRUE(shop_->shopCarPanel->activeSelf());
    EXPECT_FALSE(shop_->shopSmokePanel->activeSelf());
    // One button per item, whatever the page was built with.
    int shown = 0;
    for (ButtonShop* card : cars().carButtons)
        shown += card->gameObject().activeSelf();
    EXPECT_EQ(shown, 6);
    EXPECT_EQ(cars().carNotPurchasedID, (std::vector<int>{1, 2, 3, 4, 5}));
    // The casts give the list a single element type; three different panel types could not be
    // deduced otherwise.
    for (ShopItemPanel* panel :
         {static_cast<ShopItemPanel*>(&cars()), static_cast<ShopItemPanel*>(&trails()),
          static_cast<ShopItemPanel*>(&themes())}) {
        EXPECT_EQ(HighlightedOf(*panel), std::vector<int>{0}) << panel->typeName();
        EXPECT_TRUE(panel->buttons[0]->isPurchased());
        EXPECT_FALSE(panel->buttons[0]->LockedImage->gameObject().activeSelf());
        EXPECT_TRUE(panel->buttons[1]->LockedImage->gameObject().activeSelf());
    }
    EXPECT_EQ(cars().carButtons[1]->txtCoinPrice->text, "100");
    EXPECT_TRUE(cars().carButtons[1]->panelCoin->activeSelf());
    EXPECT_FALSE(cars().carButtons[1]->adsIcon->activeSelf());
    // Adverts watched so far over adverts needed, 0 of 3 for a new player.
    EXPECT_EQ(cars().carButtons[3]->txtAdsCount->text, "0/3");
    EXPECT_TRUE(cars().carButtons[3]->panelAds->activeSelf());
    // 40 coins buy nothing at random.
    EXPECT_EQ(shop_->purchaseButton->button->gameObject().GetComponent<engine::UiImage>()->sprite,
              shop_->purchaseButton->offSprite);
}

TEST_F(ShopControllerTest, BuyingCarFourFor500Of800Coins) {
    SetCoins(800);
    shop_->ShowShop();
    Tap(cars().carButtons[4]);
    EXPECT_EQ(Coins(), 300);
    // Owned items are saved as their indices joined by '+', with a new purchase added at the end:
    // "0" becomes "0+4".
    EXPECT_EQ(PlayerPrefs::GetString(SaveKeys::kPurchasedCar), "0+4");
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentCar), 4);
    EXPECT_EQ(shop_->currentCarID, 4);
    EXPECT_EQ(Played("WinSound"), 1);
    EXPECT_EQ(shop_->coinText->text, "300");
    EXPECT_EQ(HighlightedOf(cars()), std::vector<int>{4});
    // The card is refreshed by the purchase itself, without opening the shop again.
    EXPECT_FALSE(PriceShown(cars().carButtons[4]));
    EXPECT_EQ(shop_->carPreview->sprite.name(), "car_4");
}

TEST_F(ShopControllerTest, ACoinCarThePlayerCannotAffordIsOnlyPreviewed) {
    // One coin short of car 5's price of 5000, the closest balance that must still be refused.
    SetCoins(4999);
    shop_->ShowShop();
    Tap(cars().carButtons[5]);
    EXPECT_EQ(shop_->carPreview->sprite.name(), "car_5");
    // Previewing moves the highlight off the car in use, though the saved car stays 0. No card is
    // highlighted, because the previewed one is not owned.
    EXPECT_TRUE(HighlightedOf(cars()).empty());
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentCar), 0);
    EXPECT_EQ(PlayerPrefs::GetString(SaveKeys::kPurchasedCar), "0");
    EXPECT_EQ(Coins(), 4999);
    EXPECT_EQ(Played("WinSound"), 0);
    EXPECT_EQ(Played("ButtonClick"), 1);
}

TEST_F(ShopControllerTest, OwnedButtonsAndTheHighlightAfterARebuild) {
    // Saved before the shop opens, since opening it is what rebuilds the cards from the
    // preferences.
    PlayerPrefs::SetString(SaveKeys::kPurchasedCar, "0+3");
    PlayerPrefs::SetInt(SaveKeys::kCurrentCar, 3);
    shop_->ShowShop();
    EXPECT_EQ(HighlightedOf(cars()), std::vector<int>{3});
    for (int owned : {0, 3}) {
        EXPECT_FALSE(PriceShown(cars().carButtons[owned])) << owned;
        EXPECT_TRUE(cars().carButtons[owned]->isPurchased()) << owned;
    }
    EXPECT_TRUE(PriceShown(cars().carButtons[1]));
    // Choosing an owned car moves the highlight and the car in use, for nothing.
    SetCoins(10);
    // Car 0 is already owned, so the tap selects it and the 10 coins stay as they were.
    Tap(cars().carButtons[0]);
    EXPECT_EQ(HighlightedOf(cars()), std::vector<int>{0});
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentCar), 0);
    EXPECT_EQ(Coins(), 10);
}

// One starting position for the random buy and the set of items it may give. The owned list is a
// std::string because the test measures its length to find what was added.
struct RandomBuyCase {
    const char* name;
    State tab;
    const char* ownedKey;
    std::string owned;
    int coins;
    std::set<int> canPick;  // empty: nothing is bought
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const RandomBuyCase& c, std::ostream* os) {
    *os << c.name;
}

// The base fixture is a plain one, so the parameter comes in through WithParamInterface instead of
// TestWithParam.
class ShopRandomBuyTest : public ShopControllerTest,
                          public testing::WithParamInterface<RandomBuyCase> {};

TEST_P(ShopRandomBuyTest, PicksOnlyWhatTheDrawAllows) {
    const RandomBuyCase& c = GetParam();
    std::set<int> picked;
    // Repeated so that every allowed item turns up. With two equally likely items, the chance that
    // one is still missing after 40 draws is 2 in 2^40.
    for (int round = 0; round < 40; ++round) {
        // Ownership and coins are put back each round; otherwise the first purchase would change
        // what the next draw can choose from.
        PlayerPrefs::SetString(c.ownedKey, c.owned);
        SetCoins(c.coins);
        shop_->ShowShopTab(c.tab);
        // Taken before the buy because plays add up over the rounds.
        const int wins = Played("WinSound");
        shop_->OnRandomPurchaseItem();
        const std::string after = PlayerPrefs::GetString(c.ownedKey);
        EXPECT_EQ(Played("WinSound"), wins) << "the random buy is silent";
        // Nothing may be bought in these cases, so both the list and the balance must be
        // untouched, and there is no new index to read.
        if (c.canPick.empty()) {
            EXPECT_EQ(after, c.owned);
            EXPECT_EQ(Coins(), c.coins);
            continue;
        }
        // rfind with position 0 is a prefix test: the old list must still be there, followed by
        // '+'. It also guards the substr() below.
        ASSERT_EQ(after.rfind(c.owned + "+", 0), 0u) << after;
        // With "0+1+2" owned and "0+1+2+4" afterwards, the old list is 5 characters long, the '+'
        // is skipped and "4" is left, giving item 4.
        picked.insert(std::stoi(after.substr(c.owned.size() + 1)));
        // A random buy costs a flat 300 whatever the item's own price; car 5, listed at 5000, goes
        // for the same amount.
        EXPECT_EQ(Coins(), c.coins - 300);
        EXPECT_EQ(shop_->coinText->text, std::to_string(c.coins - 300));
    }
    if (!c.canPick.empty()) {
        // Equality works both ways: no item outside the set was drawn, and each one inside it was
        // drawn at least once.
        EXPECT_EQ(picked, c.canPick);
    }
    // The random buy never puts its item in use.
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentCar), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentBg), 0);
}

// With several items left, the last one in the list is not drawn: of cars 3, 4 and 5 only 3 and 4
// come up, and of trails 1 and 2 only 1. A single remaining item is drawn. How an item is normally
// sold plays no part, as car 3 is an advert item.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopRandomBuyTest,
    testing::Values(
        RandomBuyCase{"TooFewCoins", State::CAR, "purchased_car", "0", 299, {}},
        RandomBuyCase{
            "ThreeLeftTheLastNeverDrawn", State::CAR, "purchased_car", "0+1+2", 300, {3, 4}},
        RandomBuyCase{"OneLeftAlwaysDrawn", State::CAR, "purchased_car", "0+1+2+3+4", 300, {5}},
        RandomBuyCase{"NoneLeft", State::CAR, "purchased_car", "0+1+2+3+4+5", 1000, {}},
        RandomBuyCase{"ThemesOneLeft", State::BACKGROUND, "purchased_bg", "0+1+3", 650, {2}},
        RandomBuyCase{"TrailsTwoLeftOnlyTheFirst", State::SMOKE, "purchased_smoke", "0", 300, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopControllerTest, TheRandomBuyButtonIsOffWithoutCoinsOrItemsLeft) {
    struct Case {
        int coins;
        const char* owned;
        bool on;
    };
    // One coin too few, exactly enough, and enough with nothing left to buy: the button needs both
    // the coins and an item.
    for (const Case& c :
         {Case{299, "0", false}, Case{300, "0", true}, Case{300, "0+1+2+3+4+5", false}}) {
        SetCoins(c.coins);
        PlayerPrefs::SetString(SaveKeys::kPurchasedCar, c.owned);
        shop_->ShowShop();
        const engine::UiImage* look =
            shop_->purchaseButton->button->gameObject().GetComponent<engine::UiImage>();
        EXPECT_EQ(look->sprite,
                  c.on ? shop_->purchaseButton->onSprite : shop_->purchaseButton->offSprite)
            << c.coins << " " << c.owned;
    }
}

TEST_F(ShopControllerTest, TheAddCoinsCounterRisesBy10ForThirtyOneStepsOverHalfASecond) {
    SetCoins(50);
    shop_->ShowShop();
    shop_->OnSuccessAddCoin();
    // The award is saved at once; the counter only shows it arriving.
    EXPECT_EQ(Coins(), 350);
    EXPECT_EQ(Played("Coin"), 1);
    // The first entry is read before any frame runs, so the list begins at the old balance of 50.
    std::vector<std::string> shown{shop_->coinText->text};
    // Longer than the 30 changes need, so a counter that ran past 350 would add an entry and fail
    // the comparison.
    for (int frame = 0; frame < 45; ++frame) {
        Frames(1);
        // Only changes are recorded. A frame without a step does no harm, but a skipped value
        // would leave a gap in the list.
        if (shown.back() != shop_->coinText->text) shown.push_back(shop_->coinText->text);
    }
    std::vector<std::string> expected;
    // Both ends count: 50, 60 and so on up to 350 makes 31 values from 30 increases of 10.
    for (int i = 0; i <= 30; ++i)
        expected.push_back(std::to_string(50 + 10 * i));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Coins(), 350);
}

TEST_F(ShopControllerTest, APurchaseWhileTheCounterRunsIsKept) {
    SetCoins(0);
    shop_->ShowShop();
    shop_->OnSuccessAddCoin();
    // Stops partway, while the number on screen still lags behind the 300 already saved.
    Frames(3);
    Tap(cars().carButtons[2]);  // 200 of the 300 just earned
    // Leaves time for the old count to finish, had it gone on. The balance must stay at 300 - 200
    // = 100, and the counter must show that and not climb to 300.
    Frames(40);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(shop_->coinText->text, "100");
    EXPECT_EQ(PlayerPrefs::GetString(SaveKeys::kPurchasedCar), "0+2");
}

// A reward type with the preference keys it should change: one for the list of owned items and one
// for the item in use.
struct ClaimCase {
    RewardType type;
    int id;
    const char* ownedKey;
    const char* currentKey;
};

TEST_F(ShopControllerTest, AClaimedItemIsOwnedAndInUseWithoutOpeningTheShop) {
    for (const ClaimCase& c :
         {ClaimCase{RewardType::Background, 2, "purchased_bg", "current_bg"},
          ClaimCase{RewardType::Car, 4, "purchased_car", "current_car"},
          ClaimCase{RewardType::Trail, 1, "purchased_smoke", "current_smoke"}}) {
        // Called without ShowShop(), as a reward can be claimed while the shop is closed.
        shop_->SaveClaimItemData(c.type, c.id);
        EXPECT_EQ(PlayerPrefs::GetString(c.ownedKey), "0+" + std::to_string(c.id));
        EXPECT_EQ(PlayerPrefs::GetInt(c.currentKey), c.id);
    }
    EXPECT_FALSE(shop_->shopPanel->activeSelf());
    EXPECT_EQ(shop_->currentBGID, 2);
    // The panels follow the claim although the shop was never opened, so their highlights and
    // ownership are already right.
    EXPECT_EQ(HighlightedOf(themes()), std::vector<int>{2});
    EXPECT_TRUE(themes().bgButtons[2]->isPurchased());
    EXPECT_EQ(HighlightedOf(cars()), std::vector<int>{4});
    // A full copy of the preferences, so a stray write to any key shows up. Type None must change
    // nothing, even with an index that exists in the catalogue.
    const auto before = PlayerPrefs::All();
    shop_->SaveClaimItemData(RewardType::None, 3);
    EXPECT_EQ(PlayerPrefs::All(), before);
}

TEST_F(ShopControllerTest, BackgroundZeroPreviewsTheLevelsOwnLayers) {
    PlayerPrefs::SetString(SaveKeys::kPurchasedBg, "0+2");
    PlayerPrefs::SetInt(SaveKeys::kCurrentBg, 2);
    shop_->ShowShopTab(State::BACKGROUND);
    // Opening the tab previews the theme in use, number 2, before any card is tapped.
    EXPECT_EQ(shop_->shopBackgroundPanelUnder->sprite.name(), "bg_city_l1");
    EXPECT_EQ(shop_->shopBackgroundPanelUpper->sprite.name(), "bg_city_l2");
    Tap(themes().bgButtons[0]);
    // Theme 0 names no sprites in the catalogue, so the preview has to take them from the game's
    // own background renderers.
    EXPECT_EQ(shop_->shopBackgroundPanelUnder->sprite, game_->backGroundL1->sprite);
    EXPECT_EQ(shop_->shopBackgroundPanelUpper->sprite, game_->backGroundL2->sprite);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentBg), 0);
    EXPECT_EQ(HighlightedOf(themes()), std::vector<int>{0});
}

TEST_F(ShopControllerTest, AThemeThePlayerCannotAffordIsShownHighlightedAndOfferedToTry) {
    // One coin short of the city theme's price of 900.
    SetCoins(899);
    shop_->ShowShopTab(State::BACKGROUND);
    Tap(themes().bgButtons[2]);
    EXPECT_EQ(shop_->shopBackgroundPanelUnder->sprite.name(), "bg_city_l1");
    // Themes differ from cars here: a car that is too dear loses the highlight, while a theme
    // keeps it. The selected theme is 2 while the saved one is still 0.
    EXPECT_EQ(HighlightedOf(themes()), std::vector<int>{2});
    EXPECT_EQ(themes().currentSelectedID, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::kCurrentBg), 0);
    EXPECT_EQ(Coins(), 899);
    // The trial tries it: the level is set up again showing it over the level's own layers.
    shop_->OnSuccessTryBackground();
    // The trial picks up the theme selected by the tap above, which is why that tap has to come
    // first.
    EXPECT_TRUE(shop_->isTryingBackground);
    EXPECT_EQ(shop_->tryingBackgroundID, 2);
    EXPECT_FALSE(shop_->shopPanel->activeSelf());
    // Setting the level up again takes a few frames; the state and the layers are read only after
    // that.
    Frames(5);
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
    ASSERT_TRUE(game_->backGroundPurchaseL1->gameObject().activeSelf());
    EXPECT_EQ(game_->backGroundPurchaseL1->sprite.name(), "bg_city_l1");
    EXPECT_EQ(game_->backGroundPurchaseL2->sprite.name(), "bg_city_l2");
}

TEST_F(ShopControllerTest, TheStateIsPopupWhileOpenAndTheLevelIsSetUpAgainOnLeaving) {
    // Kept only to compare addresses. The level it points to is replaced when the shop closes, so
    // it must not be dereferenced afterwards.
    engine::GameObject* levelBefore = game_->currentLevelGO.get();
    shop_->ShowShop();
    EXPECT_EQ(game_->state(), GameState::POPUP);
    shop_->ExitShopNoConfirm();
    EXPECT_FALSE(shop_->shopPanel->activeSelf());
    Frames(5);
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
    EXPECT_NE(game_->currentLevelGO.get(), levelBefore);
}

TEST_F(ShopControllerTest, TabsShowOnePageAndMarkTheirButton) {
    // The car tab comes last because the shop opens on it; in this order each step really changes
    // the page.
    for (State tab : {State::SMOKE, State::BACKGROUND, State::CAR}) {
        shop_->ShowShopTab(tab);
        EXPECT_EQ(shop_->shopCarPanel->activeSelf(), tab == State::CAR);
        EXPECT_EQ(shop_->shopSmokePanel->activeSelf(), tab == State::SMOKE);
        EXPECT_EQ(shop_->shopBackgroundPanel->activeSelf(), tab == State::BACKGROUND);
        EXPECT_EQ(
            shop_->btnShopSmoke->button->gameObject().GetComponent<engine::UiImage>()->sprite,
            tab == State::SMOKE ? shop_->btnShopSmoke->onSprite : shop_->btnShopSmoke->offSprite);
    }
    // A value outside the enum ends up on the car tab, so a page is still showing.
    shop_->SetShopState(static_cast<State>(7));
    EXPECT_EQ(shop_->shopState(), State::CAR);
    EXPECT_TRUE(shop_->shopCarPanel->activeSelf());
}

TEST_F(ShopControllerTest, PanelsFollowACatalogueOfAnySize) {
    // The trail and the theme are empty records, so the panels must cope with items that have no
    // name, picture or price.
    shop_->shopDatabase = ShopDatabase::Parse(
        R"({"carDatas": [{"carName": "only", "carImage": "car_0"}], "smokeDatas": [{}],
            "backgroundDatas": [{}]})",
        "one of each");
    // Exactly the price of a random buy, so the refusal below comes from the lack of items and not
    // of coins.
    SetCoins(300);
    shop_->ShowShop();
    EXPECT_EQ(cars().carFullListID, std::vector<int>{0});
    EXPECT_TRUE(cars().carNotPurchasedID.empty());
    int shown = 0;
    for (ButtonShop* card : cars().carButtons)
        shown += card->gameObject().activeSelf();
    // The page had six cards in use with the usual catalogue; the surplus ones must be hidden.
    EXPECT_EQ(shown, 1);
    shop_->OnRandomPurchaseItem();
    EXPECT_TRUE(Logged("No more items to purchase"));
}

// The advert each shop button asks for, on a mediation adapter that records its shows.
class ShopPlacementsTest : public ShopControllerTest {
protected:
    // The old statics are cleared before the fake is installed, and Instance() is called before
    // fake_ is used, so the controller under test works with the recording adapter.
    ShopPlacementsTest() {
        AdsMediationController::ResetStaticsForTests();
        testing_support::FakeAdsMediation::InstallInto(fake_);
        AdsMediationController::Instance();
        fake_->rewardedAvailable = true;
    }
    // The factory is static, so it is removed here to keep the fake out of later tests.
    ~ShopPlacementsTest() override { AdsMediationController::SetAdapterFactory(nullptr); }

    // What the tap asked the adapter to show; the advert is then closed unwatched.
    std::string Shown(const std::function<void()>& tap) {
        // Calls from earlier taps are dropped, so the last entry belongs to this tap and an empty
        // list means nothing was requested.
        fake_->calls.clear();
        tap();
        Frames(2);
        std::string shown = fake_->calls.empty() ? "" : fake_->calls.back();
        // Closes the advert without granting the reward, so the next tap does not find one still
        // open.
        fake_->InvokeOnRewardedClosed();
        Frames(2);
        return shown;
    }

    testing_support::FakeAdsMediation* fake_ = nullptr;
};

TEST_F(ShopPlacementsTest, EveryAdvertButtonNamesItsPlacement) {
    // With no coins, the coin trail cannot be bought outright, and its tap asks for an advert just
    // as the advert trail does.
    SetCoins(0);
    shop_->ShowShop();
    EXPECT_EQ(Shown([&] { Tap(cars().carButtons[3]); }), "show_rewarded:Buy_Car_3");
    shop_->ShowShopTab(State::SMOKE);
    EXPECT_EQ(Shown([&] { Tap(trails().smokeButton[1]); }), "show_rewarded:Buy_Smoke_1");
    EXPECT_EQ(Shown([&] { Tap(trails().smokeButton[2]); }), "show_rewarded:Buy_Smoke_2");
    shop_->ShowShopTab(State::BACKGROUND);
    EXPECT_EQ(Shown([&] { Tap(themes().bgButtons[3]); }), "show_rewarded:Buy_BackGround_3");
    EXPECT_EQ(Shown([&] { shop_->OnWatchAdsAddCoin(); }), "show_rewarded:Add_Coin");
    EXPECT_EQ(Shown([&] { shop_->OnWathAdsTryBackground(); }), "show_rewarded:Try_Background");
    // An advert closed before its reward changes nothing that is saved.
    EXPECT_EQ(Coins(), 0);
    // Car 3 needs three adverts; one closed early does not count towards them, so its counter
    // stays at 0.
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::AdsCounterKey("car_", 3), 0), 0);
    EXPECT_EQ(PlayerPrefs::GetString(SaveKeys::kPurchasedSmoke), "0");
    EXPECT_FALSE(shop_->isTryingBackground);
    // Without an advert to show, the notice instead of a request.
    fake_->rewardedAvailable = false;
    // The empty string means that the adapter received no call at all.
    EXPECT_EQ(Shown([&] { shop_->OnWatchAdsAddCoin(); }), "");
    EXPECT_TRUE(game_->noAdsAvailableText->gameObject().activeSelf());
}

TEST_F(ShopPlacementsTest, TabsAndLeavingAskForTheirInterstitials) {
    ServeLevels({{1, Shipped(1)}, {2, Shipped(2)}});
    Load(2);  // level 1 shows no interstitials
    fake_->interstitialAvailable = true;
    shop_->ShowShop();
    // Does for interstitials what Shown() does for rewarded adverts: clear the calls, tap, read
    // the last request and close the advert.
    auto interstitial = [&](const std::function<void()>& tap) {
        // Due every time: the pacing between interstitials is not what is tested here.
        shop_->adsController->lastShown = AdsController::kNeverShown;
        fake_->calls.clear();
        tap();
        Frames(2);
        std::string shown = fake_->calls.empty() ? "" : fake_->calls.back();
        // The tab or exit behind the advert is checked by the caller after this close and the two
        // frames that follow.
        fake_->InvokeOnInterstitialClosed();
        Frames(2);
        return shown;
    };
    struct Tab {
        ButtonChangeState* button;
        const char* placement;
        State state;
    };
    // Starts from the car tab, so visiting smoke, background and then car makes every tap a real
    // change of tab.
    for (const Tab& tab :
         {Tab{shop_->btnShopSmoke, "show_inter:Shop_Smoke", State::SMOKE},
          Tab{shop_->btnShopBackground, "show_inter:Shop_Background", State::BACKGROUND},
          Tab{shop_->btnShopCar, "show_inter:Shop_Car", State::CAR}}) {
        EXPECT_EQ(interstitial([&] { tab.button->button->onClick.Invoke(); }), tab.placement);
        EXPECT_EQ(shop_->shopState(), tab.state) << tab.placement;
    }
    // Closing by the button only opens the confirm popup. The interstitial and the return to the
    // game come from its confirm button, unlike ExitShopNoConfirm().
    shop_->closeShopPanelButton->onClick.Invoke();
    ASSERT_TRUE(game_->confirmPopupController->confirmPanelGO->activeSelf());
    EXPECT_EQ(interstitial([&] { game_->confirmPopupController->confirmButton->onClick.Invoke(); }),
              "show_inter:Shop_Back_Maingame");
    EXPECT_FALSE(shop_->shopPanel->activeSelf());
    Frames(5);
    EXPECT_EQ(game_->state(), GameState::WAITDRAW);
}

}  // namespace
}  // namespace game_test
