#pragma once

#include <cstdint>

// How a shop item is acquired.
enum class PurchaseType : int32_t {
    None = 0,  // not sold: owned from the start or only claimed from the reward track
    Coin = 1,  // bought for its coin price
    Ads = 2,   // unlocked after its number of watched rewarded adverts
};
