#pragma once

#include <string>
#include <string_view>

// Names of the game's saved values. The strings are the saved format: renaming one loses every
// player's value under the old name.
namespace SaveKeys {

// Integers.
inline constexpr std::string_view kLevel = "level";              // Next normal level, from 1.
inline constexpr std::string_view kPlayedLevel = "playedLevel";  // Level whose play last began.
inline constexpr std::string_view kCoin = "coin";                // Coin balance.
inline constexpr std::string_view kSound = "sound";              // 1 sound on, 0 off.
inline constexpr std::string_view kVibrate = "vibrate";          // 1 vibration on, 0 off.
inline constexpr std::string_view kTotalInterAds = "total_inter_ads";        // Completed, ever.
inline constexpr std::string_view kTotalRewardedAds = "total_rewarded_ads";  // Completed, ever.
inline constexpr std::string_view kRate = "rate";  // Stars given in the rating prompt; 0 unrated.
inline constexpr std::string_view kCurrentCar = "current_car";      // Catalogue index in use.
inline constexpr std::string_view kCurrentSmoke = "current_smoke";  // Catalogue index in use.
inline constexpr std::string_view kCurrentBg = "current_bg";  // 0: the level's own background.

// Owned catalogue indices as text, "0+3+5" (see OwnedItemList).
inline constexpr std::string_view kPurchasedCar = "purchased_car";
inline constexpr std::string_view kPurchasedSmoke = "purchased_smoke";
inline constexpr std::string_view kPurchasedBg = "purchased_bg";

// Kind words of the per-item advert counters.
inline constexpr std::string_view kCarKindWord = "car_";
inline constexpr std::string_view kSmokeKindWord = "smoke_";
inline constexpr std::string_view kBgKindWord = "bg_";

// The number of rewarded adverts watched towards unlocking one shop item, for example
// AdsCounterKey(kCarKindWord, 4) == "p_ads_car_4".
inline std::string AdsCounterKey(std::string_view kindWord, int index) {
    return "p_ads_" + std::string(kindWord) + std::to_string(index);
}

}  // namespace SaveKeys
