#include "shop/ShopController.h"

#include "data/OwnedItemList.h"
#include "data/SaveKeys.h"
#include "endgame/RewardType.h"
#include "engine/save/PlayerPrefs.h"
#include "game/GameController.h"
#include "shop/BackgroundData.h"
#include "shop/ShopDatabase.h"
#include "tools/Debug.h"

using engine::PlayerPrefs;

void ShopController::CheckSavedDataShop() {
    for (auto key : {SaveKeys::kPurchasedCar, SaveKeys::kPurchasedSmoke, SaveKeys::kPurchasedBg}) {
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, "0");
    }
    for (auto key : {SaveKeys::kCurrentCar, SaveKeys::kCurrentSmoke, SaveKeys::kCurrentBg}) {
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
    }
}

void ShopController::ShowShop() {
    // The shop's panels arrive with the shop; until then there is nothing to open.
    Debug::Log("The shop is not available in this build");
}

void ShopController::OnFailWatchReward() {
    if (GameController* game = GameController::instance()) game->OnFailedAdsText();
}

void ShopController::SaveClaimItemData(RewardType type, int id) {
    auto claim = [id](std::string_view ownedKey, std::string_view currentKey) {
        OwnedItemList::AppendSaved(ownedKey, id);
        PlayerPrefs::SetInt(currentKey, id);
    };
    switch (type) {
        case RewardType::Trail:
            claim(SaveKeys::kPurchasedSmoke, SaveKeys::kCurrentSmoke);
            break;
        case RewardType::Background:
            claim(SaveKeys::kPurchasedBg, SaveKeys::kCurrentBg);
            break;
        case RewardType::Car:
            claim(SaveKeys::kPurchasedCar, SaveKeys::kCurrentCar);
            break;
        case RewardType::None:
            break;
    }
}

const CarData* ShopController::getCarData(int id) const {
    return shopDatabase ? shopDatabase->getCarData(id) : nullptr;
}

const SmokeData* ShopController::getSmokeData(int id) const {
    return shopDatabase ? shopDatabase->getSmokeData(id) : nullptr;
}

const BackgroundData* ShopController::getBackgroundData(int id) const {
    return shopDatabase ? shopDatabase->getBackgroundData(id) : nullptr;
}
