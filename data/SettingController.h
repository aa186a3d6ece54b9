#pragma once

#include "engine/core/Component.h"

// Sound and vibration switches, the settings panel, and the mute around adverts.
class SettingController : public engine::Component {
public:
    void OpenSettingPanel();
    // Silences the game for an advert, remembering the volume to return to.
    void TempMuteAudio();
    void ReturnFromTempMuteAudio();
    // A short vibration when vibration is on.
    void DoVibrate();

    bool isSoundOn() const;
    bool isVibrate() const;

    const char* typeName() const override { return "SettingController"; }

private:
    float volumeBeforeMute_ = 1.0f;
    bool muted_ = false;
};
