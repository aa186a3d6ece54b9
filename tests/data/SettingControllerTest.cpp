/*
 * Drives SettingController through the panel that SettingsPanelBuilder wires to it, and checks
 * what each action leaves behind: saved values, master volume, the look of the toggles, sounds
 * played, vibrations, opened addresses and analytics reports. A test calls Launch() first, then
 * opens the panel or clicks its buttons through their onClick events. Nothing is audible, so the
 * audio manager's history stands as the evidence that a sound was played.
 */
#include "data/SettingController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/SettingsPanelBuilder.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using engine::Application;
using engine::GameObject;
using engine::PlayerPrefs;
using testing::ElementsAre;

// The settings panel as the game builds it, with a silent audio manager and the local analytics
// service. Launch() is the start of the game: the saved values a test sets before it are what
// the game finds.
class SettingControllerTest : public testing_support::AnalyticsFixture {
protected:
    // The three sounds share one short blip, since the tests only ask which name was played. The
    // members are built before this body runs, so audio_ and blip_ are ready here.
    SettingControllerTest() {
        for (const char* sound : {"ButtonClick", "ButtonSwitch", "WinSound"}) {
            audio_.LoadSound(sound, engine::PcmView::Float(blip_));
        }
        StartAnalytics();
    }

    // The controller has to exist before Build, which takes it by reference and fills in its
    // buttons and panel pointers. A test that launches twice must destroy "Canvas" and the
    // controller in between, because the object names are the same each time.
    void Launch() {
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        settings_ = GameObject::Create("settingController")->AddComponent<SettingController>();
        SettingsPanelBuilder::Build(canvas->transform(), *settings_);
        Frames(1);
    }

    // ASSERT_NE needs a function that returns void. On a null button it leaves only Click, so the
    // calling test carries on after the recorded failure.
    static void Click(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
    }

    // Counts from the start of the test, as the history is not cleared between steps: opening and
    // then closing the panel gives two "ButtonClick" plays.
    int Plays(const std::string& sound) const {
        int count = 0;
        for (const auto& entry : audio_.History()) {
            if (entry.op == "play" && entry.name == sound) ++count;
        }
        return count;
    }

    // "screen_name/name" of every button click reported, and the names of the other events.
    std::vector<std::string> Reports() {
        // Reads the click's parameters by position, so the event must carry the screen first and
        // the button second, as in "setting/button_sound".
        std::vector<std::string> out;
        for (const auto& event : analytics().ReceivedEvents()) {
            if (event.name == "button_click") {
                out.push_back(event.parameters.at(0).stringValue() + "/" +
                              event.parameters.at(1).stringValue());
            } else {
                out.push_back(event.name);
            }
        }
        return out;
    }

    // Which look a toggle shows: "on", "off", or "mixed" when its parts disagree.
    static std::string LookOf(engine::Button* button) {
        // The background sprite and both icons must agree. "mixed" equals neither expected look,
        // so a toggle that updates only some of its parts fails the comparison.
        GameObject& go = button->gameObject();
        const std::string sprite = go.GetComponent<engine::UiImage>()->sprite.name();
        const bool iconOn = go.transform().Find("iconOn")->gameObject().activeSelf();
        const bool iconOff = go.transform().Find("iconOff")->gameObject().activeSelf();
        if (sprite == "btn_green" && iconOn && !iconOff) return "on";
        if (sprite == "btn_gray" && !iconOn && iconOff) return "off";
        return "mixed";
    }

    float volume() const { return audio_.masterVolume(); }

    engine::TweenManager tweens_;
    // Declared before audio_, and so destroyed after it: the samples outlive the manager that was
    // given a view of them.
    std::vector<float> blip_ = std::vector<float>(441, 0.1f);
    engine::AudioManager audio_{std::make_unique<engine::NullAudioBackend>(),
                                [this] { return engine_.clock().realtimeSinceStartup(); }};
    SettingController* settings_ = nullptr;
};

TEST_F(SettingControllerTest, AFreshInstallHasBothSwitchesOnStoredAndFullVolume) {
    Launch();
    // The fallback of -1 is neither on nor off, so reading 1 proves that the launch stored the
    // value and did not merely assume it.
    EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("vibrate", -1), 1);
    EXPECT_TRUE(settings_->isSoundOn());
    EXPECT_TRUE(settings_->isVibrate());
    EXPECT_EQ(volume(), 1.0f);
}

TEST_F(SettingControllerTest, TheSavedSoundSettingSurvivesAnAdvertsMuteAndRestore) {
    struct Case {
        int saved;
        float atLaunch, duringAdvert, afterAdvert;
    };
    // With sound saved as off, the restore must leave the volume at 0 and not raise it to 1. With
    // sound on, the volume goes 1, 0, 1. The saved value is read again after both steps because
    // the mute is temporary and must not reach the player's setting.
    for (const Case& c : {Case{0, 0.0f, 0.0f, 0.0f}, Case{1, 1.0f, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.saved);
        PlayerPrefs::SetInt("sound", c.saved);
        Launch();
        EXPECT_EQ(volume(), c.atLaunch);
        settings_->TempMuteAudio();
        EXPECT_EQ(volume(), c.duringAdvert);
        EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), c.saved);
        settings_->ReturnFromTempMuteAudio();
        EXPECT_EQ(volume(), c.afterAdvert);
        EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), c.saved);
        // Clears away this case's panel and controller so that the next Launch() does not build
        // beside objects of the same names.
        GameObject::Destroy(GameObject::Find("Canvas"));
        GameObject::Destroy(&settings_->gameObject());
        Frames(1);
    }
}

TEST_F(SettingControllerTest, OpeningShowsEachToggleWithItsOwnSavedState) {
    struct Case {
        int sound, vibrate;
        const char* soundLook;
        const char* vibrationLook;
    };
    // The two rows with unequal values matter most: a toggle that read the other one's key would
    // still pass {1, 1} and {0, 0}.
    const Case cases[] = {
        {1, 1, "on", "on"}, {0, 1, "off", "on"}, {1, 0, "on", "off"}, {0, 0, "off", "off"}};
    // One launch serves all four cases, so the toggles have to be refreshed from the saved values
    // at each opening, not just once at the start.
    Launch();
    EXPECT_FALSE(settings_->canvasSetting->activeSelf());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.vibrate));
        // Saved behind the panel's back (another launch, the developer panel).
        PlayerPrefs::SetInt("sound", c.sound);
        PlayerPrefs::SetInt("vibrate", c.vibrate);
        settings_->OpenSettingPanel();
        EXPECT_TRUE(settings_->canvasSetting->activeInHierarchy());
        EXPECT_EQ(LookOf(settings_->buttonSound), c.soundLook);
        EXPECT_EQ(LookOf(settings_->buttonVibration), c.vibrationLook);
        Click(settings_->buttonClose);
        EXPECT_FALSE(settings_->canvasSetting->activeSelf());
    }
}

TEST_F(SettingControllerTest, ThePanelGrowsInOverHalfASecondAndNeverShowsMirrored) {
    Launch();
    settings_->OpenSettingPanel();
    engine::Transform& panel = *settings_->panelSetting;
    // The scale is already zero before a frame has run, so the panel cannot flash at full size
    // when it appears.
    EXPECT_EQ(panel.localScale().x, 0.0f);
    float smallest = 0.0f, largest = 0.0f;
    // At 60 frames a second the half second takes 30 frames; the three extra leave room for the
    // tween to land on exactly 1.
    for (int frame = 0; frame < 33; ++frame) {  // 0.55 s
        Frames(1);
        // Starts from 0, so it moves only if the scale turns negative, which would draw the panel
        // mirrored.
        smallest = std::min(smallest, panel.localScale().x);
        largest = std::max(largest, panel.localScale().x);
    }
    EXPECT_EQ(smallest, 0.0f);
    EXPECT_GT(largest, 1.0f);  // the ease overshoots before it settles
    EXPECT_EQ(panel.localScale().x, 1.0f);
    EXPECT_EQ(panel.localScale().y, 1.0f);
}

TEST_F(SettingControllerTest, OpeningWithNoInterstitialReadyOpensAtOnceWithoutASuccessReport) {
    Launch();
    settings_->OpenSettingPanel();
    EXPECT_TRUE(settings_->canvasSetting->activeSelf());
    Click(settings_->buttonClose);
    // ElementsAre wants exactly these two events in this order, so an additional success report
    // would fail the test. Opening is reported from the "maingame" screen, closing from "setting".
    EXPECT_THAT(Reports(), ElementsAre("maingame/button_setting", "setting/button_close_setting"));
    EXPECT_EQ(Plays("ButtonClick"), 2);
}

TEST_F(SettingControllerTest, TheSoundToggleSavesSilencesAndCelebratesTurningBackOn) {
    Launch();
    settings_->OpenSettingPanel();

    Click(settings_->buttonSound);
    EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 0);
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_EQ(LookOf(settings_->buttonSound), "off");
    EXPECT_EQ(Plays("WinSound"), 0);

    Click(settings_->buttonSound);
    EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 1);
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_EQ(LookOf(settings_->buttonSound), "on");
    // The counts cover both clicks: the switch sound plays each time, the win sound only on the
    // way back on.
    EXPECT_EQ(Plays("WinSound"), 1);
    EXPECT_EQ(Plays("ButtonSwitch"), 2);
    EXPECT_THAT(Reports(), ElementsAre("maingame/button_setting", "setting/button_sound",
                                       "setting/button_sound"));
}

TEST_F(SettingControllerTest, TheVibrationToggleSavesAndBuzzesOnlyWhenTurnedOn) {
    Launch();
    settings_->OpenSettingPanel();
    // The count belongs to the application and not to this fixture, so the test compares against
    // its value here and does not expect it to start at zero.
    const int before = Application::vibrationCount();

    Click(settings_->buttonVibration);
    EXPECT_EQ(PlayerPrefs::GetInt("vibrate", -1), 0);
    EXPECT_EQ(LookOf(settings_->buttonVibration), "off");
    EXPECT_EQ(Application::vibrationCount(), before);

    Click(settings_->buttonVibration);
    EXPECT_EQ(PlayerPrefs::GetInt("vibrate", -1), 1);
    EXPECT_EQ(LookOf(settings_->buttonVibration), "on");
    EXPECT_EQ(Application::vibrationCount(), before + 1);
    EXPECT_EQ(Plays("ButtonSwitch"), 2);
    EXPECT_THAT(Reports(), ElementsAre("maingame/button_setting", "setting/button_vibration",
                                       "setting/button_vibration"));
}

TEST_F(SettingControllerTest, ACarCrashVibratesOnlyWithVibrationOn) {
    Launch();
    for (int saved : {1, 0}) {
        SCOPED_TRACE(saved);
        // Changed after the launch, so DoVibrate has to follow the value as it is saved now.
        PlayerPrefs::SetInt("vibrate", saved);
        const int before = Application::vibrationCount();
        settings_->DoVibrate();
        // The saved value doubles as the expected increase: 1 adds one vibration, 0 adds none.
        EXPECT_EQ(Application::vibrationCount(), before + saved);
    }
}

TEST_F(SettingControllerTest, TheLinksOpenTheAddressesOfTheLinksAsset) {
    Launch();
    ASSERT_THAT(settings_->PrivacyURL, testing::StartsWith("https://"));
    ASSERT_THAT(settings_->TermsURL, testing::StartsWith("https://"));
    // If the two addresses were equal, swapped buttons would go unnoticed below.
    ASSERT_NE(settings_->PrivacyURL, settings_->TermsURL);
    Click(settings_->buttonPrivacy);
    Click(settings_->buttonTerms);
    auto opened = Application::openedUrls();
    ASSERT_GE(opened.size(), 2u);
    // Only the last two entries are compared, in click order, so addresses opened earlier do no
    // harm.
    EXPECT_EQ(opened[opened.size() - 2], settings_->PrivacyURL);
    EXPECT_EQ(opened.back(), settings_->TermsURL);
}

}  // namespace
