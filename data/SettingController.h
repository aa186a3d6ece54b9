#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

class ButtonChangeState;

namespace Rampline {

// The settings panel of the game screen (sound and vibration toggles, the privacy-policy and
// terms-of-use links) and the switches the rest of the game uses: the mute around adverts and
// the short vibration of a car crash. The switches are saved values ("sound", "vibrate") read
// on every use; a switch missing from the store reads as on and is stored so.
class SettingController : public engine::Component {
public:
    // Bound to the game screen's settings button: opens the panel, after an interstitial
    // advert when one is ready.
    void OpenSettingPanel();
    void CloseSettingPanel();
    void changeSound();
    void changeVibration();
    void ClickPrivacy();
    void ClickTerms();

    // One short device vibration, when vibration is on.
    void DoVibrate();
    // Silences the game for an advert; the saved setting is left as it is.
    void TempMuteAudio();
    // Applies the saved sound setting again, so a game with sound off stays silent.
    void ReturnFromTempMuteAudio();

    bool isSoundOn() const;
    // Saves the setting and sets the master volume to 1 or 0.
    void SetIsSoundOn(bool on);
    bool isVibrate() const;
    void SetIsVibrate(bool on);

    // --- Fields (set when the scene is built) ---

    // The panel, hidden until opened.
    engine::GameObject* canvasSetting = nullptr;
    // The part of the panel that grows in when it opens; canvasSetting itself when null.
    engine::Transform* panelSetting = nullptr;
    engine::Button* buttonClose = nullptr;
    // The two toggles each carry a ButtonChangeState showing their setting.
    engine::Button* buttonVibration = nullptr;
    engine::Button* buttonSound = nullptr;
    engine::Button* buttonPrivacy = nullptr;
    engine::Button* buttonTerms = nullptr;
    // The web pages opened in the device's browser (build settings, from
    // assets/settings/links.json).
    std::string PrivacyURL;
    std::string TermsURL;
    // Seconds the panel takes to grow in.
    float openSeconds = 0.5f;

    const char* typeName() const override { return "SettingController"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void OpenPanel();
    void RefreshToggleLooks();
    static ButtonChangeState* LookOf(engine::Button* button);
};

}  // namespace Rampline

// The game reaches the controller by this name.
using Rampline::SettingController;
