/*
 * Runs everything between a won level and the next one: the win panel with its coin offer, then
 * the bonus-level question or the item claim when one is due. ShowWinPanel starts a flow, the
 * player's choice leads through an advert to DoFlyCoin and IncreaseCoin, and CloseWinPanel picks
 * the next panel or goes straight to NextLevel. Advert answers can arrive late, so they are
 * wrapped by Guard, which compares the flow number taken when the advert was requested with the
 * current one. NextLevel and CloseAllPanels both end the flow and make older answers void.
 * FixedUpdate meanwhile swings the multiplier slider and keeps the offered amount in step with it.
 */
#include "endgame/EndgameController.h"

#include <cmath>

#include "ads/AdsMediationController.h"
#include "ads/impl/AdsController.h"
#include "analytics/GameAnalytics.h"
#include "data/LanguageChild.h"
#include "data/SaveKeys.h"
#include "data/SettingController.h"
#include "endgame/LevelRewardData.h"
#include "endgame/WinPopupController.h"
#include "engine/assets/DataPrefab.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/GameController.h"
#include "services/RateUsPanel.h"
#include "shop/BackgroundData.h"
#include "shop/ButtonChangeState.h"
#include "shop/CarData.h"
#include "shop/ShopController.h"
#include "shop/SmokeData.h"
#include "tools/Debug.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

constexpr float kPanelSeconds = 0.5f;
constexpr float kRaysDegreesPerSecond = 50.0f;
constexpr int32_t kBonusLevelReward = 50;
// Shared by the reward percentage and the coin count. Each pass waits 0.01 seconds, so either
// animation takes at least about half a second.
constexpr int kCountPasses = 50;
constexpr engine::Color kThemeCover = engine::Color::Hex(0x5a6278d0, true);

GameController* Game() {
    return GameController::instance();
}

AdsController* Ads() {
    GameController* game = Game();
    return game && game->shopController ? game->shopController->adsController : nullptr;
}

ShopController* Shop() {
    GameController* game = Game();
    return game ? game->shopController : nullptr;
}

// The running game's level is preferred; the saved one stands in when there is no GameController.
int32_t CurrentLevel() {
    GameController* game = Game();
    return game ? game->currentLevel() : PlayerPrefs::GetInt(SaveKeys::kLevel);
}

void PlaySound(const char* name) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play(name);
}

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

void SetText(engine::Text* text, int64_t value) {
    if (text) text->text = std::to_string(value);
}

ButtonChangeState* LookOf(engine::Button* button) {
    return button ? button->gameObject().GetComponent<ButtonChangeState>() : nullptr;
}

// Positions and scales are stored with three numbers, of which the first two are used here; the
// third is ignored.
void SetLocal(engine::Component* c, const std::array<float, 3>& offset,
              const std::array<float, 3>& scale) {
    if (!c) return;
    c->transform().SetLocalPosition({offset[0], offset[1]});
    c->transform().SetLocalScale(engine::Vec2{scale[0], scale[1]});
}

}  // namespace

// --- First frame and the per-step work ---

void EndgameController::Start() {
    // FixedUpdate leaves the slider still until DelayShowWinPanel clears this flag.
    isStoppedRoll = true;
    SetActive(panelWinGame, false);
    SetActive(panelAskLevelBonus, false);
    SetActive(panelRewardClaim, false);
}

void EndgameController::FixedUpdate() {
    engine::Clock& clock = engine::Engine::Get().clock();
    DoRotateImage(static_cast<float>(clock.fixedDeltaTime()));
    if (!isStoppedRoll) DoSlideRandom(clock.time());
    // Runs even while the roll is stopped. The slider then stands still, so its band gives the
    // same amount each step, and the figure on show is the one a rewarded advert pays.
    CheckBonusCoinShow();
}

void EndgameController::DoRotateImage(float deltaTime) {
    for (GameObject* rays : {coinSpinBackground, bonusSpinBackground}) {
        if (!rays) continue;
        engine::Transform& t = rays->transform();
        // The remainder keeps the angle below 360 however long the rays turn: 359.5 plus a step of
        // 1 degree becomes 0.5.
        t.SetLocalRotation(
            std::fmod(t.localRotation() + kRaysDegreesPerSecond * deltaTime, 360.0f));
    }
}

void EndgameController::DoSlideRandom(double gameTime) {
    // The slider swings between -3 and 3. A full swing takes 2 * pi / speedRandom seconds, so a
    // speed of 2 gives about 3.14 seconds.
    if (sliderRandom)
        sliderRandom->SetValue(3.0f * std::sin(static_cast<float>(gameTime) * speedRandom));
}

// Tests the bands from x5 outwards and takes the first whose upper end, element 1, is not below
// the converted value. With upper ends of 0.5 for x5 and 1.2 for x4, a value of 1.0 fails the
// first test and gives 4. The upper ends must therefore rise from x5 to x2. A band with fewer than
// two numbers is skipped, and 0 means no band matched.
int EndgameController::MultiplierAt(float sliderValue) const {
    const float d = sliderConvertValue(sliderValue);
    const std::vector<float>* bands[] = {&x5Range, &x4Range, &x3Range, &x2Range};
    for (int i = 0; i < 4; ++i) {
        if (bands[i]->size() > 1 && d <= (*bands[i])[1]) return 5 - i;
    }
    return 0;
}

void EndgameController::CheckBonusCoinShow() {
    if (!sliderRandom) return;
    const int multiplier = MultiplierAt(sliderRandom->value());
    // Beyond the last band the amount last shown stays.
    if (multiplier == 0) return;
    currentAdsReward = currentReward * multiplier;
    SetText(coinAdsText, currentAdsReward);
}

void EndgameController::DoRotateRandom(double gameTime) {
    if (arrowRoot) {
        arrowRoot->transform().SetLocalRotation(25.0f *
                                                std::sin(2.0f * static_cast<float>(gameTime)));
    }
}

// --- The win panel ---

void EndgameController::ShowWinPanel() {
    const int32_t level = CurrentLevel();
    Debug::Log("Check condition show rate: " + std::to_string(level / 5) + " --- " +
               std::to_string(level % 5));
    // A new flow: answers still due from an earlier one no longer count.
    ++flow_;
    flowRunning_ = true;
    // Every fifth level the rating comes first; its closing starts the win panel.
    GameController* game = GameController::instance();
    if (game && game->rateUsController && Rampline::RateUsPanel::ShouldAskAfterLevel(level)) {
        game->rateUsController->ShowRatePanel();
        return;
    }
    StartCoroutine(DelayShowWinPanel());
}

int32_t EndgameController::CoinRewardPerGame() const {
    return engine::Engine::Get().random().Range(minCoinPerGame, maxCoinPerGame);
}

// Prepares the panel completely before showing it: after one second it binds the buttons, fixes
// the base reward, fills the texts and the preview, and only then activates the panel. The decline
// button follows two seconds later.
engine::Routine EndgameController::DelayShowWinPanel() {
    flowRunning_ = true;
    Debug::Log("Gotta show win panel right now");
    for (GameObject* coin : coinsFly)
        SetActive(coin, false);
    co_await engine::WaitForSeconds(1.0);

    if (auto* audio = engine::AudioManager::Instance()) audio->Stop("RaceComplete");
    PlaySound("RaceComplete");

    if (viewAdsButton) {
        viewAdsButton->onClick.RemoveAllListeners();
        viewAdsButton->onClick.AddListener([this] { OnPressViewAdsButton(); });
    }
    if (declineButton) {
        // The panel is used again for each win, so listeners left from the last one are removed;
        // with two of them, one press would start two payments.
        declineButton->onClick.RemoveAllListeners();
        declineButton->onClick.AddListener([this] { OnPressDeclineButton(); });
        // Scale 0 is the starting point of the growth at the end of this coroutine. The object is
        // also switched off, so it cannot be pressed during the wait.
        declineButton->transform().SetLocalScale(0.0f);
        SetActive(declineButton, false);
    }
    if (viewAdsButton) {
        viewAdsButton->interactable = true;
        engine::KillTweensOf(viewAdsButton->transform());
        engine::TweenScale(viewAdsButton->transform(), 1.0f, kPanelSeconds);
        if (ButtonChangeState* look = LookOf(viewAdsButton)) {
            look->ChangeOffText("", false);
            look->ChangeState(true);
        }
    }
    isStoppedRoll = false;
    SetText(invText, PlayerPrefs::GetInt(SaveKeys::kCoin));
    // Settled once per win, since both the offer and the payment are worked out from it. A won
    // bonus level pays the fixed amount instead of a random one.
    currentReward = isBonusLevelWon() ? kBonusLevelReward : CoinRewardPerGame();
    SetText(rewardCoinText, currentReward);
    // A slider outside the bands gives multiplier 0, which would offer nothing, so at least the
    // base is offered. A reward of 30 becomes 120 in the x4 band and stays 30 outside them all.
    currentAdsReward =
        currentReward * std::max(1, MultiplierAt(sliderRandom ? sliderRandom->value() : 0.0f));
    SetText(coinAdsText, currentAdsReward);

    // The smoke preview is a separate object that hiding the images does not remove, so the one
    // from the last win or claim goes before a new preview is chosen.
    DestroySmokePreview();
    if (isBonusLevelWon()) {
        ShowPreview(false);
    } else {
        ShowProgressPreview(CurrentLevel());
    }

    if (panelWinGame) {
        panelWinGame->SetActive(true);
        engine::Transform& t = panelWinGame->transform();
        engine::KillTweensOf(t);
        // The panel appears at 1.2 times its size and settles to 1. CloseWinPanel runs the same
        // movement backwards.
        t.SetLocalScale(1.2f);
        engine::TweenScale(t, 1.0f, kPanelSeconds).OnComplete([this] { ShowWinPopupSuccess(); });
    }

    co_await engine::NextFrame();
    co_await engine::WaitForSeconds(2.0);
    if (declineButton) {
        SetActive(declineButton, true);
        engine::TweenScale(declineButton->transform(), 1.0f, kPanelSeconds);
    }
    SetButtonsInteractable(true);
}

// Shows how far the player has come between the previous reward level and the next. With no step
// to show, the preview is left as it was; with no items left, or a next level without a reward, it
// is hidden.
void EndgameController::ShowProgressPreview(int32_t level) {
    auto step = levelRewardData ? levelRewardData->LevelRewardStep(level) : std::nullopt;
    if (!step) return;
    const auto [left, previous, next] = *step;
    if (left < 0) {
        Debug::LogWarning("No more item to claim");
        ShowPreview(false);
        return;
    }
    const LevelReward* entry = levelRewardData->Find(next);
    if (!entry || entry->itemReward.type == RewardType::None) {
        Debug::Log("There are no reward ... ");
        ShowPreview(false);
        return;
    }
    ShowPreview(true);
    // The share of the way covered: with rewards at levels 5 and 10, level 7 gives (7 - 5) / (10 -
    // 5) = 0.4, shown as 40%. The division is done in floats; in integers it would give 0 until
    // the reward is reached.
    StartCoroutine(RewardProgressRun(static_cast<float>(level - previous) /
                                     static_cast<float>(next - previous)));
    const Item& item = entry->itemReward;
    ShopController* shop = Shop();
    // Set before the item is chosen below. A trail's smoke is made a child of this image, so it
    // takes on the same offset and scale.
    SetLocal(grayRewardImage, item.rewPreview_Offset, item.rewPreview_Scale);
    auto images = [this](bool on) {
        if (grayRewardImage) grayRewardImage->SetEnabled(on);
        if (progressRewardImage) progressRewardImage->SetEnabled(on);
    };
    if (outlineReward) outlineReward->SetEnabled(item.type == RewardType::Background);
    // A car has its own grey cover picture; a theme's unfilled part is its picture darkened.
    if (grayRewardImage) {
        grayRewardImage->color =
            item.type == RewardType::Background ? kThemeCover : engine::Color::White();
    }
    switch (item.type) {
        case RewardType::Car: {
            images(true);
            const CarData* car = shop ? shop->getCarData(item.id) : nullptr;
            if (!car) {
                Debug::LogWarning("The reward car " + std::to_string(item.id) +
                                  " is not in the shop");
                // The preview was switched on above, so an item the shop does not know has to hide
                // it again.
                ShowPreview(false);
                break;
            }
            if (progressRewardImage) progressRewardImage->SetSprite(car->carImage);
            if (grayRewardImage) grayRewardImage->SetSprite(car->carCover);
            break;
        }
        case RewardType::Background: {
            images(true);
            const BackgroundData* bg = shop ? shop->getBackgroundData(item.id) : nullptr;
            if (!bg) {
                Debug::LogWarning("The reward theme " + std::to_string(item.id) +
                                  " is not in the shop");
                ShowPreview(false);
                break;
            }
            if (progressRewardImage) progressRewardImage->SetSprite(bg->backgroundPreview);
            if (grayRewardImage) grayRewardImage->SetSprite(bg->backgroundPreview);
            break;
        }
        case RewardType::Trail:
            // A trail has no picture to fill, so both images are disabled as components. Their
            // objects stay active, since the smoke hangs under one of them and would vanish with
            // it.
            images(false);
            if (grayRewardImage) MakeSmokePreview(item.id, grayRewardImage->transform());
            break;
        case RewardType::None:
            break;
    }
}

void EndgameController::ShowPreview(bool visible) {
    SetActive(rewardSlot, visible);
    SetActive(grayRewardImage, visible);
    SetActive(progressRewardImage, visible);
    SetActive(progressRewardText, visible);
}

// For example, 0.625 gives 62.5 and is written as "63%".
std::string EndgameController::PercentText(float fraction) {
    // Whole percent, halves away from zero.
    return std::to_string(std::lround(static_cast<double>(fraction) * 100.0)) + "%";
}

// Fills the picture and the percentage together in equal steps. With a progress of 0.4, pass 25 of
// 50 shows 0.2 and "20%". The exact value is written once more after the loop, so float rounding
// in the steps does not remain on show.
engine::Routine EndgameController::RewardProgressRun(float progress) {
    if (progressRewardImage) progressRewardImage->fillAmount = 0.0f;
    for (int i = 0; i <= kCountPasses; ++i) {
        const float fill = progress / kCountPasses * static_cast<float>(i);
        if (progressRewardImage) progressRewardImage->fillAmount = fill;
        if (progressRewardText) progressRewardText->text = PercentText(fill);
        // Real time is used, so the fill also advances while the game clock is stopped.
        co_await engine::WaitForSecondsRealtime(0.01);
    }
    if (progressRewardImage) progressRewardImage->fillAmount = progress;
    if (progressRewardText) progressRewardText->text = PercentText(progress);
    co_await engine::NextFrame();
}

void EndgameController::ShowWinPopupSuccess() {
    if (!panelWinGame) return;
    if (auto* popup = panelWinGame->GetComponent<WinPopupController>()) {
        popup->EnableShowHideBannerController();
    }
}

void EndgameController::SetButtonsInteractable(bool on) {
    if (viewAdsButton) viewAdsButton->interactable = on;
    if (declineButton) declineButton->interactable = on;
}

// Wraps an advert answer so that it acts only if this controller still exists, the flow is still
// running and its number has not changed since the wrapping. If an advert is requested in flow 7
// and CloseAllPanels moves the number to 8, the answer is dropped. Without this, a late answer
// could pay coins or change level in the middle of the next game.
std::function<void()> EndgameController::Guard(std::function<void()> action) {
    engine::Ref<EndgameController> self(this);
    return [self, flow = flow_, action = std::move(action)] {
        EndgameController* me = self.get();
        if (me && me->flow_ == flow && me->flowRunning_) action();
    };
}

void EndgameController::OnPressViewAdsButton() {
    Debug::Log("OnPressViewAdsButton");
    // Stopped before the advert, so the multiplier the player pressed on is the one that is paid
    // when the advert ends.
    isStoppedRoll = true;
    GameAnalytics::LogButtonClick("endgame", "button_bonus_coin");
    PlaySound("ButtonClick");
    GameController* game = Game();
    // With no advert ready the player is told so and the panel stays open, with both buttons still
    // bound.
    if (!AdsMediationController::Instance().IsRewardedAvailable()) {
        if (game) {
            game->SetIsPlayAds(false);
            game->OnNoAdsAvailable();
        }
        return;
    }
    if (ButtonChangeState* look = LookOf(viewAdsButton)) look->ChangeState(true);
    if (viewAdsButton) viewAdsButton->interactable = true;
    if (ButtonChangeState* look = LookOf(viewAdsButton)) look->ChangeOffText("", false);
    if (game && game->settingController) game->settingController->TempMuteAudio();
    if (game) game->SetIsPlayAds(true);
    AdsController* ads = Ads();
    if (!ads) return;
    ads->ShowRewardedAds("Claim_Bonus_Coin", Guard([this] {
                             GameAnalytics::RewardedAdsSuccess("end_game_bonus_coin_success");
                             SetText(rewardCoinText, currentAdsReward);
                             // Disabled before the coins start, so no second press can begin
                             // another payment while they fly.
                             SetButtonsInteractable(false);
                             StartCoroutine(DoFlyCoin(currentAdsReward));
                         }),
                         // An advert that cannot be shown is no fault of the player's: the win
                         // still pays its base coins, as declining would.
                         Guard([this] {
                             GameAnalytics::RewardedAdsSuccess("end_game_bonus_coin_failed");
                             SetButtonsInteractable(false);
                             StartCoroutine(DoFlyCoin(currentReward));
                         }),
                         Guard([] {
                             if (GameController* g = Game()) g->OnFailedAdsText();
                         }));
}

void EndgameController::OnPressDeclineButton() {
    Debug::Log("OnPressDeclineButton");
    isStoppedRoll = true;
    GameAnalytics::LogButtonClick("endgame", "button_no_thanks");
    PlaySound("ButtonClick");
    SetButtonsInteractable(false);
    AdsController* ads = Ads();
    if (ads && AdsMediationController::Instance().IsInterstitialAvailable()) {
        // The same answer serves both outcomes: whether or not the interstitial was shown, the
        // player receives the base reward and the flow goes on.
        auto pay = Guard([this] { StartCoroutine(DoFlyCoin(currentReward)); });
        ads->ShowInterAds("No_Claim_Bonus_Coin", pay, pay);
        return;
    }
    Debug::Log("No Thanks has no ADS");
    if (GameController* game = Game()) game->SetIsPlayAds(false);
    StartCoroutine(DoFlyCoin(currentReward));
}

// Pays out coinValue in two movements: the coins spread from the centre for one second, then fly
// to the counter and fade out over half a second. The count starts together with the second
// movement, and IncreaseCoin saves the balance.
engine::Routine EndgameController::DoFlyCoin(int32_t coinValue) {
    for (engine::Button* button : {viewAdsButton, declineButton}) {
        if (!button) continue;
        // Taking the listeners away closes the payment to further presses while the buttons
        // shrink.
        button->onClick.RemoveAllListeners();
        engine::KillTweensOf(button->transform());
        engine::TweenScale(button->transform(), 0.0f, kPanelSeconds);
    }
    for (size_t i = 0; i < coinsFly.size(); ++i) {
        GameObject* coin = coinsFly[i];
        if (!coin) continue;
        coin->SetActive(true);
        coin->transform().SetLocalPosition({0.0f, 0.0f});
        // The previous flight faded the coin to 0, so without this it would be invisible from the
        // second win on.
        if (auto* image = coin->GetComponent<engine::UiImage>()) image->color.a = 1.0f;
        // coinStartPos may be shorter than coinsFly or have null entries. Such a coin stays at the
        // centre until the flight to the counter.
        if (i < coinStartPos.size() && coinStartPos[i]) {
            engine::TweenPosition(coin->transform(), coinStartPos[i]->transform().position(), 1.0f)
                .SetEase(engine::Ease::OutBack)
                .OnComplete([] { PlaySound("Coin"); });
        }
    }
    co_await engine::WaitForSeconds(1.0);
    for (GameObject* coin : coinsFly) {
        if (!coin) continue;
        if (coinsEndPos) {
            engine::TweenPosition(coin->transform(), coinsEndPos->transform().position(), 0.5f)
                .SetEase(engine::Ease::Flash);
        }
        auto* image = coin->GetComponent<engine::UiImage>();
        if (!image) continue;
        engine::Ref<GameObject> coinRef(coin);
        // The fade belongs to the image and the flight to the transform, so stopping a coin takes
        // two KillTweensOf calls, as CloseAllPanels makes.
        engine::TweenFloat([image] { return image->color.a; },
                           [image](float a) { image->color.a = a; }, 0.0f, 0.5f)
            .SetTarget(image)
            .SetEase(engine::Ease::InCubic)
            .OnComplete([coinRef] {
                if (GameObject* c = coinRef.get()) c->SetActive(false);
            });
    }
    StartCoroutine(IncreaseCoin(coinValue));
    co_await engine::NextFrame();
}

// Counts the shown balance up in 50 passes and then saves it. A payment of 120 moves by 2.4 a
// pass, rounded up: pass 1 adds 3, pass 49 adds 118, and the line after the loop shows the full
// 120. Rounding affects the display alone, because the saved sum is start plus value.
engine::Routine EndgameController::IncreaseCoin(int32_t value) {
    const int32_t start = PlayerPrefs::GetInt(SaveKeys::kCoin);
    for (int i = 0; i < kCountPasses; ++i) {
        const double shown = std::ceil(
            static_cast<double>(static_cast<float>(value) / kCountPasses * static_cast<float>(i)));
        SetText(invText, start + static_cast<int64_t>(shown));
        co_await engine::WaitForSeconds(0.01);
    }
    SetText(invText, start + value);
    // The balance is one saved write: a kill before it leaves the old balance, after it the new.
    PlayerPrefs::SetInt(SaveKeys::kCoin, start + value);
    co_await engine::WaitForSeconds(0.4);
    // Closing comes after the save, so the balance is already stored when the next panel or level
    // begins.
    CloseWinPanel();
    co_await engine::NextFrame();
}

// Shrinks the win panel away and then decides where the flow goes. The decision waits for the end
// of the tween, so the next panel does not appear over this one. Without a win panel nothing
// follows from here.
void EndgameController::CloseWinPanel() {
    SetButtonsInteractable(false);
    GameAnalytics::LogButtonClick("endgame", "close_win_panel");
    if (!panelWinGame) return;
    engine::Transform& t = panelWinGame->transform();
    engine::KillTweensOf(t);
    engine::TweenScale(t, 1.2f, kPanelSeconds).OnComplete([this] {
        SetActive(panelWinGame, false);
        const int32_t level = CurrentLevel();
        // True for levels 9, 19, 29 and so on. This is tested before the item claim and takes its
        // place when both apply.
        if ((level + 1) % 10 == 0) {
            ShowAskBonusPanel();
        } else if (!levelRewardData || !levelRewardData->isClaimableReward(level) ||
                   isBonusLevelWon()) {
            NextLevel(false);
        } else {
            ShowAskClaimItemPanel();
        }
    });
}

// --- Panels ---

void EndgameController::Grow(engine::Transform& target, std::function<void()> ready) {
    // Two scale tweens on one target would overwrite each other, so the earlier one is ended
    // first. Shrink does the same.
    engine::KillTweensOf(target);
    target.SetLocalScale(0.0f);
    auto tween = engine::TweenScale(target, 1.0f, kPanelSeconds).SetEase(engine::Ease::InOutBack);
    if (ready) tween.OnComplete(std::move(ready));
}

void EndgameController::Shrink(engine::Transform& target, std::function<void()> done) {
    engine::KillTweensOf(target);
    engine::TweenScale(target, 0.0f, kPanelSeconds)
        .SetEase(engine::Ease::InOutBack)
        .OnComplete(std::move(done));
}

// The button can be pressed only once it has grown to full size, and its handler is attached at
// that moment in place of any older one. This keeps a tap meant for the previous panel from
// choosing something here.
void EndgameController::GrowButton(engine::Button* button, std::function<void()> handler) {
    if (!button) return;
    button->interactable = false;
    Grow(button->transform(), [button, handler = std::move(handler)] {
        button->interactable = true;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(handler);
    });
}

// One reference serves the win panel and the claim panel, so at most one smoke preview is tracked.
// Calling this with none present does nothing.
void EndgameController::DestroySmokePreview() {
    if (GameObject* smoke = smokePreviewEndgame.get()) GameObject::Destroy(smoke);
    smokePreviewEndgame.reset();
}

void EndgameController::MakeSmokePreview(int trailId, engine::Transform& parent) {
    ShopController* shop = Shop();
    const SmokeData* smoke = shop ? shop->getSmokeData(trailId) : nullptr;
    // A trail that is unknown or has no shop form is logged and shows nothing; the panel around it
    // still works.
    if (!smoke || !smoke->smokePrefabShop) {
        Debug::LogWarning("The reward trail " + std::to_string(trailId) + " has no shop form");
        return;
    }
    smokePreviewEndgame.reset(smoke->smokePrefabShop->Instantiate(&parent));
}

// Asks the shop whether it can show and grant the item. None passes because it names no item to
// look up, while any other type fails when there is no shop.
bool EndgameController::isInCatalogue(RewardType type, int id) const {
    ShopController* shop = Shop();
    switch (type) {
        case RewardType::Car:
            return shop && shop->getCarData(id);
        case RewardType::Background:
            return shop && shop->getBackgroundData(id);
        case RewardType::Trail:
            return shop && shop->getSmokeData(id);
        case RewardType::None:
            return true;
    }
    return false;
}

void EndgameController::ShowAskClaimItemPanel() {
    const int32_t level = CurrentLevel();
    const LevelReward* entry = levelRewardData ? levelRewardData->Find(level) : nullptr;
    const RewardType kind =
        levelRewardData ? levelRewardData->GetNextRewardType(level) : RewardType::None;
    // Kept in fields because the claim is answered later: PlayClaimHandler reads both when its
    // button is pressed.
    claimType_ = static_cast<int>(kind);
    claimId_ = entry ? entry->itemReward.id : 0;
    // Granting an item the catalogue does not hold would save an index that means nothing.
    if (!isInCatalogue(kind, claimId_)) {
        Debug::LogError("The reward of level " + std::to_string(level) +
                        " is not in the shop catalogue; the claim is skipped");
        return NextLevel(false);
    }
    if (!panelRewardClaim) return NextLevel(false);
    flowRunning_ = true;
    panelRewardClaim->SetActive(true);
    Grow(panelRewardClaim->transform());
    DestroySmokePreview();
    ShopController* shop = Shop();
    std::string title;
    bool framed = true;
    switch (kind) {
        case RewardType::Trail:
            if (imageReward) {
                imageReward->SetEnabled(false);
                // The image component is off but its object is active, so the smoke placed under
                // it is visible and follows the offset and scale set further down.
                MakeSmokePreview(claimId_, imageReward->transform());
            }
            title = "NEW SMOKE";
            break;
        case RewardType::Background:
            if (imageReward) {
                imageReward->SetEnabled(true);
                const BackgroundData* bg = shop ? shop->getBackgroundData(claimId_) : nullptr;
                if (bg) imageReward->SetSprite(bg->backgroundPreview);
            }
            title = "NEW THEME";
            break;
        case RewardType::Car:
            if (imageReward) {
                imageReward->SetEnabled(true);
                const CarData* car = shop ? shop->getCarData(claimId_) : nullptr;
                if (car) imageReward->SetSprite(car->carImage);
            }
            title = "NEW CAR";
            break;
        case RewardType::None:
            // Without an item there is nothing to place or name, so the picture's offset and the
            // title are left as they are.
            framed = false;
            break;
    }
    if (framed && entry) {
        SetLocal(imageReward, entry->itemReward.rewClaim_Offset, entry->itemReward.rewClaim_Scale);
        LanguageChild::Show(claimTitle, title);
    }
    GrowButton(claimRewardButton, [this] { PlayClaimHandler(); });
    GrowButton(noClaimRewardButton, [this] { DeclineClaimHandler(); });
}

void EndgameController::PlayClaimHandler() {
    PlaySound("ButtonClick");
    GameController* game = Game();
    if (!AdsMediationController::Instance().IsRewardedAvailable()) {
        if (game) game->OnNoAdsAvailable();
        return;
    }
    AdsController* ads = Ads();
    if (!ads) return;
    // Copied before the advert starts, so the item granted is the one on offer at the press,
    // whatever the fields hold when the answer arrives.
    const auto type = static_cast<RewardType>(claimType_);
    const int id = claimId_;
    ads->ShowRewardedAds(
        "Claim_Item", Guard([this, type, id] {
            GameAnalytics::RewardedAdsSuccess("button_gameplay_claim_item");
            if (ShopController* shop = Shop()) shop->SaveClaimItemData(type, id);
            OnCloseClaimItemPanel();
        }),
        [] {}, Guard([] {
            if (GameController* g = Game()) g->OnFailedAdsText();
        }));
}

void EndgameController::DeclineClaimHandler() {
    PlaySound("ButtonClick");
    AdsController* ads = Ads();
    // Without an advert controller no answer would ever arrive, so the panel closes at once
    // instead of leaving the player stuck.
    if (!ads) return OnCloseClaimItemPanel();
    ads->ShowInterAds("No_Claim_Item_Reward", Guard([this] {
                          OnCloseClaimItemPanel();
                          GameAnalytics::InterstitialAdsSuccess("end_game_no_claim_item_reward");
                      }),
                      Guard([this] { OnCloseClaimItemPanel(); }));
}

void EndgameController::OnCloseClaimItemPanel() {
    // Both buttons are disabled for the time of the shrinking; a press during it would start
    // another advert or a second closing.
    if (claimRewardButton) claimRewardButton->interactable = false;
    if (noClaimRewardButton) noClaimRewardButton->interactable = false;
    if (!panelRewardClaim) return NextLevel(false);
    Shrink(panelRewardClaim->transform(), [this] {
        SetActive(panelRewardClaim, false);
        NextLevel(false);
    });
}

void EndgameController::ShowAskBonusPanel() {
    flowRunning_ = true;
    // Must match the level test in OnPressToBonusLevel, which lets level 9 in without an advert;
    // the tag would otherwise promise something else than the press does.
    SetActive(freeTag, CurrentLevel() == 9);
    if (ToBonusLevelButton) ToBonusLevelButton->interactable = false;
    if (DeclineBonusLevelButton) DeclineBonusLevelButton->interactable = false;
    // Without the panel the question cannot be put, so the game goes on to the next normal level.
    if (!panelAskLevelBonus) return NextLevel(false);
    panelAskLevelBonus->SetActive(true);
    Grow(panelAskLevelBonus->transform());
    GrowButton(ToBonusLevelButton, [this] { OnPressToBonusLevel(); });
    GrowButton(DeclineBonusLevelButton, [this] { DeclineBonusHandler(); });
}

void EndgameController::DeclineBonusHandler() {
    AdsController* ads = Ads();
    if (!ads) return OnCloseBonusPanel(false);
    // Used for both outcomes, so declining leads on to the next level whether or not the
    // interstitial was shown.
    auto close = Guard([this] { OnCloseBonusPanel(false); });
    ads->ShowInterAds("No_Play_Level_Bonus", close, close);
}

void EndgameController::OnPressToBonusLevel() {
    if (CurrentLevel() == 9) {
        OnCloseBonusPanel(true);
        return;
    }
    GameController* game = Game();
    if (!AdsMediationController::Instance().IsRewardedAvailable()) {
        if (game) {
            game->SetIsPlayAds(false);
            game->OnNoAdsAvailable();
        }
        return;
    }
    if (ButtonChangeState* look = LookOf(ToBonusLevelButton)) {
        look->ChangeState(true);
        look->ChangeOffText("", false);
    }
    AdsController* ads = Ads();
    if (!ads) return;
    ads->ShowRewardedAds("Level_Bonus", Guard([this] {
                             GameAnalytics::RewardedAdsSuccess("end_game_bonus_level_success");
                             OnCloseBonusPanel(true);
                         }),
                         Guard([this] {
                             GameAnalytics::RewardedAdsSuccess("end_game_bonus_level_failed");
                             OnCloseBonusPanel(false);
                         }),
                         Guard([] {
                             if (GameController* g = Game()) g->OnFailedAdsText();
                         }));
}

void EndgameController::OnCloseBonusPanel(bool isMoveToBonus) {
    if (ToBonusLevelButton) ToBonusLevelButton->interactable = false;
    if (DeclineBonusLevelButton) DeclineBonusLevelButton->interactable = false;
    if (!panelAskLevelBonus) return NextLevel(isMoveToBonus);
    // The choice is captured by value, since the callback runs after this call has returned, when
    // the panel has finished shrinking.
    Shrink(panelAskLevelBonus->transform(), [this, isMoveToBonus] {
        NextLevel(isMoveToBonus);
        SetActive(panelAskLevelBonus, false);
    });
}

bool EndgameController::isBonusLevelWon() const {
    GameController* game = Game();
    return game && game->isBonusGameEnd();
}

void EndgameController::NextLevel(bool isBonusLevel) {
    // The flow is ended before the game moves on, so an advert answer that arrives during the next
    // level fails the test in Guard.
    flowRunning_ = false;
    ++flow_;
    if (GameController* game = Game()) game->NextLevel(isBonusLevel);
}

// Breaks off the flow at any point and leaves the panels ready for the next win. Old advert
// answers are made void first, then coroutines and tweens are stopped, and what they were moving
// is hidden or set back.
void EndgameController::CloseAllPanels() {
    ++flow_;
    flowRunning_ = false;
    isStoppedRoll = true;
    StopAllCoroutines();
    for (GameObject* panel : {panelWinGame, panelRewardClaim, panelAskLevelBonus}) {
        if (!panel) continue;
        engine::KillTweensOf(panel->transform());
        panel->SetActive(false);
    }
    for (engine::Button* button :
         {viewAdsButton, declineButton, claimRewardButton, noClaimRewardButton, ToBonusLevelButton,
          DeclineBonusLevelButton}) {
        if (!button) continue;
        // The tween is ended before the scale is set to 1 below; left running, it would go on
        // changing the scale. A button caught while shrinking would otherwise keep its reduced
        // size.
        engine::KillTweensOf(button->transform());
        button->onClick.RemoveAllListeners();
        button->transform().SetLocalScale(1.0f);
    }
    for (GameObject* coin : coinsFly) {
        if (!coin) continue;
        engine::KillTweensOf(coin->transform());
        if (auto* image = coin->GetComponent<engine::UiImage>()) engine::KillTweensOf(image);
        coin->SetActive(false);
    }
    DestroySmokePreview();
}
