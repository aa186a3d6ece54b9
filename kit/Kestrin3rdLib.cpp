/*
 * Runs the kit's root object: it sets up the screen, drives the update prompt and the offline
 * notice, and opens the debug panel. Start asks FireBaseManager for the force-update value, and
 * ApplyForceUpdate acts on the answer whenever it comes. Update compares the notice with the
 * network state each frame and, if debugging is allowed, watches the touch gesture and the key
 * chord, which keep separate counts. Panels and buttons are Refs set from outside and are checked
 * before use.
 */
#include "kit/Kestrin3rdLib.h"

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "kit/FireBaseManager.h"
#include "tools/Debug.h"

namespace Kestrin {
namespace {

// The reference canvas the touches are measured on.
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void Kestrin3rdLib::Start() {
    engine::Application::SetScreenNeverSleeps(true);
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    if (_isDontDestroyOnLoad) engine::GameObject::DontDestroyOnLoad(&gameObject());
    FireBaseManager* analytics = FireBaseManager::Instant();
    if (!analytics) return;
    analytics->GetValueRemoteAsync(
        kForceUpdateKey, [self = engine::Ref<Kestrin3rdLib>(this)](const std::string& value) {
            if (self) self->ApplyForceUpdate(value);
        });
}

void Kestrin3rdLib::ApplyForceUpdate(const std::string& value) {
    try {
        const nlohmann::json update = nlohmann::json::parse(value);
        if (engine::Application::version() != update.at("version").get<std::string>()) {
            if (engine::GameObject* popup = _popupForceUpdate.get()) popup->SetActive(true);
        }
        if (update.at("force").get<bool>()) {
            for (engine::Button* button : {_forceUpdateNo.get(), _forceUpdateBlackPanel.get()}) {
                if (!button) continue;
                // This listener joins those the button already has, so a button that closes the
                // prompt then also quits the game.
                button->onClick.AddListener([self = engine::Ref<Kestrin3rdLib>(this)] {
                    if (self) self->CloseApplication();
                });
            }
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("===>Error on set forceupdate popup!<==== ") + e.what());
    }
}

void Kestrin3rdLib::Update() {
    if (engine::GameObject* notice = _noInternetDebug.get()) {
        const bool offline = engine::Application::internetReachability() ==
                             engine::NetworkReachability::NotReachable;
        if (notice->activeSelf() != offline) notice->SetActive(offline);
    }
    if (_isShowDebug && _notiDebug) {
        WatchDeveloperGesture();
        WatchDeveloperKeys();
    }
}

void Kestrin3rdLib::WatchDeveloperGesture() {
    const int touches = engine::Input::touchCount();
    // The count survives only while three or more fingers stay down, so the fourth can lift and
    // tap again without losing it.
    if (touches <= 2) {
        _devTapCount = 0;
        return;
    }
    const float d1 =
        Distance(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
    const float d2 =
        Distance(engine::Input::GetTouch(2).position, engine::Input::GetTouch(1).position);
    // Finger 1 is the corner both distances start from. The first must be at least 1080 - 270 =
    // 810 and the second at least 1920 - 480 = 1440.
    if (kScreenWidth - d1 > kScreenWidth / 4 || kScreenHeight - d2 > kScreenHeight / 4) return;
    if (touches == 4 && engine::Input::GetTouch(3).phase == engine::PointerPhase::Ended) {
        CountDeveloperTap();
    }
}

void Kestrin3rdLib::WatchDeveloperKeys() {
    // A desktop has no four fingers: D pressed with Ctrl and Shift held stands in for a tap
    // (the window's key names are SDL's).
    const bool ctrl = engine::Input::GetKey("Left Ctrl") || engine::Input::GetKey("Right Ctrl");
    const bool shift = engine::Input::GetKey("Left Shift") || engine::Input::GetKey("Right Shift");
    // Its own count: with no finger down the gesture's count returns to 0 every frame.
    if (!ctrl || !shift) {
        devKeyCount_ = 0;
        return;
    }
    if (engine::Input::GetKeyDown("D")) {
        ++devKeyCount_;
        if (devKeyCount_ > kDevTapsBeforeDebug) ShowDebugLog();
    }
}

void Kestrin3rdLib::CountDeveloperTap() {
    ++_devTapCount;
    if (_devTapCount > kDevTapsBeforeDebug) ShowDebugLog();
}

void Kestrin3rdLib::ShowDebugLog() {
    engine::GameObject* panel = _notiDebug.get();
    if (panel && !panel->activeSelf()) panel->SetActive(true);
}

void Kestrin3rdLib::ShowPopUpRate(bool isShow) {
    // A saved rating blocks only showing; hiding the popup works with or without it.
    if (isShow && engine::PlayerPrefs::HasKey(kRateKey)) return;
    if (engine::GameObject* popup = _popupRate.get()) popup->SetActive(isShow);
}

void Kestrin3rdLib::GotoMarket() {
    engine::Application::OpenURL("https://play.google.com/store/apps/details?id=" +
                                 engine::Application::identifier());
}

void Kestrin3rdLib::CloseApplication() {
    engine::Application::Quit();
}

}  // namespace Kestrin
