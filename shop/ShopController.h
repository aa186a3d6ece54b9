#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Rampline {
class AdsController;
}
using Rampline::AdsController;
namespace engine {
class Button;
class GameObject;
class SaveBatch;
class Text;
class UiImage;
}  // namespace engine
struct BackgroundData;
struct CarData;
struct SmokeData;
class BGPanel;
class ButtonChangeState;
class CarPanel;
class ShopDatabase;
class ShopItemPanel;
class SmokePanel;
enum class RewardType : int32_t;

// The shop over the game: its three tabs, the saved ownership lists, every purchase and the
// shop's adverts. Ownership and the items in use live only in the saved values; the ID copies
// below are refreshed whenever a panel re-reads its lists.
class ShopController : public engine::Component {
public:
    enum class ShopState : int32_t { CAR = 0, SMOKE = 1, BACKGROUND = 2 };
    // Coins one add-coins advert pays.
    static constexpr int kAddCoinAmount = 300;

    ~ShopController() override;
    // The one shop controller, set when it wakes.
    static ShopController* instance() { return instance_.get(); }

    // --- Opening, tabs and closing ---
    // Opens the shop on the current tab; the game state becomes POPUP.
    void ShowShop();
    void ShowShopTab(ShopState shop);
    ShopState shopState() const { return _shopState; }
    // Shows that tab's page and marks its tab button; any other value changes nothing.
    void SetShopState(ShopState value);
    void BackButtonClick();
    // Asks to confirm leaving; confirmed, the level is set up again with the items chosen.
    void ExitShop();
    void DoExitAndSetupNextScene();
    void ExitShopNoConfirm();

    // --- Ownership and purchase ---
    // First-run defaults of the shop's saved values: the first item of each kind owned and in
    // use. Existing values are never overwritten.
    void CheckSavedDataShop();
    // Buys item `id` (decimal text) of the open tab for `price` coins: the coins, the owned
    // list and `alsoWrite` (the item in use, an advert counter) are saved in one write, then
    // "WinSound". With too few coins nothing changes. True when bought.
    bool PurchaseItem(const std::string& id, int price, const engine::SaveBatch& alsoWrite);
    bool PurchaseItem(const std::string& id, int price);
    // Adds `id` to the open tab's owned list, then refreshes that panel and the coin counter.
    void SavePurchaseData(int id);
    // A reward-track item: owned and in use at once, whether or not the shop was ever opened.
    void SaveClaimItemData(RewardType type, int id);
    // Adverts watched towards item `id` of the open tab.
    int GetWatchedAdsData(int id) const;
    void SavePurchaseAdsData(int id, int adsCount, const std::function<void()>& callback);
    // The kind word of the open tab's advert counters ("car_", "smoke_", "bg_").
    std::string_view OpenKindWord() const;
    void SetPurchaseButtonState();
    void SetDefaultAdsButtonState();
    // Buys a random not-owned item of the open tab for `defaultPrice`.
    void OnRandomPurchaseItem();
    // A random integer from 0 to max - 2; kept for callers of the catalogue, not used here.
    float getRandomItem(int max) const;

    // --- Adverts ---
    void OnWatchAdsAddCoin();
    void OnSuccessAddCoin();
    void OnFailedAddCoin();
    // A rewarded advert ended without being earned: the failed-advert notice.
    void OnFailWatchReward();
    // The shop's counter counts up to the new balance, 10 at a time over half a second.
    engine::Routine IncreaseCoin(int value);
    void OnWathAdsTryBackground();
    void OnSuccessTryBackground();
    void OnFailedTryBackground();

    // --- Lookups ---
    // The catalogue record at `id`, or null when there is none.
    const CarData* getCarData(int id) const;
    const SmokeData* getSmokeData(int id) const;
    const BackgroundData* getBackgroundData(int id) const;

    // --- Fields (set by the scene builder) ---
    engine::UiImage* shopBackgroundPanelUpper = nullptr;
    engine::UiImage* shopBackgroundPanelUnder = nullptr;
    engine::GameObject* shopPanel = nullptr;
    engine::Button* closeShopPanelButton = nullptr;
    ButtonChangeState* purchaseButton = nullptr;  // the random buy
    ButtonChangeState* adsCoinButton = nullptr;   // coins for an advert
    engine::Button* adsCoinTextButton = nullptr;  // the caption beside it; no handler
    ButtonChangeState* adsTryBGButton = nullptr;  // try a background for an advert
    // The catalogue (ShopDatabase::Load of ShopDatabase::DefaultPath() in the game).
    std::shared_ptr<const ShopDatabase> shopDatabase;
    int32_t defaultPrice = 300;  // coins, the random buy
    engine::Text* coinText = nullptr;
    int32_t currentCarID = 0;
    int32_t currentSmokeID = 0;
    int32_t currentBGID = 0;
    ButtonChangeState* btnShopCar = nullptr;
    engine::GameObject* shopCarPanel = nullptr;
    CarPanel* carPanelController = nullptr;
    engine::GameObject* carListSpawn = nullptr;  // the grid of the car buttons
    engine::UiImage* carPreview = nullptr;
    ButtonChangeState* btnShopSmoke = nullptr;
    engine::GameObject* shopSmokePanel = nullptr;
    SmokePanel* smokePanelController = nullptr;
    engine::GameObject* smokeListSpawn = nullptr;
    ButtonChangeState* btnShopBackground = nullptr;
    engine::GameObject* shopBackgroundPanel = nullptr;
    BGPanel* bgPanelController = nullptr;
    engine::GameObject* bgListSpawn = nullptr;
    // A background tried for an advert, shown until the player commits a line.
    bool isTryingBackground = false;
    int tryingBackgroundID = 0;
    // The game's advert placement, used by every advert-gated flow.
    AdsController* adsController = nullptr;
    // The content of the shop that grows in when it opens (the dim behind stays still).
    engine::GameObject* shopContent = nullptr;

    const char* typeName() const override { return "ShopController"; }

protected:
    void Awake() override;
    void Start() override;

private:
    // A rewarded advert for `placement` when one is available, else the no-advert notice; an
    // advert shown but not earned gives the failed-advert notice.
    void ShowRewarded(const char* placement, void (ShopController::*earned)(),
                      void (ShopController::*failed)());
    ShopItemPanel* OpenPanel() const;
    void RefreshPanel(ShopItemPanel* panel);
    void ShowCoins(int balance);
    void SetupTabButton(ButtonChangeState* tab, const char* placement, ShopState state);

    static engine::Ref<ShopController> instance_;
    ShopState _shopState = ShopState::CAR;
    engine::RoutineHandle increaseCoin_;
};
