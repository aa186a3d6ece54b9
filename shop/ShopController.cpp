#include "shop/ShopController.h"

#include "data/SaveKeys.h"
#include "engine/save/PlayerPrefs.h"

using engine::PlayerPrefs;

void ShopController::CheckSavedDataShop() {
    for (auto key : {SaveKeys::kPurchasedCar, SaveKeys::kPurchasedSmoke, SaveKeys::kPurchasedBg}) {
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, "0");
    }
    for (auto key : {SaveKeys::kCurrentCar, SaveKeys::kCurrentSmoke, SaveKeys::kCurrentBg}) {
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
    }
}
