/*
 * Checks the root component of the kit: its single instance, the update and rating prompts, the
 * offline notice and the gesture that opens the debug log. The fixture installs its own input
 * state and wires hidden panels into the component before activating it, so a panel that turns up
 * was shown by the component. Touches and keys are injected and then take effect as frames run,
 * which is why presses and releases are followed by frames.
 */
#include "kit/Kestrin3rdLib.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kit/FireBaseManager.h"
#include "tests/kit/KitFixture.h"

namespace {

using engine::GameObject;
using engine::PointerPhase;
using Kestrin::Kestrin3rdLib;

class Kestrin3rdLibTest : public kit_testing::KitFixture {
protected:
    Kestrin3rdLibTest() {
        previousInput_ = engine::Input::Install(&input_);
        engine_.AddSystem(&input_);
        GameObject* object = GameObject::Create("Kestrin3rdLib");
        // Inactive until the panels and buttons are assigned, so that start-up on activation finds
        // them set.
        object->SetActive(false);
        root_ = object->AddComponent<Kestrin3rdLib>();
        root_->_isShowDebug = true;
        auto* canvas = engine::Canvas::Create("Canvas");
        debugLog_ = Panel("NotiManager", *canvas);
        noInternet_ = Panel("_noInternetDebug", *canvas);
        update_ = Panel("_popupForceUpdate", *canvas);
        root_->_notiDebug = debugLog_;
        root_->_noInternetDebug = noInternet_;
        root_->_popupForceUpdate = update_;
        root_->_forceUpdateNo = Button("_forceUpdateNo", *update_);
        root_->_forceUpdateBlackPanel = update_->AddComponent<engine::Button>();
        object->SetActive(true);
        Frames(1);
    }
    // input_ is a member and dies with the fixture, so the engine and Input must let go of it
    // first.
    ~Kestrin3rdLibTest() override {
        engine_.RemoveSystem(&input_);
        engine::Input::Install(previousInput_);
    }

    static GameObject* Panel(const std::string& name, engine::Canvas& canvas) {
        GameObject* panel = &engine::RectTransform::Create(name, &canvas.transform())->gameObject();
        panel->SetActive(false);
        return panel;
    }
    static engine::Button* Button(const std::string& name, GameObject& parent) {
        return engine::RectTransform::Create(name, &parent.transform())
            ->gameObject()
            .AddComponent<engine::Button>();
    }

    // Finger `id` this frame, on the 1080 x 1920 canvas.
    void Touch(int id, PointerPhase phase, engine::Vec2 at) {
        engine::Input::InjectPointer(id, phase, at);
    }

    // Three fingers spread across the screen (more than three quarters of its width between
    // the first two, and of its height between the third and the second), held.
    void SpreadThreeFingers() {
        // Fingers one and two are 960 apart on a width of 1080 (three quarters is 810), two and
        // three 1800 apart on a height of 1920 (three quarters is 1440).
        Touch(1, PointerPhase::Began, {60, 1860});
        Touch(2, PointerPhase::Began, {1020, 1860});
        Touch(3, PointerPhase::Began, {1020, 60});
        Frames(1);
    }
    void TapFourthFinger() {
        // The first three fingers stay down throughout. Down and up fall in different frames, so
        // the touch is seen both to begin and to end.
        Touch(4, PointerPhase::Began, {540, 960});
        Frames(1);
        Touch(4, PointerPhase::Ended, {540, 960});
        Frames(2);
    }

    engine::InputState input_;
    engine::InputState* previousInput_ = nullptr;
    Kestrin3rdLib* root_ = nullptr;
    GameObject* debugLog_ = nullptr;
    GameObject* noInternet_ = nullptr;
    GameObject* update_ = nullptr;
};

TEST_F(Kestrin3rdLibTest, ItsFirstFrameKeepsTheScreenAwakeAtItsFrameRate) {
    EXPECT_TRUE(engine::Application::screenNeverSleeps());
    EXPECT_EQ(Kestrin3rdLib::kTargetFrameRate, engine::Application::targetFrameRate());
}

TEST_F(Kestrin3rdLibTest, ASecondRootDestroysItsOwnObjectAndTheFirstStays) {
    GameObject* second = GameObject::Create("Kestrin3rdLib (2)");
    second->AddComponent<Kestrin3rdLib>();
    Frames(1);
    EXPECT_EQ(nullptr, GameObject::Find("Kestrin3rdLib (2)"));
    // The later one gives way, so pointers to the first stay valid.
    EXPECT_EQ(root_, Kestrin3rdLib::Instant());
}

TEST_F(Kestrin3rdLibTest, TheUpdatePromptFollowsTheRemoteVersionAndForce) {
    const std::string version = engine::Application::version();
    struct Case {
        std::string value;
        bool shown;
        bool noQuits;
    };
    // The same version gives no prompt and a higher one does; only with force does the No button
    // ask the game to quit.
    const Case cases[] = {
        {R"({"version":")" + version + R"(","force":false})", false, false},
        {R"({"version":"99.0.0","force":false})", true, false},
        {R"({"version":"99.0.0","force":true})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A fresh application state for each case, so a quit requested by one is not seen by the
        // next. The former state goes back before app leaves its scope.
        engine::ApplicationState app;
        app.SetHeadless(true);
        engine::ApplicationState* previous = engine::Application::Install(&app);
        update_->SetActive(false);
        // Listeners that an earlier case added would otherwise run again on Invoke.
        root_->_forceUpdateNo->onClick.RemoveAllListeners();
        root_->ApplyForceUpdate(c.value);
        EXPECT_EQ(c.shown, update_->activeSelf());
        root_->_forceUpdateNo->onClick.Invoke();
        EXPECT_EQ(c.noQuits, engine::Application::quitRequested());
        engine::Application::Install(previous);
    }
}

TEST_F(Kestrin3rdLibTest, ABadUpdateValueIsLoggedAndShowsNothing) {
    // Text that does not parse, an object without a version, and valid JSON that is not an object.
    for (const char* bad : {"not json", R"({"force":true})", R"([1,2])"}) {
        // Cleared so that each value has to produce its own error line.
        engine::Log::ClearHistory();
        root_->ApplyForceUpdate(bad);
        bool logged = false;
        for (const auto& line : engine::Log::History()) {
            // A match at position 0 makes this a prefix test, so whatever follows the prefix does
            // not matter.
            logged |= line.level == engine::LogLevel::Error &&
                      line.text.rfind("===>Error on set forceupdate popup!<==== ", 0) == 0;
        }
        EXPECT_TRUE(logged) << bad;
        EXPECT_FALSE(update_->activeSelf()) << bad;
    }
}

TEST_F(Kestrin3rdLibTest, FiveTapsOfAFourthFingerOverThreeSpreadFingersShowTheDebugLog) {
    SpreadThreeFingers();
    for (int tap = 1; tap <= 4; ++tap) {
        TapFourthFinger();
        EXPECT_EQ(tap, root_->_devTapCount);
    }
    EXPECT_FALSE(debugLog_->activeSelf());
    TapFourthFinger();
    EXPECT_TRUE(debugLog_->activeSelf());
}

TEST_F(Kestrin3rdLibTest, LiftingToTwoFingersStartsTheCountAgain) {
    SpreadThreeFingers();
    TapFourthFinger();
    TapFourthFinger();
    EXPECT_EQ(2, root_->_devTapCount);
    // Below three fingers the count drops to 0. Two taps before and four after make six, yet the
    // log stays hidden because the five must come without such a break.
    Touch(3, PointerPhase::Ended, {1020, 60});
    Frames(2);
    EXPECT_EQ(0, root_->_devTapCount);
    Touch(3, PointerPhase::Began, {1020, 60});
    Frames(1);
    for (int tap = 0; tap < 4; ++tap)
        TapFourthFinger();
    EXPECT_FALSE(debugLog_->activeSelf());
}

TEST_F(Kestrin3rdLibTest, FingersCloseTogetherCountNothing) {
    // Only 300 apart both ways, against the 810 and 1440 needed, so even six taps count nothing.
    Touch(1, PointerPhase::Began, {400, 900});
    Touch(2, PointerPhase::Began, {700, 900});
    Touch(3, PointerPhase::Began, {700, 1200});
    Frames(1);
    for (int tap = 0; tap < 6; ++tap)
        TapFourthFinger();
    EXPECT_EQ(0, root_->_devTapCount);
    EXPECT_FALSE(debugLog_->activeSelf());
}

TEST_F(Kestrin3rdLibTest, TheDeveloperKeysCountOnlyWithCtrlAndShiftHeld) {
    // Press and release are a frame apart, so each call counts as a new press.
    auto pressD = [this] {
        engine::Input::InjectKey("D", true);
        Frames(1);
        engine::Input::InjectKey("D", false);
        Frames(1);
    };
    // One press more than the five needed, and still nothing without the modifiers.
    for (int i = 0; i < 6; ++i)
        pressD();
    EXPECT_FALSE(debugLog_->activeSelf());
    engine::Input::InjectKey("Left Ctrl", true);
    engine::Input::InjectKey("Left Shift", true);
    Frames(1);
    for (int i = 0; i < 5; ++i)
        pressD();
    EXPECT_TRUE(debugLog_->activeSelf());
}

TEST_F(Kestrin3rdLibTest, TheNoInternetNoticeShowsExactlyWhileOffline) {
    engine::Application::SetReachabilityOverride(false);
    // One frame is enough for the notice to follow the connection in either direction.
    Frames(1);
    EXPECT_TRUE(noInternet_->activeSelf());
    engine::Application::SetReachabilityOverride(true);
    Frames(1);
    EXPECT_FALSE(noInternet_->activeSelf());
}

TEST_F(Kestrin3rdLibTest, TheRatingPromptStaysAwayOnceTheGameWasRated) {
    GameObject* rate = &engine::RectTransform::Create("_popupRate", nullptr)->gameObject();
    rate->SetActive(false);
    root_->_popupRate = rate;
    root_->ShowPopUpRate(true);
    EXPECT_TRUE(rate->activeSelf());
    root_->ShowPopUpRate(false);
    // The saved mark overrides the request to show. It is looked at on the call, so no restart is
    // needed.
    engine::PlayerPrefs::SetInt(Kestrin3rdLib::kRateKey, 1);
    root_->ShowPopUpRate(true);
    EXPECT_FALSE(rate->activeSelf());
}

TEST_F(Kestrin3rdLibTest, TheMarketIsTheStorePageOfThisApplication) {
    root_->GotoMarket();
    // Stops the test if nothing was opened, because back() needs a non-empty list.
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ("https://play.google.com/store/apps/details?id=" + engine::Application::identifier(),
              engine::Application::openedUrls().back());
}

}  // namespace
