/*
 * Runs the shop window: opens and closes it, switches tabs, sells items, records rewards and
 * offers adverts. _shopState decides which panel, save keys and advert counters the purchase calls
 * work on, so the right tab has to be set before them. A purchase writes the save first, then
 * rebuilds the panel from it, then updates the random-buy button and the coin text. Advert
 * callbacks may come back much later, so they hold a Ref to the controller and do nothing once it
 * is gone.
 */
#include "shop/ShopController.h"

#include <algorithm>
#include <charconv>

#include "ads/AdsMediationController.h"
#include "ads/impl/AdsController.h"
#include "analytics/GameAnalytics.h"
#include "data/OwnedItemList.h"
#include "data/SaveKeys.h"
#include "endgame/ConfirmPopupController.h"
#include "endgame/RewardType.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveBatch.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "shop/BGPanel.h"
#include "shop/BackgroundData.h"
#include "shop/ButtonChangeState.h"
#include "shop/CarPanel.h"
#include "shop/ShopDatabase.h"
#include "shop/SmokePanel.h"
#include "tools/Debug.h"

using engine::PlayerPrefs;

namespace {

void PlaySound(const char* name) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play(name);
}

// Read from the save at each call, so there is no cached copy to fall out of step after a purchase
// or an award.
int Balance() {
    return PlayerPrefs::GetInt(SaveKeys::kCoin);
}

// The saved values of one kind of item.
struct Kind {
    std::string_view ownedKey;
    std::string_view currentKey;
    std::string_view kindWord;
};

Kind KindOf(ShopController::ShopState state) {
    // CAR leaves the switch and shares the return below, which also gives a result for a value
    // outside the enum.
    switch (state) {
        case ShopController::ShopState::SMOKE:
            return {SaveKeys::kPurchasedSmoke, SaveKeys::kCurrentSmoke, SaveKeys::kSmokeKindWord};
        case ShopController::ShopState::BACKGROUND:
            return {SaveKeys::kPurchasedBg, SaveKeys::kCurrentBg, SaveKeys::kBgKindWord};
        case ShopController::ShopState::CAR:
            break;
    }
    return {SaveKeys::kPurchasedCar, SaveKeys::kCurrentCar, SaveKeys::kCarKindWord};
}

}  // namespace

engine::Ref<ShopController> ShopController::instance_;

ShopController::~ShopController() {
    // Another controller may have taken over instance_ in its Awake; clearing it then would lose
    // the live one.
    if (instance_.get() == this) instance_.reset();
}

void ShopController::Awake() {
    instance_ = engine::Ref<ShopController>(this);
}

void ShopController::Start() {
    SetShopState(ShopState::CAR);
    if (adsCoinButton) adsCoinButton->AddEventOnClickButton([this] { OnWatchAdsAddCoin(); });
    if (shopPanel) shopPanel->SetActive(false);
    SetupTabButton(btnShopCar, "Shop_Car", ShopState::CAR);
    SetupTabButton(btnShopSmoke, "Shop_Smoke", ShopState::SMOKE);
    SetupTabButton(btnShopBackground, "Shop_Background", ShopState::BACKGROUND);
    if (closeShopPanelButton)
        closeShopPanelButton->onClick.AddListener([this] { BackButtonClick(); });
    // Must come before the preview, because it fills currentCarID from the save.
    CheckSavedDataShop();
    if (carPanelController) carPanelController->SetCarPreview(currentCarID);
}

void ShopController::SetupTabButton(ButtonChangeState* tab, const char* placement,
                                    ShopState state) {
    if (!tab) return;
    // The lambda keeps the placement pointer itself, so the text must outlive the listener; the
    // string literals passed by Start do.
    tab->AddEventOnClickButton([this, placement, state] {
        auto open = [self = engine::Ref<ShopController>(this), state] {
            if (self) self->ShowShopTab(state);
        };
        if (!adsController) return open();
        // The same function is passed for both callbacks, so the tab opens whichever of them is
        // called.
        adsController->ShowInterAds(placement, open, open);
    });
}

// --- Opening, tabs and closing ---

void ShopController::SetShopState(ShopState value) {
    struct Tab {
        ShopState state;
        engine::GameObject* page;
        ButtonChangeState* button;
    };
    const Tab tabs[] = {{ShopState::CAR, shopCarPanel, btnShopCar},
                        {ShopState::SMOKE, shopSmokePanel, btnShopSmoke},
                        {ShopState::BACKGROUND, shopBackgroundPanel, btnShopBackground}};
    // A value outside the three tabs is dropped before anything changes; otherwise the loop below
    // would switch the pages off and none on.
    if (std::none_of(std::begin(tabs), std::end(tabs),
                     [value](const Tab& t) { return t.state == value; })) {
        return;
    }
    _shopState = value;
    // Pages and buttons are told both on and off, so the previous tab closes without having to be
    // remembered.
    for (const Tab& tab : tabs) {
        if (tab.page) tab.page->SetActive(tab.state == value);
        if (tab.button) tab.button->ChangeState(tab.state == value);
    }
}

void ShopController::ShowShop() {
    if (GameController* game = GameController::instance()) game->SetState(GameState::POPUP);
    ShowCoins(Balance());
    // Taken before SetActive, which would hide the difference. A tab switch also comes through
    // here with the shop already open and must not replay the growth.
    bool opening = shopPanel && !shopPanel->activeSelf();
    if (shopPanel) shopPanel->SetActive(true);
    if (opening && shopContent) {
        // The shop grows in over the dimmed game.
        engine::Transform& content = shopContent->transform();
        // After a quick close and reopen the earlier growth may still be running and would keep
        // writing the scale that is reset to 0 here.
        engine::KillTweensOf(content);
        content.SetLocalScale({0.0f, 0.0f});
        engine::TweenScale(content, 1.0f, 0.5f).SetEase(engine::Ease::InOutBack).SetUpdate(true);
    }
    // The lists are re-read before the random buy's look is set from them, so that it is off
    // as soon as nothing is left to buy.
    for (ShopItemPanel* panel : {static_cast<ShopItemPanel*>(carPanelController),
                                 static_cast<ShopItemPanel*>(smokePanelController),
                                 static_cast<ShopItemPanel*>(bgPanelController)}) {
        RefreshPanel(panel);
    }
    SetPurchaseButtonState();
    SetDefaultAdsButtonState();
    if (bgPanelController)
        bgPanelController->SetBGPreview(PlayerPrefs::GetInt(SaveKeys::kCurrentBg));
}

void ShopController::ShowShopTab(ShopState shop) {
    // The state goes first, since ShowShop finds the panel for the random-buy button through it.
    SetShopState(shop);
    const char* button = "button_shop_car";
    if (shop == ShopState::BACKGROUND) {
        if (bgPanelController) bgPanelController->SetupButtons();
        button = "button_shop_background";
    } else if (shop == ShopState::CAR) {
        if (carPanelController) carPanelController->SetupButtons();
    } else {
        button = "button_shop_smoke";
    }
    GameAnalytics::LogButtonClick("shop", button);
    PlaySound("ButtonClick");
    // Also rebuilds the three panels, so the smoke tab gets its buttons here although its branch
    // above sets up none.
    ShowShop();
}

void ShopController::BackButtonClick() {
    GameAnalytics::LogButtonClick("shop", "button_exit_shop");
    PlaySound("ButtonClick");
    ExitShop();
}

// Leaves in up to three steps: confirmation, advert, scene change. A missing popup or
// adsController drops just its own step, so the player can still get out. The popup's other
// callback is empty, so that answer leaves the shop open.
void ShopController::ExitShop() {
    GameController* game = GameController::instance();
    ConfirmPopupController* popup = game ? game->confirmPopupController : nullptr;
    auto leave = [self = engine::Ref<ShopController>(this)] {
        if (self) self->DoExitAndSetupNextScene();
    };
    auto confirmed = [self = engine::Ref<ShopController>(this), leave] {
        ShopController* shop = self.get();
        if (!shop) return;
        if (!shop->adsController) return leave();
        shop->adsController->ShowInterAds("Shop_Back_Maingame", leave, leave);
    };
    if (!popup) return confirmed();
    popup->ShowPopup(
        ConfirmPopupType::Exit, confirmed, [] {}, nullptr);
}

void ShopController::DoExitAndSetupNextScene() {
    ExitShopNoConfirm();
}

void ShopController::ExitShopNoConfirm() {
    if (GameController* game = GameController::instance()) {
        if (game->isBonusGameEnd()) {
            game->SetupBonusScene(false);
        } else {
            game->SetupScene(false);
        }
    }
    if (shopPanel) shopPanel->SetActive(false);
}

// --- Ownership and purchase ---

void ShopController::CheckSavedDataShop() {
    // Writes just the missing keys, so saved progress is kept. On a first run each kind starts
    // with item 0 owned and in use.
    engine::SaveBatch defaults;
    for (auto key : {SaveKeys::kPurchasedCar, SaveKeys::kPurchasedSmoke, SaveKeys::kPurchasedBg}) {
        if (!PlayerPrefs::HasKey(key)) defaults.SetString(key, "0");
    }
    for (auto key : {SaveKeys::kCurrentCar, SaveKeys::kCurrentSmoke, SaveKeys::kCurrentBg}) {
        if (!PlayerPrefs::HasKey(key)) defaults.SetInt(key, 0);
    }
    if (!defaults.empty()) PlayerPrefs::Commit(defaults);
    // Read after the commit, so that a first run sees the defaults just written.
    currentCarID = PlayerPrefs::GetInt(SaveKeys::kCurrentCar);
    currentSmokeID = PlayerPrefs::GetInt(SaveKeys::kCurrentSmoke);
    currentBGID = PlayerPrefs::GetInt(SaveKeys::kCurrentBg);
}

bool ShopController::PurchaseItem(const std::string& id, int price) {
    return PurchaseItem(id, price, engine::SaveBatch{});
}

bool ShopController::PurchaseItem(const std::string& id, int price,
                                  const engine::SaveBatch& alsoWrite) {
    // The whole text must be a number of at least 0: "12" gives 12, "12a" is refused because
    // parsing stops at the letter, and so are an empty text, "-1" and a number too large for int.
    int index = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), index);
    if (error != std::errc() || end != id.data() + id.size() || index < 0) {
        Debug::LogError("Shop: \"" + id + "\" is no item index; nothing bought");
        return false;
    }
    const int balance = Balance();
    // A price equal to the balance passes: 500 coins buy an item of 500 and leave 0. On refusal
    // nothing has been written yet.
    if (balance < price) return false;
    // The open tab, not the id, decides the kind, so index 3 is car 3 or smoke 3 depending on
    // _shopState.
    const Kind kind = KindOf(_shopState);
    // Coins, ownership and what goes with them are one write: a kill can never leave the
    // coins taken without the item, or the item without its price.
    engine::SaveBatch purchase;
    purchase.SetInt(SaveKeys::kCoin, balance - price)
        .SetString(kind.ownedKey,
                   OwnedItemList::Append(PlayerPrefs::GetString(kind.ownedKey), index))
        .Append(alsoWrite);
    PlayerPrefs::Commit(purchase);
    // Follows the commit because the panel, the button and the coin text are brought up to date
    // from the save.
    RefreshPanel(OpenPanel());
    SetPurchaseButtonState();
    ShowCoins(Balance());
    PlaySound("WinSound");
    return true;
}

// Records ownership without charging coins or checking the id; the kind is again that of the open
// tab.
void ShopController::SavePurchaseData(int id) {
    OwnedItemList::AppendSaved(KindOf(_shopState).ownedKey, id);
    RefreshPanel(OpenPanel());
    SetPurchaseButtonState();
    ShowCoins(Balance());
}

// Goes by the reward type instead of the open tab, so a claim lands in the right list whichever
// tab was used last. The item is saved as owned and as the one in use in a single commit, so
// neither can be stored without the other.
void ShopController::SaveClaimItemData(RewardType type, int id) {
    Kind kind;
    ShopItemPanel* panel = nullptr;
    switch (type) {
        case RewardType::Trail:
            kind = KindOf(ShopState::SMOKE);
            panel = smokePanelController;
            break;
        case RewardType::Background:
            kind = KindOf(ShopState::BACKGROUND);
            panel = bgPanelController;
            break;
        case RewardType::Car:
            kind = KindOf(ShopState::CAR);
            panel = carPanelController;
            break;
        case RewardType::None:
            // Leaves before the write, while kind still holds no keys.
            return;
    }
    engine::SaveBatch claim;
    claim.SetString(kind.ownedKey, OwnedItemList::Append(PlayerPrefs::GetString(kind.ownedKey), id))
        .SetInt(kind.currentKey, id);
    PlayerPrefs::Commit(claim);
    RefreshPanel(panel);
}

// Counters are kept per kind and id, and 0 is the result when none is saved. The kind is that of
// the open tab, so the same id gives another counter after a tab switch.
int ShopController::GetWatchedAdsData(int id) const {
    return PlayerPrefs::GetInt(SaveKeys::AdsCounterKey(OpenKindWord(), id), 0);
}

// adsCount is the new total, not an addition. The callback runs after the write, so it can read
// the new count back.
void ShopController::SavePurchaseAdsData(int id, int adsCount,
                                         const std::function<void()>& callback) {
    PlayerPrefs::SetInt(SaveKeys::AdsCounterKey(OpenKindWord(), id), adsCount);
    if (callback) callback();
}

std::string_view ShopController::OpenKindWord() const {
    return KindOf(_shopState).kindWord;
}

// The result is null when the tab has no panel assigned, so callers check it.
ShopItemPanel* ShopController::OpenPanel() const {
    switch (_shopState) {
        case ShopState::SMOKE:
            return smokePanelController;
        case ShopState::BACKGROUND:
            return bgPanelController;
        case ShopState::CAR:
            break;
    }
    return carPanelController;
}

void ShopController::RefreshPanel(ShopItemPanel* panel) {
    // SetupButtons re-reads the owned lists before it marks the buttons.
    if (panel) panel->SetupButtons();
}

void ShopController::ShowCoins(int balance) {
    if (coinText) coinText->text = std::to_string(balance);
}

void ShopController::SetPurchaseButtonState() {
    if (!purchaseButton) return;
    // The balance decides first, then an empty list overrides it with off. The list is used as
    // last read, which is why the purchase code refreshes the panel before calling this.
    purchaseButton->ChangeState(Balance() >= defaultPrice);
    ShopItemPanel* panel = OpenPanel();
    if (panel && panel->notPurchasedID.empty()) purchaseButton->ChangeState(false);
}

void ShopController::SetDefaultAdsButtonState() {
    if (!adsCoinButton) return;
    adsCoinButton->ChangeState(true);
    adsCoinButton->ChangeOffText("", false);
    if (adsCoinButton->button) adsCoinButton->button->interactable = true;
}

void ShopController::OnRandomPurchaseItem() {
    for (ShopItemPanel* panel : {static_cast<ShopItemPanel*>(carPanelController),
                                 static_cast<ShopItemPanel*>(smokePanelController),
                                 static_cast<ShopItemPanel*>(bgPanelController)}) {
        // The draw below relies on notPurchasedID matching the save; a stale list could charge the
        // player for an item already owned.
        if (panel) panel->ReadPurchased();
    }
    if (Balance() < defaultPrice) return;
    switch (_shopState) {
        case ShopState::CAR:
            GameAnalytics::LogButtonClick("shop_car", "button_random_buy_car");
            break;
        case ShopState::SMOKE:
            GameAnalytics::LogButtonClick("shop_smoke", "button_random_buy_smoke");
            break;
        case ShopState::BACKGROUND:
            GameAnalytics::LogButtonClick("shop_background", "button_random_buy_background");
            break;
    }
    ShopItemPanel* panel = OpenPanel();
    if (!panel || panel->notPurchasedID.empty()) {
        Debug::Log("No more items to purchase");
        return;
    }
    const auto& left = panel->notPurchasedID;
    const int n = static_cast<int>(left.size());
    // The last item left over is drawn only once it is the only one.
    const int picked = left[engine::Engine::Get().random().Range(0, n - 1)];
    // CheckSavedDataShop gives item 0 to a new player, so a draw of 0 counts as nothing left to
    // sell and costs no coins.
    if (picked == 0) {
        Debug::Log("No more items to purchase");
        return;
    }
    // The random buy neither plays the purchase sound nor puts the item in use; the coins and
    // the item are still one write.
    const int balance = Balance();
    const Kind kind = KindOf(_shopState);
    engine::SaveBatch purchase;
    purchase.SetInt(SaveKeys::kCoin, balance - defaultPrice)
        .SetString(kind.ownedKey,
                   OwnedItemList::Append(PlayerPrefs::GetString(kind.ownedKey), picked));
    PlayerPrefs::Commit(purchase);
    RefreshPanel(panel);
    SetPurchaseButtonState();
    ShowCoins(Balance());
}

float ShopController::getRandomItem(int max) const {
    return static_cast<float>(engine::Engine::Get().random().Range(0, max - 1));
}

// --- Adverts ---

void ShopController::OnWatchAdsAddCoin() {
    PlaySound("ButtonClick");
    ShowRewarded("Add_Coin", &ShopController::OnSuccessAddCoin, &ShopController::OnFailedAddCoin);
}

void ShopController::ShowRewarded(const char* placement, void (ShopController::*earned)(),
                                  void (ShopController::*failed)()) {
    // With no advert to show, neither earned nor failed is called; the game controller is told
    // instead.
    if (!AdsMediationController::Instance().IsRewardedAvailable() || !adsController) {
        if (GameController* game = GameController::instance()) game->OnNoAdsAvailable();
        return;
    }
    // Each outcome reaches this controller only while it lives.
    engine::Ref<ShopController> self(this);
    // Turns a member function into a plain callback. It copies the Ref, which reads null once the
    // controller is destroyed, so a late outcome is dropped.
    auto on = [self](void (ShopController::*outcome)()) {
        return [self, outcome] {
            if (ShopController* shop = self.get()) (shop->*outcome)();
        };
    };
    adsController->ShowRewardedAds(placement, on(earned), on(failed),
                                   on(&ShopController::OnFailWatchReward));
}

void ShopController::OnSuccessAddCoin() {
    GameAnalytics::RewardedAdsSuccess("button_shop_add_coin");
    increaseCoin_ = StartCoroutine(IncreaseCoin(kAddCoinAmount));
}

void ShopController::OnFailedAddCoin() {
    if (GameController* game = GameController::instance()) game->OnFailedAdsText();
}

void ShopController::OnFailWatchReward() {
    if (GameController* game = GameController::instance()) game->OnFailedAdsText();
}

engine::Routine ShopController::IncreaseCoin(int value) {
    PlaySound("Coin");
    const int start = Balance();
    // The award is saved before the counter runs: a kill during the count keeps the coins, and
    // a purchase made while it counts is not undone by a late write of the old balance.
    PlayerPrefs::SetInt(SaveKeys::kCoin, start + value);
    // Ten coins a step, and at least one step so that the wait below does not divide by zero. 100
    // coins make 10 steps with waits of 0.05 s, shown from start up to start + 100; 25 coins make
    // 2 steps and the count stops at start + 20.
    const int steps = std::max(1, value / 10);
    for (int i = 0; i <= steps; ++i) {
        ShowCoins(start + 10 * i);
        co_await engine::WaitForSeconds(0.5 / steps);
    }
    // Reads the save again instead of showing start + value: this corrects amounts that are no
    // multiple of ten and takes in purchases made during the count.
    ShowCoins(Balance());
    // The raised balance may now cover defaultPrice, which would turn the random-buy button on.
    SetPurchaseButtonState();
}

void ShopController::OnWathAdsTryBackground() {
    PlaySound("ButtonClick");
    ShowRewarded("Try_Background", &ShopController::OnSuccessTryBackground,
                 &ShopController::OnFailedTryBackground);
}

void ShopController::OnSuccessTryBackground() {
    const BackgroundData* current = getBackgroundData(currentBGID);
    GameAnalytics::RewardedAdsSuccess("button_shop_try_background_" +
                                      (current ? current->backgroundName : std::string()) + "_" +
                                      std::to_string(currentBGID));
    // Both fields are set before leaving, because ExitShopNoConfirm goes straight on to set up the
    // next scene.
    isTryingBackground = true;
    tryingBackgroundID = bgPanelController ? bgPanelController->currentSelectedID : 0;
    ExitShopNoConfirm();
}

void ShopController::OnFailedTryBackground() {
    Debug::Log("Try background failed");
}

// --- Lookups ---

const CarData* ShopController::getCarData(int id) const {
    // Null without a catalogue, as in the two lookups below, so callers have to check the result
    // the way OnSuccessTryBackground does.
    return shopDatabase ? shopDatabase->getCarData(id) : nullptr;
}

const SmokeData* ShopController::getSmokeData(int id) const {
    return shopDatabase ? shopDatabase->getSmokeData(id) : nullptr;
}

const BackgroundData* ShopController::getBackgroundData(int id) const {
    return shopDatabase ? shopDatabase->getBackgroundData(id) : nullptr;
}
