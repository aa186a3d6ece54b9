/*
 * Fills one shop card and switches it between priced, owned, locked and highlighted. An Init form
 * comes first: it runs Fill for the price and advert count, then puts the item on the card as a
 * picture or a live copy. A Locked or Unlocked form has to follow, because Fill shows the price
 * panel without regard to ownership and SetIsPurchased(true) is what hides it. Selected and
 * Deselected then change just the highlight, and the click calls pass listeners on to the button.
 */
#include "shop/ButtonShop.h"

#include "engine/assets/DataPrefab.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shop/ShopController.h"
#include "tools/Debug.h"

namespace {

void Show(engine::GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}
void Show(engine::Component* c, bool visible) {
    if (c) c->gameObject().SetActive(visible);
}
// An empty name clears the picture instead of looking up a sprite that cannot exist.
void SetPicture(engine::UiImage* image, const std::string& sprite) {
    if (!image) return;
    if (sprite.empty()) {
        image->SetSprite(engine::Sprite{});
    } else {
        image->SetSprite(sprite);
    }
}

}  // namespace

// Fill hides the cover, so a cover wanted on the card has to be set here after the Init call.
void ButtonShop::SetPictures(const std::string& sprite) {
    SetPicture(ProdImage, sprite);
    SetPicture(CoverImage, sprite);
    Show(ProdImage, true);
    Show(CoverImage, true);
}

void ButtonShop::Awake() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
}

void ButtonShop::SetPType(PurchaseType value) {
    _pType = value;
    // None matches neither test, so both price panels are hidden for it.
    Show(panelAds, value == PurchaseType::Ads);
    Show(panelCoin, value == PurchaseType::Coin);
}

void ButtonShop::SetIsPurchased(bool value) {
    _isPurchased = value;
    // False just clears the flag: the panels stay as they are, and SetPType is what brings a price
    // back.
    if (!value) return;
    Show(panelAds, false);
    Show(panelCoin, false);
}

void ButtonShop::Fill(PurchaseType purchaseType, int price, int adsCount, int adsWatched) {
    Show(CoverImage, false);
    SetPType(purchaseType);
    b_priceCoin = price;
    if (txtCoinPrice) txtCoinPrice->text = std::to_string(price);
    b_adsCount = adsCount;
    b_adsWatched = adsWatched;
    // The counter text is built from the two advert fields, so both are set before this call.
    ShowAdsCount();
    if (purchaseType == PurchaseType::Coin) Show(adsIcon, false);
}

void ButtonShop::Init(const std::string& itemImage, PurchaseType purchaseType, int price,
                      int adsCount, int adsWatched) {
    Fill(purchaseType, price, adsCount, adsWatched);
    SetPicture(ProdImage, itemImage);
}

void ButtonShop::InitBackground(const std::string& itemImage, PurchaseType purchaseType, int price,
                                int adsCount, int adsWatched) {
    Fill(purchaseType, price, adsCount, adsWatched);
    // SetPicture ignores a missing image, so a card without its own UiImage still gets its price
    // and counter.
    SetPicture(gameObject().GetComponent<engine::UiImage>(), itemImage);
}

void ButtonShop::InitSmoke(const std::shared_ptr<const engine::DataPrefab>& smokePrefab,
                           PurchaseType purchaseType, int price, int adsCount, int adsWatched) {
    Fill(purchaseType, price, adsCount, adsWatched);
    SetLive(smokePrefab);
}

void ButtonShop::InitCar(const std::shared_ptr<const engine::DataPrefab>& carPrefab,
                         PurchaseType purchaseType, int price, int adsCount, int adsWatched) {
    Fill(purchaseType, price, adsCount, adsWatched);
    SetLive(carPrefab);
}

void ButtonShop::SetLive(const std::shared_ptr<const engine::DataPrefab>& prefab) {
    // The card holds one live copy: the old one goes first, or refilling would stack copies. A
    // null prefab leaves the card with none.
    if (spineSmoke) engine::GameObject::Destroy(spineSmoke);
    spineSmoke = prefab ? prefab->Instantiate(&transform()) : nullptr;
    if (!spineSmoke) return;
    // Under a UI object a trail is drawn by the canvas, from the exhaust of the card's car.
    spineSmoke->transform().SetLocalPosition({-28.0f, 12.0f});
    // Above the card and below the price, highlight and lock drawn after it.
    spineSmoke->transform().SetSiblingIndex(ProdImage ? ProdImage->transform().siblingIndex() + 1
                                                      : 0);
}

void ButtonShop::ShowAdsCount() {
    if (txtAdsCount) {
        txtAdsCount->text = std::to_string(b_adsWatched) + "/" + std::to_string(b_adsCount);
    }
}

void ButtonShop::ShowLock(bool locked) {
    Show(LockedImage, locked);
}

// Writes _isPurchased directly and leaves the price panels as Fill set them, so a locked card
// still shows what it costs.
void ButtonShop::Locked() {
    Show(selectedImage, false);
    _isPurchased = false;
    ShowLock(true);
}

void ButtonShop::Unlocked() {
    Show(selectedImage, false);
    SetIsPurchased(true);
    ShowLock(false);
}

// The background forms hide both pictures, since InitBackground draws on the card's own image, and
// leave the highlight as it was, unlike Locked and Unlocked.
void ButtonShop::BGLocked() {
    Show(CoverImage, false);
    Show(ProdImage, false);
    _isPurchased = false;
    ShowLock(true);
}

void ButtonShop::BGUnlocked() {
    Show(CoverImage, false);
    Show(ProdImage, false);
    SetIsPurchased(true);
    ShowLock(false);
}

// The picture is hidden because InitSmoke shows a live copy in its place; spineSmoke itself is not
// touched.
void ButtonShop::SmokeLocked() {
    Show(ProdImage, false);
    Show(selectedImage, false);
    _isPurchased = false;
    ShowLock(true);
}

void ButtonShop::SmokeUnlocked() {
    Show(ProdImage, false);
    Show(selectedImage, false);
    SetIsPurchased(true);
    ShowLock(false);
}

void ButtonShop::Selected() {
    Show(selectedImage, true);
}

void ButtonShop::Deselected() {
    Show(selectedImage, false);
}

void ButtonShop::UpdateAdsCount(int id) {
    // The count comes from the open tab's saved values, so this suits a card of that tab. Without
    // a controller the last known count is shown again.
    if (ShopController* shop = ShopController::instance())
        b_adsWatched = shop->GetWatchedAdsData(id);
    ShowAdsCount();
}

void ButtonShop::CheckShowIconAds() {
    Show(adsIcon, false);
}

// Keep the returned id to remove this listener alone later; 0 means there was no button and
// nothing was added.
int ButtonShop::AddEventOnClickButton(std::function<void()> action) {
    if (!action) Debug::Log("Action nulled");
    if (!button) return 0;
    return button->onClick.AddListener(std::move(action));
}

void ButtonShop::RemoveEventButton(int id) {
    if (button) button->onClick.RemoveListener(id);
}

void ButtonShop::RemoveAllEventButton() {
    if (button) button->onClick.RemoveAllListeners();
}
