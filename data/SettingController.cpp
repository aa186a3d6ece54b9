/*
 * Keeps the sound and vibration switches in the saved values and runs the panel that changes them.
 * A press saves the flipped value first and then sets the button's look to match, so the store
 * stays the one source for both. Sound acts through the master volume: TempMuteAudio sets it to 0
 * without touching the store, and the return from it reads the store again. Start binds the
 * buttons, so the button fields must be filled before it runs.
 */
#include "data/SettingController.h"

#include <algorithm>

#include "ads/AdsMediationController.h"
#include "ads/impl/AdsController.h"
#include "analytics/GameAnalytics.h"
#include "data/SaveKeys.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "shop/ButtonChangeState.h"
#include "shop/ShopController.h"

using engine::PlayerPrefs;

namespace Rampline {
namespace {

void PlaySound(const char* name) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play(name);
}

void SetMasterVolume(float volume) {
    if (auto* audio = engine::AudioManager::Instance()) audio->SetMasterVolume(volume);
}

// A switch reads as on until the player turns it off; the first read stores it.
bool ReadSwitch(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 1);
    return PlayerPrefs::GetInt(key, 1) != 0;
}

// Walks from the game to its shop to the advert controller. A missing link at any step gives null,
// and OpenSettingPanel then opens the panel without an advert.
AdsController* GameAdsController() {
    GameController* game = GameController::instance();
    ShopController* shop = game ? game->shopController : nullptr;
    return shop ? shop->adsController : nullptr;
}

}  // namespace

void SettingController::Awake() {
    // The master volume starts at 1 on every launch; a game saved with sound off must start
    // silent, not only after its first advert.
    ReturnFromTempMuteAudio();
}

void SettingController::Start() {
    if (canvasSetting) canvasSetting->SetActive(false);
    // A null button is skipped here and gets no handler later. The member pointer is captured by
    // value because the listener outlives this call.
    auto bind = [this](engine::Button* button, void (SettingController::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    bind(buttonClose, &SettingController::CloseSettingPanel);
    bind(buttonVibration, &SettingController::changeVibration);
    bind(buttonSound, &SettingController::changeSound);
    bind(buttonTerms, &SettingController::ClickTerms);
    bind(buttonPrivacy, &SettingController::ClickPrivacy);
    RefreshToggleLooks();
}

bool SettingController::isSoundOn() const {
    return ReadSwitch(SaveKeys::kSound);
}

void SettingController::SetIsSoundOn(bool on) {
    PlayerPrefs::SetInt(SaveKeys::kSound, on ? 1 : 0);
    SetMasterVolume(on ? 1.0f : 0.0f);
}

bool SettingController::isVibrate() const {
    return ReadSwitch(SaveKeys::kVibrate);
}

void SettingController::SetIsVibrate(bool on) {
    PlayerPrefs::SetInt(SaveKeys::kVibrate, on ? 1 : 0);
}

void SettingController::TempMuteAudio() {
    SetMasterVolume(0.0f);
}

void SettingController::ReturnFromTempMuteAudio() {
    SetIsSoundOn(isSoundOn());
}

void SettingController::DoVibrate() {
    if (isVibrate()) engine::Application::Vibrate();
}

void SettingController::OpenSettingPanel() {
    PlaySound("ButtonClick");
    GameAnalytics::LogButtonClick("maingame", "button_setting");
    AdsController* ads = GameAdsController();
    if (!ads || !AdsMediationController::Instance().IsInterstitialAvailable()) {
        OpenPanel();
        return;
    }
    // The advert may end after this component is gone. The reference is tested in both callbacks,
    // so a late answer then does nothing to the panel.
    engine::Ref<SettingController> self(this);
    ads->ShowInterAds(
        "Settings_Open",
        [self] {
            GameAnalytics::InterstitialAdsSuccess("button_setting");
            if (self) self->OpenPanel();
        },
        [self] {
            if (self) self->OpenPanel();
        });
}

void SettingController::OpenPanel() {
    if (!canvasSetting) return;
    canvasSetting->SetActive(true);
    RefreshToggleLooks();
    engine::Transform& grows = panelSetting ? *panelSetting : canvasSetting->transform();
    if (!engine::TweenManager::TryInstance()) return;
    // A growth still running from an earlier opening would go on writing the scale, so it is ended
    // before the scale is set to 0 and a new one starts.
    engine::KillTweensOf(grows);
    grows.SetLocalScale(0.0f);
    // The ease dips below 0 at its start; held at 0 there, the panel never shows mirrored.
    // Real time: the panel opens just the same while the game clock is stopped.
    engine::TweenValue(0.0f, 1.0f, openSeconds,
                       [&grows](float scale) { grows.SetLocalScale(std::max(scale, 0.0f)); })
        .SetEase(engine::Ease::InOutBack)
        .SetUpdate(true)
        .SetTarget(&grows.gameObject());
}

void SettingController::CloseSettingPanel() {
    PlaySound("ButtonClick");
    GameAnalytics::LogButtonClick("setting", "button_close_setting");
    if (canvasSetting) canvasSetting->SetActive(false);
}

void SettingController::changeSound() {
    PlaySound("ButtonSwitch");
    GameAnalytics::LogButtonClick("setting", "button_sound");
    // The new state is saved and applied before the look changes. "WinSound" has to follow
    // SetIsSoundOn(true), which raises the master volume from 0 to 1; played earlier it would be
    // silent.
    bool on = !isSoundOn();
    SetIsSoundOn(on);
    if (ButtonChangeState* look = LookOf(buttonSound)) look->ChangeState(on);
    if (on) PlaySound("WinSound");
}

void SettingController::changeVibration() {
    PlaySound("ButtonSwitch");
    GameAnalytics::LogButtonClick("setting", "button_vibration");
    bool on = !isVibrate();
    SetIsVibrate(on);
    if (ButtonChangeState* look = LookOf(buttonVibration)) look->ChangeState(on);
    if (on) engine::Application::Vibrate();
}

void SettingController::ClickPrivacy() {
    engine::Application::OpenURL(PrivacyURL);
}

void SettingController::ClickTerms() {
    engine::Application::OpenURL(TermsURL);
}

// SetIsSoundOn and SetIsVibrate do not touch the buttons, so the looks are read from the store
// again at Start and at each opening.
void SettingController::RefreshToggleLooks() {
    if (ButtonChangeState* look = LookOf(buttonSound)) look->ChangeState(isSoundOn());
    if (ButtonChangeState* look = LookOf(buttonVibration)) look->ChangeState(isVibrate());
}

// Gives null for a null button as well as for one without the component; callers test the result
// and leave the look alone.
ButtonChangeState* SettingController::LookOf(engine::Button* button) {
    return button ? button->gameObject().GetComponent<ButtonChangeState>() : nullptr;
}

}  // namespace Rampline
