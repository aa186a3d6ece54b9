#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "shop/PurchaseType.h"

namespace engine {
class Button;
class DataPrefab;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

// One item button of a shop panel: the item's picture (or a live copy of its template), its
// price in coins or in watched adverts, the lock while it is not owned, and the highlight of
// the item in use or just tapped.
class ButtonShop : public engine::Component {
public:
    engine::UiImage* CoverImage = nullptr;  // a cover picture over the item
    engine::UiImage* ProdImage = nullptr;   // the item's picture
    // A live copy of a template (a smoke trail) shown on the button; owned by the button.
    engine::GameObject* spineSmoke = nullptr;
    engine::UiImage* selectedImage = nullptr;  // the highlight
    // The lock: shown while the item is not owned.
    engine::UiImage* LockedImage = nullptr;
    engine::Button* button = nullptr;  // this object's button when not set
    engine::GameObject* panelAds = nullptr;
    engine::Text* txtAdsCount = nullptr;  // "watched/needed"
    int32_t b_adsCount = 0;               // adverts needed
    int32_t b_adsWatched = 0;             // adverts watched so far
    engine::GameObject* panelCoin = nullptr;
    engine::Text* txtCoinPrice = nullptr;
    engine::GameObject* adsIcon = nullptr;  // the advert mark; hidden for coin items
    int32_t b_priceCoin = 0;

    // How the item is acquired; shows the advert price exactly for Ads and the coin price
    // exactly for Coin.
    PurchaseType pType() const { return _pType; }
    void SetPType(PurchaseType value);
    // Owned: setting it to true hides both prices.
    bool isPurchased() const { return _isPurchased; }
    void SetIsPurchased(bool value);

    void Init(const std::string& itemImage, PurchaseType purchaseType, int price, int adsCount,
              int adsWatched);
    // As Init, with the picture on the button's own image (a background theme fills the card).
    void InitBackground(const std::string& itemImage, PurchaseType purchaseType, int price,
                        int adsCount, int adsWatched);
    // As Init, with a live copy of `smokePrefab` on the button instead of a picture.
    void InitSmoke(const std::shared_ptr<const engine::DataPrefab>& smokePrefab,
                   PurchaseType purchaseType, int price, int adsCount, int adsWatched);
    // As InitSmoke with a car template.
    void InitCar(const std::shared_ptr<const engine::DataPrefab>& carPrefab,
                 PurchaseType purchaseType, int price, int adsCount, int adsWatched);

    void Locked();
    void Unlocked();
    void BGLocked();
    void BGUnlocked();
    void SmokeLocked();
    void SmokeUnlocked();
    void Selected();
    void Deselected();
    // The counter re-read from the saved adverts watched towards item `id` of the open tab.
    void UpdateAdsCount(int id);
    void CheckShowIconAds();
    // ProdImage and CoverImage both show `sprite` (none when empty).
    void SetPictures(const std::string& sprite);

    int AddEventOnClickButton(std::function<void()> action);
    void RemoveEventButton(int id);
    void RemoveAllEventButton();

    const char* typeName() const override { return "ButtonShop"; }

protected:
    void Awake() override;

private:
    // What every Init form shares; the picture goes where the form says.
    void Fill(PurchaseType purchaseType, int price, int adsCount, int adsWatched);
    void SetLive(const std::shared_ptr<const engine::DataPrefab>& prefab);
    void ShowAdsCount();
    void ShowLock(bool locked);

    PurchaseType _pType = PurchaseType::None;
    bool _isPurchased = false;
};
