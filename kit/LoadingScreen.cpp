/*
 * Takes the launch from the consent gate to the open game. Start hands AfterConsent to the gate,
 * or calls it directly when there is none; AfterConsent starts the child libraries and a coroutine
 * that waits for the opening advert. Meanwhile Update moves the bar and counts the time spent. The
 * two share isShowLoading, and whichever path ends the wait goes on to Finish.
 */
#include "kit/LoadingScreen.h"

#include "ads/UMPManager.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"
#include "kit/AdManager.h"
#include "kit/Advertisements.h"
#include "kit/MasterLib.h"
#include "kit/common.h"
#include "tools/Debug.h"

void LoadingScreen::Start() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    engine::Application::SetScreenNeverSleeps(true);
    UMPManager* consent = UMPManager::Instance;
    if (!consent) {
        Debug::LogError("LoadingScreen: no consent gate (UMPManager) in the scene; going on");
        AfterConsent();
        return;
    }
    engine::Ref<LoadingScreen> self(this);
    consent->InitUMP(
        [self] {
            if (self) self->AfterConsent();
        },
        [] { engine::Engine::Get().clock().SetTimeScale(0.0f); },
        [] { engine::Engine::Get().clock().SetTimeScale(1.0f); });
}

void LoadingScreen::AfterConsent() {
    // Time must run again even if the pausing callback was not followed by the resuming one, as
    // the bar advances by clock time.
    engine::Engine::Get().clock().SetTimeScale(1.0f);
    isShowLoading = true;
    if (Kestrin::MasterLib* starter = Kestrin::MasterLib::Instant()) starter->InitChildLib(nullptr);
    StartCoroutine(WaitForOpeningAdvert());
}

engine::Routine LoadingScreen::WaitForOpeningAdvert() {
    Kestrin::AdManager* ads = Kestrin::AdManager::Instant();
    // Without the ad manager or an app-open unit there is nothing to wait for.
    if (!ads || ads->_OpenAdUnitIDs.empty()) {
        isShowLoading = false;
        Finish();
        co_return;
    }
    openingAds_.reset(ads);
    // The condition captures only `this`: the manager is held by the member.
    co_await engine::WaitUntil([this] { return !openingAds_ || openingAds_->AdsOpenIsLoaded(0); });
    co_await engine::WaitForSeconds(kShowDelaySeconds);
    co_await engine::WaitForEndOfFrame();
    if (engine::Scrollbar* bar = loadingbar.get()) bar->SetSize(1.0f);
    // Switched off before the show, so that the timeout in Update cannot call Finish while the
    // advert is up.
    isShowLoading = false;
    Kestrin::AdManager* manager = openingAds_.get();
    if (!manager) {
        Finish();
        co_return;
    }
    engine::Ref<LoadingScreen> self(this);
    manager->ShowAdOpen(0, true, [self](bool shown) {
        if (self) self->OnOpeningAdvertDone(shown);
    });
}

void LoadingScreen::OnOpeningAdvertDone(bool /*shown*/) {
    Advertisements* direct = Advertisements::Instant();
    // Read before Finish and cleared after it, so the flag still holds its old value while Finish
    // asks for the banner.
    const bool firstOpening = direct && direct->is_fisrt_show_app_open;
    Finish();
    if (firstOpening && Advertisements::Instant())
        Advertisements::Instant()->is_fisrt_show_app_open = false;
}

void LoadingScreen::Finish() {
    Ultility::common::is_open_game = true;
    if (Advertisements* direct = Advertisements::Instant()) direct->ShowBanner();
    gameObject().SetActive(false);
}

void LoadingScreen::Update() {
    if (!isShowLoading) return;
    deltaScrolling += engine::Engine::Get().clock().deltaTime();
    const float ratio = deltaScrolling / timeScrolling;
    // With a 30-second limit, 15 seconds give a size of 0.5; the first frame past 30 seconds gives
    // up and opens the game without the advert.
    if (ratio <= 1.0f) {
        if (engine::Scrollbar* bar = loadingbar.get()) bar->SetSize(ratio);
        return;
    }
    deltaScrolling = 0.0f;
    isShowLoading = false;
    Finish();
}
