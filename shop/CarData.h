#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "shop/PurchaseType.h"

namespace engine {
class DataPrefab;
}

// One car of the shop catalogue. Authored data: every field comes from the catalogue asset.
struct CarData {
    // The name used in analytics labels.
    std::string carName;
    // The car as spawned for a normal spawn point, and facing the other way for a reverted one.
    std::shared_ptr<const engine::DataPrefab> carPrefab;
    std::shared_ptr<const engine::DataPrefab> carRevertedPrefab;
    // Sprite names: the icon (shop button, claim panel, filled reward preview), the grey
    // unfilled reward preview, and the large shop preview.
    std::string carImage;
    std::string carCover;
    std::string carPreviewImage;
    // Local position and scale of the smoke trail on this car (x, y, z; z is unused in 2D).
    std::array<float, 3> smokeOffsetPos{0.0f, 0.0f, 0.0f};
    std::array<float, 3> smokeCustomScale{1.0f, 1.0f, 1.0f};
    PurchaseType purchaseType = PurchaseType::None;
    // Coin price, for PurchaseType::Coin.
    int32_t price = 0;
    // Rewarded adverts needed, for PurchaseType::Ads.
    int32_t adsCount = 0;
};
