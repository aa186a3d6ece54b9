#pragma once

#include <vector>

#include "shop/ShopItemPanel.h"
#include "shop/SmokeData.h"

// The shop's smoke-trail tab. Its buttons show a live copy of each trail; trail 0, the
// default, shows none. A coin trail the player cannot afford can be bought with one advert
// instead; a trail that is not owned never becomes the one in use by a tap alone.
class SmokePanel : public ShopItemPanel {
public:
    std::vector<int>& smokeFullListID = fullListID;
    std::vector<int>& smokePurchasedID = purchasedID;
    std::vector<int>& smokeNotPurchasedID = notPurchasedID;
    std::vector<ButtonShop*>& smokeButton = buttons;
    const std::vector<SmokeData>& smokeData() const;

    void GetPurchasedSmoke() { ReadPurchased(); }
    void SetupButtons() override;
    void SetupIconButton() override;
    void OnClickSmokeButton(int id);
    // Trails have no preview of their own: their buttons are live.
    void SetSmokePreview(int /*id*/) {}
    void SetSmokePlay(int id) { SetPlay(id); }

    const char* typeName() const override { return "SmokePanel"; }

protected:
    std::string_view OwnedKey() const override;
    std::string_view CurrentKey() const override;
    int& CurrentCopy(ShopController& shop) const override;
    int ItemCount() const override { return static_cast<int>(smokeData().size()); }
    ItemInfo Info(int id) const override;
};
