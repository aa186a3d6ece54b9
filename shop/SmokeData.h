#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shop/PurchaseType.h"

namespace engine {
class DataPrefab;
}

// One smoke trail of the shop catalogue. Authored data: every field comes from the catalogue
// asset.
struct SmokeData {
    std::string smokeName;
    // Attached to the player's car in play; none (the default trail) spawns no trail.
    std::shared_ptr<const engine::DataPrefab> smokePrefab;
    // Shown on shop buttons and reward panels.
    std::shared_ptr<const engine::DataPrefab> smokePrefabShop;
    // Sprite names; not read by the game.
    std::string smokeImage;
    std::string smokeCover;
    std::string smokePreview;
    PurchaseType purchaseType = PurchaseType::None;
    int32_t price = 0;     // coin price, for PurchaseType::Coin
    int32_t adsCount = 0;  // rewarded adverts needed, for PurchaseType::Ads
};
