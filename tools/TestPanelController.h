#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

// The developer test panel: jump to any level, set the coin balance, reset the shop. It writes
// the saved values the game uses and reports each use as a button click of "dev_tool".
//
// Development builds always have it; a release build only with --test-panel (Available). It is
// opened with Ctrl+Shift+D or five quick taps on the level title, neither of which a player
// makes by chance.
class TestPanelController : public engine::Component {
public:
    // Taps on the level title that open the panel, each within this many real seconds of the
    // one before.
    static constexpr int kOpeningTaps = 5;
    static constexpr double kTapGapSeconds = 0.6;

    // Whether this run offers the panel: a development build, or the command-line switch.
    static bool Available();
    static void SetEnabledByCommandLine(bool enabled);

    void OpenPanel(bool isDoOpen);
    void GoToLevel(int lv);
    // `typed`: the level as typed, for the report.
    void GoToLevel(int lv, const std::string& typed);
    void SetCoin(int32_t coin);
    void ResetShop();
    // One tap of the opening gesture.
    void OnOpenGestureTap();

    // --- Fields (set by the scene builder) ---
    engine::GameObject* Panel = nullptr;
    // Invisible, over the level title: the taps of the opening gesture.
    engine::Button* openPanelButton = nullptr;
    engine::Button* closePanelButton = nullptr;
    engine::Button* GoLevelButton = nullptr;
    engine::InputField* levelField = nullptr;
    engine::Button* SetCoinButton = nullptr;
    engine::InputField* coinField = nullptr;
    engine::Button* ResetShopButton = nullptr;

    const char* typeName() const override { return "TestPanelController"; }

protected:
    void Start() override;
    void Update() override;

private:
    static bool enabledByCommandLine_;
    int taps_ = 0;
    double lastTap_ = -1e9;
};
