#pragma once

#include <cstdint>
#include <string>

#include "shop/PurchaseType.h"

// One background theme of the shop catalogue: two picture layers drawn over the level's own
// background. Authored data: every field comes from the catalogue asset.
struct BackgroundData {
    std::string backgroundName;
    // Sprite names: the lower layer, the upper layer, and the button icon / reward picture.
    std::string backgroundSpriteUnder;
    std::string backgroundSpriteUpper;
    std::string backgroundPreview;
    PurchaseType purchaseType = PurchaseType::None;
    int32_t price = 0;     // coin price, for PurchaseType::Coin
    int32_t adsCount = 0;  // rewarded adverts needed, for PurchaseType::Ads
};
