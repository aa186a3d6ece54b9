/*
 * Runs the loading screen with two coroutines and then a chain of callbacks. One coroutine waits
 * for the preload's answer and raises isLevelDataLoaded; the other moves the bar and polls that
 * flag each frame to decide whether its first stage may end. Once the bar is done, control passes
 * from the car's tween to the advert, then to the consent step, then to the game controller. Each
 * link starts the next, so the screen stays up until every callback has come.
 */
#include "startup/LoadingController.h"

#include <cmath>
#include <utility>

#include "ads/AdsMediationController.h"
#include "ads/AppOpenAdManager.h"
#include "data/LanguageManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "shop/CarPanel.h"
#include "shop/ShopController.h"

namespace Rampline {

// Static, so the label can be made before a controller has started. lround takes the nearest whole
// number: 0.376 reads 38%.
std::string LoadingController::LabelFor(float fraction) {
    const long percent = std::lround(static_cast<double>(fraction) * 100.0);
    return Kestrin::LanguageManager::Translate("Loading") + " " + std::to_string(percent) + "%";
}

void LoadingController::Start() {
    if (loadingSlider) loadingSlider->SetValue(0.0f);
    // The store is usually ready already (the app prepares it); asking again costs nothing.
    if (auto* store = engine::AssetStore::Instance(); store && !store->initialized()) {
        store->Initialize();
    }
    StartCoroutine(PreloadFirstLevel());
    StartCoroutine(LoadingProgress());
}

engine::Routine LoadingController::PreloadFirstLevel() {
    if (auto* store = engine::AssetStore::Instance()) {
        // The answer may come after this component is gone, so the callback holds a Ref and checks
        // it instead of capturing this.
        engine::Ref<LoadingController> self(this);
        // Whatever level the player is on, level 1 is the one worth having ready; the result
        // is not kept.
        store->LoadAssetAsync(kFirstLevelAddress, [self](engine::AssetLoadResult result) {
            LoadingController* loading = self.get();
            if (!loading) return;
            loading->preloadDone_ = true;
            loading->preloadSucceeded_ = result.succeeded;
        });
    }
    while (!preloadDone_)
        co_await engine::NextFrame();
    // Set after a failed load too: the flag means answered, and only preloadSucceeded_ tells the
    // two apart.
    isLevelDataLoaded = true;
    co_await engine::NextFrame();
}

bool LoadingController::CanEndFirstStageEarly() const {
    AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
    return (appOpen.IsAdAvailable() || appOpen.LastLoadFailed()) && isLevelDataLoaded;
}

engine::Routine LoadingController::LoadingProgress() {
    // Elapsed game time is summed in double so that 300 frames of 1/60 s make 5 s exactly
    // enough, whatever the float rounding of each frame's delta.
    double elapsed = 0.0;
    // Lets the loop body run once even when the stage could end at once, so a fraction has been
    // shown before stage two reads it.
    bool firstFrame = true;
    while (elapsed < kFirstStageSeconds && (firstFrame || !CanEndFirstStageEarly())) {
        firstFrame = false;
        ShowFraction(static_cast<float>(elapsed / kFirstStageSeconds * kFirstStageTarget));
        elapsed += engine::Engine::Get().clock().deltaTime();
        co_await engine::NextFrame();
    }
    // Stage two starts from whatever was last shown, so cutting stage one short causes no jump:
    // from 0.3, halfway through it shows 0.3 + 0.5 * 0.7 = 0.65.
    const float from = shownFraction_;
    elapsed = 0.0;
    while (elapsed < kSecondStageSeconds) {
        ShowFraction(from + static_cast<float>(elapsed / kSecondStageSeconds) * (1.0f - from));
        elapsed += engine::Engine::Get().clock().deltaTime();
        co_await engine::NextFrame();
    }
    // The bar stays at its last value, just below full.
    HandOver();
}

void LoadingController::ShowFraction(float fraction) {
    shownFraction_ = fraction;
    if (loadingSlider) loadingSlider->SetValue(fraction);
    if (loadingText) loadingText->text = LabelFor(fraction);
    // flip_ starts at 1, so the first call aims at 0 degrees, the second at 45 and the third at 0
    // again.
    const bool wasOne = flip_ == 1;
    flip_ = 1 - flip_;
    pencilTarget_ = wasOne ? kPencilRestAngle : kPencilTiltAngle;
    if (pencilImage) {
        // A new turn every frame: the pencil never settles, which is the wiggle.
        engine::KillTweensOf(pencilImage->transform());
        engine::TweenLocalRotation(pencilImage->transform(), pencilTarget_, kPencilTurnSeconds);
    }
}

void LoadingController::HandOver() {
    handOverStarted_ = true;
    if (GameController* game = GameController::instance()) {
        game->initGameController();
        if (ShopController* shop = game->shopController) {
            shop->CheckSavedDataShop();
            if (shop->carPanelController) shop->carPanelController->GetPurchasedCar();
        }
    }
    // Without a car or a canvas there is nothing to drive, but the advert and consent steps must
    // still run for loading to end.
    if (!carLoading || !loadingCanvas) {
        OnCarArrived();
        return;
    }
    // The car's local x is its left edge, so taking off its own width stops it with its right edge
    // at the screen's: 1080 - 220 = 860.
    const float screenWidth = engine::RectTransform::Of(*loadingCanvas).rect().width;
    const float carWidth = engine::RectTransform::Of(*carLoading).rect().width;
    engine::Ref<LoadingController> self(this);
    engine::TweenLocalX(carLoading->transform(), screenWidth - carWidth, kCarDriveSeconds)
        .OnComplete([self] {
            if (LoadingController* loading = self.get()) loading->OnCarArrived();
        });
}

void LoadingController::OnCarArrived() {
    engine::Ref<LoadingController> self(this);
    AppOpenAdManager::Instance().ShowAdIfAvailable([self] {
        if (!self.get()) return;
        AdsMediationController::Instance().StartConsentProgress([self] {
            if (LoadingController* loading = self.get()) loading->OnConsentFinished();
        });
    });
}

void LoadingController::OnConsentFinished() {
    if (_objShowHideBanner) _objShowHideBanner->SetActive(true);
    if (loadingCanvas) loadingCanvas->SetActive(false);
    finished_ = true;
    if (GameController* game = GameController::instance()) game->OnStateLoading();
}

}  // namespace Rampline
