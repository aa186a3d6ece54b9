#pragma once

#include <vector>

#include "shop/BackgroundData.h"
#include "shop/ShopItemPanel.h"

// The shop's background tab. Unlike the other tabs every tap shows the theme in the shop's
// two-layer preview and highlights it, owned or not, and the last theme shown is the one the
// try-background offer tries.
class BGPanel : public ShopItemPanel {
public:
    std::vector<int>& bgFullListID = fullListID;
    std::vector<int>& bgPurchasedID = purchasedID;
    std::vector<int>& bgNotPurchasedID = notPurchasedID;
    std::vector<ButtonShop*>& bgButtons = buttons;
    // The background last shown in the shop's preview by a tap.
    int currentSelectedID = 0;
    const std::vector<BackgroundData>& bgData() const;

    void GetPurchasedBG() { ReadPurchased(); }
    void SetupButtons() override;
    void SetupIconButton() override;
    void OnClickBGButton(int id);
    // Theme `id` in the shop's preview layers; 0 shows the current level's own two layers.
    void SetBGPreview(int id);
    void SetBGPlay(int id) { SetPlay(id); }

    const char* typeName() const override { return "BGPanel"; }

protected:
    std::string_view OwnedKey() const override;
    std::string_view CurrentKey() const override;
    int& CurrentCopy(ShopController& shop) const override;
    int ItemCount() const override { return static_cast<int>(bgData().size()); }
    ItemInfo Info(int id) const override;

private:
    // Preview, the try-background choice and the highlight over every theme.
    void Show(int id);
};
