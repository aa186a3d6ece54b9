/*
 * Holds what the shop's item panels share: sorting items into owned and not owned, dressing their
 * buttons, and buying by coins or adverts. RebuildButtons is the main path: it matches the buttons
 * to the catalogue, re-reads the saved lists, then sets looks and click handlers from them.
 * Purchases go through ShopController, which works on the open tab, so a panel should buy only
 * while its own tab is open.
 */
#include "shop/ShopItemPanel.h"

#include <algorithm>

#include "ads/impl/AdsController.h"
#include "data/OwnedItemList.h"
#include "data/SaveKeys.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveBatch.h"
#include "game/GameController.h"
#include "shop/ButtonShop.h"
#include "shop/ShopController.h"

using engine::PlayerPrefs;

ShopController* ShopItemPanel::Shop() {
    return ShopController::instance();
}

void ShopItemPanel::PlayClick() {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play("ButtonClick");
}

bool ShopItemPanel::IsOwned(int id) const {
    return OwnedItemList::Contains(purchasedID, id);
}

ButtonShop* ShopItemPanel::ButtonAt(int id) const {
    return id >= 0 && id < static_cast<int>(buttons.size()) ? buttons[id] : nullptr;
}

// Only buttons named in `list` change. If `id` is not in it, the listed buttons all end up
// deselected.
void ShopItemPanel::Highlight(int id, const std::vector<int>& list) {
    for (int index : list) {
        ButtonShop* button = ButtonAt(index);
        if (!button) continue;
        if (index == id) {
            button->Selected();
        } else {
            button->Deselected();
        }
    }
}

// The saved list decides ownership and the rest is derived from it: with 4 items and 0 and 2 saved
// as owned, notPurchasedID becomes 1, 3.
void ShopItemPanel::ReadPurchased() {
    const int count = ItemCount();
    fullListID.resize(count);
    for (int i = 0; i < count; ++i)
        fullListID[i] = i;
    purchasedID = OwnedItemList::ReadSaved(OwnedKey());
    notPurchasedID.clear();
    for (int i : fullListID) {
        if (!IsOwned(i)) notPurchasedID.push_back(i);
    }
    if (ShopController* shop = Shop()) CurrentCopy(*shop) = PlayerPrefs::GetInt(CurrentKey());
}

void ShopItemPanel::SyncButtonCount() {
    const int count = ItemCount();
    while (static_cast<int>(buttons.size()) < count && makeButton) {
        ButtonShop* made = makeButton(static_cast<int>(buttons.size()));
        // Without this stop a maker that returns null would keep the loop running, as the list
        // would never grow.
        if (!made) break;
        buttons.push_back(made);
    }
    // A shorter catalogue than buttons: the extra buttons stand for no item.
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (buttons[i]) buttons[i]->gameObject().SetActive(i < count);
    }
}

void ShopItemPanel::RebuildButtons(void (ButtonShop::*ownedLook)(),
                                   void (ButtonShop::*lockedLook)(),
                                   const std::function<void(int index, bool owned)>& onClick) {
    SyncButtonCount();
    SetupIconButton();
    ReadPurchased();
    auto mark = [&](int index, bool owned) {
        ButtonShop* button = ButtonAt(index);
        if (!button) return;
        (button->*(owned ? ownedLook : lockedLook))();
        // Rebuilds reuse the same buttons, so the old handler must go first or one click would run
        // several. `owned` is fixed at this moment; a click sees a new purchase only after another
        // rebuild.
        button->RemoveAllEventButton();
        button->AddEventOnClickButton([onClick, index, owned] { onClick(index, owned); });
    };
    for (int index : purchasedID)
        mark(index, true);
    for (int index : notPurchasedID)
        mark(index, false);
    // Done after the marking, which would otherwise replace the selected look.
    if (ShopController* shop = Shop()) {
        if (ButtonShop* current = ButtonAt(CurrentCopy(*shop))) current->Selected();
    }
}

void ShopItemPanel::SetPlay(int id) {
    PlayerPrefs::SetInt(CurrentKey(), id);
}

bool ShopItemPanel::CanAfford(int price) const {
    return PlayerPrefs::GetInt(SaveKeys::kCoin) >= price;
}

bool ShopItemPanel::BuyAndUse(int id, int price, const engine::SaveBatch& alsoWrite) {
    ShopController* shop = Shop();
    if (!shop) return false;
    engine::SaveBatch with;
    // The item in use joins the caller's values, so PurchaseItem saves them in one write with the
    // coins and the owned list.
    with.Append(alsoWrite).SetInt(CurrentKey(), id);
    return shop->PurchaseItem(std::to_string(id), price, with);
}

void ShopItemPanel::WatchAdvertToUnlock(int id, const std::string& placement,
                                        std::function<void()> unlocked) {
    ShopController* shop = Shop();
    if (!shop) return;
    auto failed = [] {
        if (GameController* game = GameController::instance()) game->OnFailedAdsText();
    };
    // Runs when the advert has been earned, possibly much later, so the panel and the shop are
    // checked again.
    auto earned = [this, self = engine::Ref<ShopItemPanel>(this), id,
                   unlocked = std::move(unlocked)] {
        ShopController* shop = Shop();
        if (!self || !shop) return;
        const int watched = shop->GetWatchedAdsData(id) + 1;
        ButtonShop* button = ButtonAt(id);
        const int needed = button ? button->b_adsCount : Info(id).adsCount;
        // With 3 needed and 1 saved, this advert makes 2 and only the counter is saved; the next
        // makes 3 and goes on to the purchase at price 0.
        if (watched < needed) {
            shop->SavePurchaseAdsData(id, watched, nullptr);
            if (ButtonShop* b = ButtonAt(id)) b->UpdateAdsCount(id);
            return;
        }
        // The last advert, the item and its use are one write: a kill in between would leave
        // the counter full and the item still locked.
        engine::SaveBatch counter;
        counter.SetInt(SaveKeys::AdsCounterKey(shop->OpenKindWord(), id), watched);
        if (BuyAndUse(id, 0, counter) && unlocked) unlocked();
    };
    // With no advert placement the player gets the failed notice at once and no advert is counted.
    if (!shop->adsController) return failed();
    shop->adsController->ShowRewardedAds(placement, std::move(earned), failed, failed);
}
