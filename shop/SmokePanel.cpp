/*
 * Supplies the smoke-trail side of the shared shop panel: which saved values and catalogue list it
 * uses, how its cards are filled, and what a tap does. SetupButtons passes the looks and the tap
 * handler to RebuildButtons, and each tap ends in OnClickSmokeButton, which selects an owned trail
 * or starts the purchase that fits its type. Ownership, saving and highlighting stay in
 * ShopItemPanel.
 */
#include "shop/SmokePanel.h"

#include "ads/impl/AdsController.h"
#include "analytics/GameAnalytics.h"
#include "data/SaveKeys.h"
#include "engine/core/GameObject.h"
#include "engine/save/SaveBatch.h"
#include "engine/ui/UiImage.h"
#include "game/GameController.h"
#include "shop/ButtonShop.h"
#include "shop/CarData.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "tools/Debug.h"

const std::vector<SmokeData>& SmokePanel::smokeData() const {
    // The method returns a reference, so the empty list has to live on after the call; it stands
    // in when there is no shop or no database.
    static const std::vector<SmokeData> kNone;
    ShopController* shop = Shop();
    return shop && shop->shopDatabase ? shop->shopDatabase->smokeDatas : kNone;
}

std::string_view SmokePanel::OwnedKey() const {
    return SaveKeys::kPurchasedSmoke;
}
std::string_view SmokePanel::CurrentKey() const {
    return SaveKeys::kCurrentSmoke;
}
int& SmokePanel::CurrentCopy(ShopController& shop) const {
    return shop.currentSmokeID;
}

ShopItemPanel::ItemInfo SmokePanel::Info(int id) const {
    // at() throws for an index outside the catalogue, so callers have to pass a valid one.
    const SmokeData& smoke = smokeData().at(id);
    return {smoke.smokeName, smoke.purchaseType, smoke.price, smoke.adsCount};
}

void SmokePanel::SetupIconButton() {
    ShopController* shop = Shop();
    const auto& trails = smokeData();
    if (ButtonShop* none = ButtonAt(0)) {
        // The default trail is no trail: the button shows the plain level background.
        if (none->spineSmoke) none->spineSmoke->SetActive(false);
        const BackgroundData* plain = shop ? shop->getBackgroundData(0) : nullptr;
        const std::string picture = plain ? plain->backgroundSpriteUnder : std::string();
        none->SetPictures(picture);
    }
    // Each card's trail streams from the car the player drives.
    const CarData* car = shop ? shop->getCarData(shop->currentCarID) : nullptr;
    // This loop includes button 0, and a missing child, car or picture name just leaves that
    // card's car unchanged.
    for (ButtonShop* button : buttons) {
        engine::Transform* trailCar = button ? button->transform().Find("trailCar") : nullptr;
        auto* picture = trailCar ? trailCar->gameObject().GetComponent<engine::UiImage>() : nullptr;
        if (picture && car && !car->carImage.empty()) picture->SetSprite(car->carImage);
    }
    // Starts at 1 because trail 0 was handled above, and stops at the shorter of the two lists.
    for (int i = 1; i < static_cast<int>(buttons.size()) && i < static_cast<int>(trails.size());
         ++i) {
        const SmokeData& smoke = trails[i];
        buttons[i]->InitSmoke(smoke.smokePrefabShop, smoke.purchaseType, smoke.price,
                              smoke.adsCount, shop ? shop->GetWatchedAdsData(i) : 0);
    }
}

void SmokePanel::SetupButtons() {
    // The owned flag is ignored because OnClickSmokeButton asks IsOwned at the moment of the tap.
    RebuildButtons(&ButtonShop::SmokeUnlocked, &ButtonShop::SmokeLocked, [this](int index, bool) {
        GameAnalytics::LogButtonClick(
            "shop_smoke",
            "button_smoke_" + smokeData().at(index).smokeName + "_" + std::to_string(index));
        OnClickSmokeButton(index);
    });
}

void SmokePanel::OnClickSmokeButton(int id) {
    ButtonShop* button = ButtonAt(id);
    if (!button || id >= static_cast<int>(smokeData().size())) return;
    PlayClick();
    // The tapped trail is highlighted at once, before any payment, so the highlight alone does not
    // mean it is owned or in use.
    Highlight(id, smokePurchasedID);
    auto chosen = [this, id] { Highlight(id, smokePurchasedID); };
    if (IsOwned(id)) {
        SetSmokePlay(id);
        chosen();
    } else {
        const std::string placement = "Buy_Smoke_" + std::to_string(id);
        switch (button->pType()) {
            case PurchaseType::Coin: {
                const int price = smokeData()[id].price;
                // This check picks the route: with a price of 500, a balance of 500 buys directly
                // and one of 499 leads to the advert.
                if (CanAfford(price)) {
                    if (BuyAndUse(id, price, {})) chosen();
                    break;
                }
                // Short of coins: one advert buys the trail outright.
                ShopController* shop = Shop();
                auto failed = [] {
                    if (GameController* game = GameController::instance()) game->OnFailedAdsText();
                };
                if (!shop || !shop->adsController) {
                    failed();
                    break;
                }
                // The reward arrives later, so the panel is tested through `self` first. The price
                // passed is then 0, which leaves the coins untouched.
                shop->adsController->ShowRewardedAds(
                    placement,
                    [this, self = engine::Ref<SmokePanel>(this), id, chosen] {
                        if (self && BuyAndUse(id, 0, {})) chosen();
                    },
                    failed, failed);
                break;
            }
            case PurchaseType::Ads:
                WatchAdvertToUnlock(id, placement, chosen);
                break;
            // A trail that is neither owned nor for sale is only logged and highlighted; nothing
            // is saved.
            case PurchaseType::None:
                Debug::Log("What's wrong ? " + std::to_string(id));
                chosen();
                break;
        }
    }
    PlayClick();
}
