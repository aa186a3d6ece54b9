/*
 * Turns a press on a star into a choice on the rating panel. The star does not recolour itself: it
 * passes its number to the panel, which calls ShowStar on every star in its list, this one
 * included.
 */
#include "services/StarRate.h"

#include "analytics/GameAnalytics.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "services/RateUsPanel.h"
#include "tools/Debug.h"

namespace Rampline {

void StarRate::Awake() {
    thisButtton = gameObject().GetComponent<engine::Button>();
}

void StarRate::ShowStar(bool isShow) {
    auto* image = gameObject().GetComponent<engine::UiImage>();
    if (!image) return;
    image->SetSprite(isShow ? yellowStar : whiteStar);
    image->alphaHitTestMinimumThreshold = 0.5f;
}

// Acts on the press, without waiting for the release. Until the panel has set its pointer here in
// its Start, a press is logged and heard but chooses nothing.
void StarRate::OnPointerDown(const engine::PointerEventData&) {
    Debug::Log("Click star: " + std::to_string(rate));
    GameAnalytics::LogButtonClick("rate_us", "star_rate_" + std::to_string(rate));
    if (auto* audio = engine::AudioManager::Instance()) audio->Play("ButtonSwitch");
    if (panel) panel->OnHoverStarRate(rate);
}

}  // namespace Rampline
