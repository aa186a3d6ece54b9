#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace Rampline {
class AdsController;
}
using Rampline::AdsController;
struct BackgroundData;
struct CarData;
struct SmokeData;
class ShopDatabase;
enum class RewardType : int32_t;

// The shop: its catalogue, ownership and purchases.
class ShopController : public engine::Component {
public:
    // First-run defaults of the shop's saved values: the first item of each kind owned and in
    // use. Existing values are never overwritten.
    void CheckSavedDataShop();

    // Opens the shop on the current tab (the game state becomes POPUP).
    void ShowShop();
    // A rewarded advert ended without being earned: the failed-advert notice.
    void OnFailWatchReward();
    // A reward-track item: owned and in use at once, whether or not the shop was ever opened.
    void SaveClaimItemData(RewardType type, int id);

    // The catalogue record at `id`, or null when there is none.
    const CarData* getCarData(int id) const;
    const SmokeData* getSmokeData(int id) const;
    const BackgroundData* getBackgroundData(int id) const;

    // The catalogue (ShopDatabase::Load of ShopDatabase::DefaultPath() in the game).
    std::shared_ptr<const ShopDatabase> shopDatabase;
    // The game's advert placement, used by every advert-gated flow.
    AdsController* adsController = nullptr;
    // A background tried for an advert, shown until the player commits a line.
    bool isTryingBackground = false;
    int tryingBackgroundID = 0;

    const char* typeName() const override { return "ShopController"; }
};
