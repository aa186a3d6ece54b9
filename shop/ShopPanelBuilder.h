#pragma once

#include <string>

namespace engine {
class Transform;
}
class ShopController;
class ShopItemPanel;

// Builds, in code, the shop over the game screen and wires it to the shop controller: the coin
// counter, the three tabs, the car preview on the two-layer background preview, one item button
// per catalogue item, the random buy, the add-coins and try-background adverts and the close
// button. Objects are named after the fields that hold them (`shopPanel`, `coinText`,
// `carPreview`, `btnShopCar` ...); the item buttons are children of their tab's page, named by
// kind and index: "shopCarPanel/carButton3", "shopSmokePanel/smokeButton1",
// "shopBackgroundPanel/bgButton2".
class ShopPanelBuilder {
public:
    // Under `canvas`, from the shop's catalogue (`shop.shopDatabase`, set before).
    static void Build(engine::Transform& canvas, ShopController& shop);

    // The button names of each tab.
    static std::string CarButtonName(int index);
    static std::string SmokeButtonName(int index);
    static std::string BgButtonName(int index);

private:
    static void BuildHeader(engine::Transform& content, ShopController& shop);
    static void BuildPreview(engine::Transform& content, ShopController& shop);
    static void BuildTabs(engine::Transform& content, ShopController& shop);
    static void BuildPages(engine::Transform& content, ShopController& shop);
    static void BuildActions(engine::Transform& content, ShopController& shop);
};
