#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "kit/Singleton.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Kestrin {

class MasterLib;

// The root of the service kit: it owns the starter of the child libraries, keeps the screen
// awake, asks the remote configuration whether this version must be updated, shows the
// no-internet notice while the device is offline and reveals the debug log to the developer
// gesture (three fingers spread across most of the screen, then five taps of a fourth; in the
// window also five presses of D with Ctrl and Shift held).
class Kestrin3rdLib : public Singleton<Kestrin3rdLib> {
public:
    // The remote value that asks for an update: {"version": "1.2.0", "force": true}.
    static constexpr const char* kForceUpdateKey = "FORCE_UPDATE";
    // The saved key that tells the player has rated the game.
    static constexpr const char* kRateKey = "RATE";
    // Taps of the fourth finger (or presses of the key chord) that reveal the debug log: more
    // than this many.
    static constexpr int kDevTapsBeforeDebug = 4;
    // The frame rate the kit asks for.
    static constexpr int kTargetFrameRate = 120;

    void ShowPopUpRate(bool isShow);
    void GotoMarket();
    void CloseApplication();
    // Applies a remote force-update value (its handler; public for the tests).
    void ApplyForceUpdate(const std::string& value);

    bool isAutoInit() const { return _isAutoInit; }
    bool isInitByOrder() const { return _isInitByOrder; }
    const std::vector<engine::Ref<engine::GameObject>>& ChildLibs() const { return _childLibs; }

    // The developer gesture may reveal the debug log panel.
    bool _isShowDebug = false;
    // Keep the root across scene changes.
    bool _isDontDestroyOnLoad = false;
    // The debug log panel.
    engine::Ref<engine::GameObject> _notiDebug;
    // Shown while the device is offline.
    engine::Ref<engine::GameObject> _noInternetDebug;
    engine::Ref<MasterLib> _masterLib;
    // Progress of the developer gesture.
    int _devTapCount = 0;
    engine::Ref<engine::GameObject> _popupRate;
    engine::Ref<engine::GameObject> _popupForceUpdate;
    // The update prompt's backdrop and its "no" button.
    engine::Ref<engine::Button> _forceUpdateBlackPanel;
    engine::Ref<engine::Button> _forceUpdateNo;
    // Start the child libraries as soon as the starter is created.
    bool _isAutoInit = false;
    // Shown only; the starter's own flag decides.
    bool _isInitByOrder = false;
    // The child-library objects, in start order.
    std::vector<engine::Ref<engine::GameObject>> _childLibs;

    const char* typeName() const override { return "Kestrin3rdLib"; }

protected:
    void Start() override;
    void Update() override;

private:
    void WatchDeveloperGesture();
    void WatchDeveloperKeys();
    void CountDeveloperTap();
    void ShowDebugLog();

    // Presses of the developer keys while Ctrl and Shift are held.
    int devKeyCount_ = 0;
};

}  // namespace Kestrin
