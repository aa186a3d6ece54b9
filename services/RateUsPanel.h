#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class ButtonChangeState;
class EndgameController;
class InAppReviewController;

namespace Rampline {

class StarRate;

// The five-star rating panel. Four or five stars hand over to the store's review; any rating
// is saved as "rate". Closing it, either way, goes on with the win panel.
class RateUsPanel : public engine::Component {
public:
    // Seconds the panel takes to grow in and to shrink away.
    static constexpr float kPanelSeconds = 1.0f;

    // When the end of a level asks for a rating instead of going straight to the win panel:
    // after every fifth level, for as long as the player has sent no rating.
    static bool ShouldAskAfterLevel(int32_t level);

    void ShowRatePanel();
    void HideRatePanel();
    // Hides the panel at once without going on to the win panel (a level jump, say).
    void CloseAtOnce();
    void OnHoverStarRate(int rate);
    void OnClickRateButton();

    // The panel is open or on its way in or out.
    bool isShowing() const;
    // The panel is on its way out (and on to the win panel).
    bool isClosing() const { return closing_; }

    // --- Fields (set by the scene builder) ---
    engine::GameObject* RateCoverPanel = nullptr;
    engine::GameObject* RatePanel = nullptr;
    ButtonChangeState* rateButton = nullptr;
    engine::Button* closeRateButton = nullptr;
    std::vector<StarRate*> starList;
    InAppReviewController* inappReviewController = nullptr;
    // Whom the closing hands over to.
    EndgameController* endgameController = nullptr;
    int currentTempRate = 0;

    const char* typeName() const override { return "RateUsPanel"; }

protected:
    void Start() override;

private:
    bool closing_ = false;
};

}  // namespace Rampline
