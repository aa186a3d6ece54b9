#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Button;
}

namespace Rampline {

class RateUsPanel;

// One star of the rating panel: pressing it chooses that many stars.
class StarRate : public engine::Component, public engine::PointerHandler {
public:
    // The star's number, 1 to 5.
    int rate = 1;
    engine::Sprite whiteStar;
    engine::Sprite yellowStar;
    // The panel it chooses on.
    RateUsPanel* panel = nullptr;

    // The chosen (yellow) or unchosen (white) look; only the star's opaque part takes presses.
    void ShowStar(bool isShow);

    void OnPointerDown(const engine::PointerEventData& event) override;

    const char* typeName() const override { return "StarRate"; }

protected:
    void Awake() override;

private:
    engine::Button* thisButtton = nullptr;
};

}  // namespace Rampline
