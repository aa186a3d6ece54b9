#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "shop/PurchaseType.h"

namespace engine {
class SaveBatch;
}
class ButtonShop;
class ShopController;

// What the three shop panels (cars, backgrounds, smoke trails) share: one item button per
// catalogue item in catalogue order, the lists of all, owned and not-owned item indices re-read
// from the saved values, the highlight, and the advert unlock. Each panel adds how its buttons
// look and what a tap does.
class ShopItemPanel : public engine::Component {
public:
    // What a panel reads of one catalogue record.
    struct ItemInfo {
        std::string name;
        PurchaseType purchaseType = PurchaseType::None;
        int price = 0;
        int adsCount = 0;
    };

    // Every index of the catalogue list, the owned ones in saved order, and the not-owned ones
    // ascending, each once.
    std::vector<int> fullListID;
    std::vector<int> purchasedID;
    std::vector<int> notPurchasedID;
    // One per catalogue item, in catalogue order.
    std::vector<ButtonShop*> buttons;
    // Makes the button of item `index` under the panel's grid when the catalogue has more items
    // than the panel has buttons (set by the scene builder).
    std::function<ButtonShop*(int index)> makeButton;

    // Rebuilds every button from the catalogue and the saved values.
    virtual void SetupButtons() = 0;
    // Fills every button from the catalogue.
    virtual void SetupIconButton() = 0;

    // Re-reads the three lists and the shop's copy of the index in use.
    void ReadPurchased();
    bool IsOwned(int id) const;
    // Selected() on the button of `id`, Deselected() on the buttons of every other index of
    // `list`.
    void Highlight(int id, const std::vector<int>& list);
    // The button of item `id`, or null.
    ButtonShop* ButtonAt(int id) const;

protected:
    // The saved value with the owned list, the one with the index in use, and the shop's copy
    // of the index in use.
    virtual std::string_view OwnedKey() const = 0;
    virtual std::string_view CurrentKey() const = 0;
    virtual int& CurrentCopy(ShopController& shop) const = 0;
    virtual int ItemCount() const = 0;
    virtual ItemInfo Info(int id) const = 0;

    // Fills the buttons, re-reads the lists, marks owned and not-owned buttons with the panel's
    // own looks and gives each a click handler, then highlights the item in use.
    void RebuildButtons(void (ButtonShop::*ownedLook)(), void (ButtonShop::*lockedLook)(),
                        const std::function<void(int index, bool owned)>& onClick);
    // Stores `id` as the item in use.
    void SetPlay(int id);
    // Asks for a rewarded advert under `placement` towards unlocking `id`. When it is earned
    // the counter grows by one; reaching the item's count buys it for nothing and makes it the
    // item in use, both in the same write as the counter, then runs `unlocked`. Otherwise the
    // button shows the new count. A failed advert shows the failed-advert notice.
    void WatchAdvertToUnlock(int id, const std::string& placement, std::function<void()> unlocked);
    // Buys `id` for `price` and makes it the item in use in one write; false (nothing changed)
    // when the balance is short.
    bool BuyAndUse(int id, int price, const engine::SaveBatch& alsoWrite);
    bool CanAfford(int price) const;

    static void PlayClick();
    static ShopController* Shop();

private:
    void SyncButtonCount();
};
