#include "data/SettingController.h"

#include "data/SaveKeys.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioManager.h"
#include "engine/save/PlayerPrefs.h"

using engine::PlayerPrefs;

bool SettingController::isSoundOn() const { return PlayerPrefs::GetInt(SaveKeys::kSound, 1) == 1; }

bool SettingController::isVibrate() const {
    return PlayerPrefs::GetInt(SaveKeys::kVibrate, 1) == 1;
}

void SettingController::OpenSettingPanel() {}

void SettingController::TempMuteAudio() {
    auto* audio = engine::AudioManager::Instance();
    if (!audio || muted_) return;
    volumeBeforeMute_ = audio->masterVolume();
    muted_ = true;
    audio->SetMasterVolume(0.0f);
}

void SettingController::ReturnFromTempMuteAudio() {
    auto* audio = engine::AudioManager::Instance();
    if (!audio || !muted_) return;
    muted_ = false;
    // Sound switched off stays off.
    audio->SetMasterVolume(isSoundOn() ? volumeBeforeMute_ : 0.0f);
}

void SettingController::DoVibrate() {
    if (isVibrate()) engine::Application::Vibrate();
}
