#pragma once

#include <vector>

#include "shop/CarData.h"
#include "shop/ShopItemPanel.h"

// The shop's car tab: choose an owned car, buy one for coins, unlock one with adverts, or
// preview a car the player cannot afford yet.
class CarPanel : public ShopItemPanel {
public:
    std::vector<int>& carFullListID = fullListID;
    std::vector<int>& carPurchasedID = purchasedID;
    std::vector<int>& carNotPurchasedID = notPurchasedID;
    std::vector<ButtonShop*>& carButtons = buttons;
    // The catalogue's car list (empty without a catalogue).
    const std::vector<CarData>& carData() const;

    void GetPurchasedCar() { ReadPurchased(); }
    void SetupButtons() override;
    void SetupIconButton() override;
    void OnClickCarButton(int id);
    // The shop's car preview shows the large picture of car `id`.
    void SetCarPreview(int id);
    void SetCarPlay(int id) { SetPlay(id); }

    const char* typeName() const override { return "CarPanel"; }

protected:
    std::string_view OwnedKey() const override;
    std::string_view CurrentKey() const override;
    int& CurrentCopy(ShopController& shop) const override;
    int ItemCount() const override { return static_cast<int>(carData().size()); }
    ItemInfo Info(int id) const override;

private:
    // Shows car `id` in the preview and as the one in use.
    void Choose(int id);
};
