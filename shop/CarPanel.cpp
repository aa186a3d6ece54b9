/*
 * Supplies the car-specific parts of the shared shop tab: which save keys, catalogue list and
 * controller field belong to cars, and what a tap does. SetupButtons hands RebuildButtons the
 * owned and locked looks with a click handler, which logs the tap and passes the index to
 * OnClickCarButton. From there an owned car is put in use, while others go by the button's
 * purchase type.
 */
#include "shop/CarPanel.h"

#include "analytics/GameAnalytics.h"
#include "data/SaveKeys.h"
#include "engine/save/SaveBatch.h"
#include "engine/ui/UiImage.h"
#include "shop/ButtonShop.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "tools/Debug.h"

const std::vector<CarData>& CarPanel::carData() const {
    // Callers get a reference, so the empty result needs a static list that outlives the call.
    static const std::vector<CarData> kNone;
    ShopController* shop = Shop();
    return shop && shop->shopDatabase ? shop->shopDatabase->carDatas : kNone;
}

std::string_view CarPanel::OwnedKey() const {
    return SaveKeys::kPurchasedCar;
}
std::string_view CarPanel::CurrentKey() const {
    return SaveKeys::kCurrentCar;
}
int& CarPanel::CurrentCopy(ShopController& shop) const {
    return shop.currentCarID;
}

ShopItemPanel::ItemInfo CarPanel::Info(int id) const {
    // at() throws std::out_of_range for an id outside the catalogue, so the id has to be valid
    // already.
    const CarData& car = carData().at(id);
    return {car.carName, car.purchaseType, car.price, car.adsCount};
}

void CarPanel::SetupIconButton() {
    ShopController* shop = Shop();
    const auto& cars = carData();
    // Stops at the shorter list, so surplus buttons or surplus cars are left alone.
    for (int i = 0; i < static_cast<int>(buttons.size()) && i < static_cast<int>(cars.size());
         ++i) {
        const CarData& car = cars[i];
        buttons[i]->Init(car.carImage, car.purchaseType, car.price, car.adsCount,
                         shop ? shop->GetWatchedAdsData(i) : 0);
    }
}

void CarPanel::SetupButtons() {
    RebuildButtons(&ButtonShop::Unlocked, &ButtonShop::Locked, [this](int index, bool) {
        GameAnalytics::LogButtonClick(
            "shop_car", "button_car_" + carData().at(index).carName + "_" + std::to_string(index));
        OnClickCarButton(index);
    });
}

void CarPanel::SetCarPreview(int id) {
    ShopController* shop = Shop();
    // An id outside the catalogue keeps the current preview, and this check is what makes the
    // unchecked index below valid.
    if (!shop || !shop->carPreview || id < 0 || id >= static_cast<int>(carData().size())) return;
    shop->carPreview->SetSprite(carData()[id].carPreviewImage);
}

void CarPanel::Choose(int id) {
    SetCarPreview(id);
    Highlight(id, carPurchasedID);
}

void CarPanel::OnClickCarButton(int id) {
    ButtonShop* button = ButtonAt(id);
    if (!button || id >= static_cast<int>(carData().size())) return;
    if (IsOwned(id)) {
        SetCarPreview(id);
        SetCarPlay(id);
        Highlight(id, carPurchasedID);
    } else {
        switch (button->pType()) {
            case PurchaseType::Coin: {
                const int price = carData()[id].price;
                // Too few coins: the car is only previewed; no owned car stays highlighted.
                if (CanAfford(price)) BuyAndUse(id, price, {});
                Choose(id);
                break;
            }
            case PurchaseType::Ads:
                // Choose is handed over as a callback, so the preview and highlight wait until
                // WatchAdvertToUnlock calls it.
                WatchAdvertToUnlock(id, "Buy_Car_" + std::to_string(id),
                                    [this, id] { Choose(id); });
                break;
            case PurchaseType::None:
                Debug::Log("What's wrong ? " + std::to_string(id));
                Choose(id);
                break;
        }
    }
    PlayClick();
}
