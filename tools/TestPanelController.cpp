/*
 * Runs the developer panel: its buttons parse the typed numbers, pass them to the game or the
 * saved values, and report to analytics. Start hides the panel and binds the buttons, so the
 * builder must have set the fields by then. The shortcut in Update and the tap count both end in
 * OpenPanel, which also does the closing.
 */
#include "tools/TestPanelController.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "analytics/GameAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/GameController.h"
#include "tools/Debug.h"

bool TestPanelController::enabledByCommandLine_ = false;

namespace {

// The per-item counts of adverts watched towards an item.
constexpr const char* kAdvertCounts[] = {
    "p_ads_bg_1",  "p_ads_bg_2",  "p_ads_bg_3",    "p_ads_car_1",   "p_ads_car_3",
    "p_ads_car_4", "p_ads_car_8", "p_ads_smoke_1", "p_ads_smoke_2", "p_ads_smoke_3",
};

// The whole text as a whole number; nothing when it is not one (empty, letters, too large).
std::optional<int32_t> WholeNumber(std::string_view text) {
    // from_chars accepts a leading minus but no plus sign or spaces. For "12a" it reads 12 and
    // leaves ptr at the a, so the end check rejects it; "-5" passes, and the callers deal with
    // negatives.
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool Held(const char* left, const char* right) {
    return engine::Input::GetKey(left) || engine::Input::GetKey(right);
}

}  // namespace

bool TestPanelController::Available() {
#ifdef PLUMORA_DEV_TOOLS
    return true;
#else
    return enabledByCommandLine_;
#endif
}

// Call this before TestPanelBuilder::Build, which asks Available once and builds nothing on false.
void TestPanelController::SetEnabledByCommandLine(bool enabled) {
    enabledByCommandLine_ = enabled;
}

void TestPanelController::Start() {
    if (Panel) Panel->SetActive(false);
    auto bind = [](engine::Button* button, auto action) {
        if (!button) return;
        // Clearing first leaves each button with this one action.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(action);
    };
    bind(openPanelButton, [this] { OnOpenGestureTap(); });
    bind(closePanelButton, [this] { OpenPanel(false); });
    bind(GoLevelButton, [this] {
        const std::string typed = levelField ? levelField->text() : std::string();
        const std::optional<int32_t> level = WholeNumber(typed);
        if (!level) {
            Debug::LogError("Test panel: the level \"" + typed + "\" is not a whole number");
            return;
        }
        GoToLevel(*level, typed);
    });
    bind(SetCoinButton, [this] {
        const std::string typed = coinField ? coinField->text() : std::string();
        const std::optional<int32_t> coin = WholeNumber(typed);
        if (!coin) {
            Debug::LogError("Test panel: the coins \"" + typed + "\" are not a whole number");
            return;
        }
        SetCoin(*coin);
    });
    bind(ResetShopButton, [this] { ResetShop(); });
}

void TestPanelController::Update() {
    if (Held("Left Ctrl", "Right Ctrl") && Held("Left Shift", "Right Shift") &&
        engine::Input::GetKeyDown("D")) {
        OpenPanel(true);
    }
}

void TestPanelController::OnOpenGestureTap() {
    const double now = engine::Engine::Get().clock().realtimeSinceStartup();
    // A late tap counts as the first of a new run. Taps at 0, 0.5, 1.0, 1.5 and 2.0 seconds open
    // the panel; after a pause of 0.7 the count restarts at 1, not 0.
    taps_ = now - lastTap_ <= kTapGapSeconds ? taps_ + 1 : 1;
    lastTap_ = now;
    if (taps_ < kOpeningTaps) return;
    taps_ = 0;
    OpenPanel(true);
}

void TestPanelController::OpenPanel(bool isDoOpen) {
    GameAnalytics::LogButtonClick(
        "dev_tool", std::string("button_open_dev_tool_") + (isDoOpen ? "True" : "False"));
    if (Panel) Panel->SetActive(isDoOpen);
    if (levelField) levelField->SetText("");
    if (coinField) coinField->SetText("");
}

void TestPanelController::GoToLevel(int lv) {
    GoToLevel(lv, std::to_string(lv));
}

void TestPanelController::GoToLevel(int lv, const std::string& typed) {
    // Reported as typed, before the clamp: "-3" is logged as -3 while the game gets level 1.
    // Closing the panel then logs a second click.
    GameAnalytics::LogButtonClick("dev_tool", "button_go_level_" + typed);
    if (lv <= 0) lv = 1;
    if (GameController* game = GameController::instance()) game->TestSetLevel(lv);
    OpenPanel(false);
}

void TestPanelController::SetCoin(int32_t coin) {
    GameAnalytics::LogButtonClick("dev_tool", "button_set_coin");
    // A negative amount is reported but leaves the saved balance as it was.
    if (coin >= 0) engine::PlayerPrefs::SetInt("coin", coin);
}

void TestPanelController::ResetShop() {
    GameAnalytics::LogButtonClick("dev_tool", "button_reset_shop");
    for (const char* key : {"purchased_bg", "purchased_car", "purchased_smoke"})
        engine::PlayerPrefs::SetString(key, "0");
    // Another advert count is cleared here only if its key is added to kAdvertCounts.
    for (const char* key : kAdvertCounts)
        engine::PlayerPrefs::DeleteKey(key);
}
