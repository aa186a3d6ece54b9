/*
 * Fills the background tab and handles taps on its themes. The shared steps (ownership, buying,
 * adverts, highlight) come from ShopItemPanel, which reaches this tab's save keys, catalogue and
 * current id through the small overrides here. A theme's id is its index in the catalogue and also
 * the index of its button, so the two lists must keep the same order. A tap leads either to using
 * an owned theme or to the purchase its button stands for, and Show then updates preview,
 * selection and highlight together.
 */
#include "shop/BGPanel.h"

#include "analytics/GameAnalytics.h"
#include "data/SaveKeys.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveBatch.h"
#include "engine/ui/UiImage.h"
#include "game/GameController.h"
#include "shop/ButtonShop.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "tools/Debug.h"

// Returns a reference even without a shop or database: the shared empty list lets callers loop
// over nothing instead of testing for null.
const std::vector<BackgroundData>& BGPanel::bgData() const {
    static const std::vector<BackgroundData> kNone;
    ShopController* shop = Shop();
    return shop && shop->shopDatabase ? shop->shopDatabase->backgroundDatas : kNone;
}

std::string_view BGPanel::OwnedKey() const {
    return SaveKeys::kPurchasedBg;
}
std::string_view BGPanel::CurrentKey() const {
    return SaveKeys::kCurrentBg;
}
// A reference, not a value, so that the shared panel code can write the shop's own field through
// it.
int& BGPanel::CurrentCopy(ShopController& shop) const {
    return shop.currentBGID;
}

// at() checks the range, so an id outside the catalogue throws instead of reading past its end.
ShopItemPanel::ItemInfo BGPanel::Info(int id) const {
    const BackgroundData& bg = bgData().at(id);
    return {bg.backgroundName, bg.purchaseType, bg.price, bg.adsCount};
}

void BGPanel::SetupIconButton() {
    ShopController* shop = Shop();
    const auto& themes = bgData();
    // Stops at the shorter of the two lists: with 12 buttons and 10 themes the last two buttons
    // are left as they are.
    for (int i = 0; i < static_cast<int>(buttons.size()) && i < static_cast<int>(themes.size());
         ++i) {
        const BackgroundData& bg = themes[i];
        buttons[i]->InitBackground(bg.backgroundPreview, bg.purchaseType, bg.price, bg.adsCount,
                                   shop ? shop->GetWatchedAdsData(i) : 0);
    }
}

void BGPanel::SetupButtons() {
    // The owned and locked looks leave the highlight alone, so it is set first.
    Highlight(engine::PlayerPrefs::GetInt(SaveKeys::kCurrentBg), bgFullListID);
    RebuildButtons(&ButtonShop::BGUnlocked, &ButtonShop::BGLocked, [this](int index, bool owned) {
        // The index closes the event name, so themes that share a name stay apart: an owned theme
        // "Sky" at index 3 gives "button_bg_unlocked_Sky_3".
        GameAnalytics::LogButtonClick(
            "shop_bg", std::string(owned ? "button_bg_unlocked_" : "button_bg_locked_") +
                           bgData().at(index).backgroundName + "_" + std::to_string(index));
        OnClickBGButton(index);
    });
}

void BGPanel::SetBGPreview(int id) {
    ShopController* shop = Shop();
    if (!shop || !shop->shopBackgroundPanelUnder || !shop->shopBackgroundPanelUpper) return;
    if (id != 0) {
        const BackgroundData* bg = shop->getBackgroundData(id);
        // An unknown id leaves the preview as it was, although Show still selects and highlights
        // that id.
        if (!bg) return;
        shop->shopBackgroundPanelUnder->SetSprite(bg->backgroundSpriteUnder);
        shop->shopBackgroundPanelUpper->SetSprite(bg->backgroundSpriteUpper);
        return;
    }
    GameController* game = GameController::instance();
    if (!game || !game->backGroundL1 || !game->backGroundL2) return;
    // Theme 0 takes its pictures from the level's renderers at this moment, not from the
    // catalogue.
    shop->shopBackgroundPanelUnder->SetSprite(game->backGroundL1->sprite);
    shop->shopBackgroundPanelUpper->SetSprite(game->backGroundL2->sprite);
}

void BGPanel::Show(int id) {
    SetBGPreview(id);
    currentSelectedID = id;
    Highlight(id, bgFullListID);
}

void BGPanel::OnClickBGButton(int id) {
    ButtonShop* button = ButtonAt(id);
    if (!button || id >= static_cast<int>(bgData().size())) return;
    if (IsOwned(id)) {
        SetBGPlay(id);
        Show(id);
    } else {
        switch (button->pType()) {
            case PurchaseType::Coin: {
                const int price = bgData()[id].price;
                // Show follows whether or not the purchase went through, so a theme the player
                // cannot afford can still be previewed.
                if (CanAfford(price)) BuyAndUse(id, price, {});
                Show(id);
                break;
            }
            case PurchaseType::Ads:
                // Here the preview waits for the callback instead of following the tap at once.
                // The button is looked up again inside it rather than captured.
                WatchAdvertToUnlock(id, "Buy_BackGround_" + std::to_string(id), [this, id] {
                    if (ButtonShop* b = ButtonAt(id)) b->UpdateAdsCount(id);
                    Show(id);
                });
                break;
            // A theme that is not owned but has no way to be bought is logged and previewed; it is
            // not given to the player.
            case PurchaseType::None:
                Debug::Log("What's wrong ? " + std::to_string(id));
                Show(id);
                break;
        }
    }
    PlayClick();
}
