/*
 * Runs the rating prompt from opening to hand-over. A star press comes in through OnHoverStarRate,
 * which keeps the choice in currentTempRate; the rate button saves that choice and may start the
 * store review, while the close button saves nothing. Both then go through HideRatePanel, whose
 * shrink animation starts the win panel when it completes. closing_ is true just while that shrink
 * is under way.
 */
#include "services/RateUsPanel.h"

#include "analytics/GameAnalytics.h"
#include "data/SaveKeys.h"
#include "endgame/EndgameController.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "services/InAppReviewController.h"
#include "services/StarRate.h"
#include "shop/ButtonChangeState.h"

namespace Rampline {
namespace {

void Play(const char* sound) {
    if (auto* audio = engine::AudioManager::Instance()) audio->Play(sound);
}

void Show(engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}

// Stars above this hand over to the store's review.
constexpr int kReviewAbove = 3;

}  // namespace

bool RateUsPanel::ShouldAskAfterLevel(int32_t level) {
    // Level 5 or 10 asks, 7 does not; level 0 needs its own test because 0 % 5 is also 0. A saved
    // rating of 0 reads the same as none.
    return level > 0 && level % 5 == 0 && engine::PlayerPrefs::GetInt(SaveKeys::kRate, 0) == 0;
}

void RateUsPanel::Start() {
    if (rateButton) {
        // Earlier handlers are dropped first, so one press cannot run the rating twice.
        rateButton->RemoveAllEventButton();
        rateButton->AddEventOnClickButton([this] { OnClickRateButton(); });
    }
    if (closeRateButton) {
        closeRateButton->onClick.RemoveAllListeners();
        closeRateButton->onClick.AddListener([this] {
            GameAnalytics::LogButtonClick("rate_us", "button_close_rate");
            Play("ButtonClick");
            HideRatePanel();
        });
    }
    for (StarRate* star : starList)
        if (star) star->panel = this;
    Show(RatePanel, false);
    Show(RateCoverPanel, false);
}

bool RateUsPanel::isShowing() const {
    return RatePanel && RatePanel->activeSelf();
}

void RateUsPanel::ShowRatePanel() {
    closing_ = false;
    if (rateButton) rateButton->ChangeState(false);
    Show(RatePanel, true);
    Show(RateCoverPanel, true);
    if (RatePanel) {
        // Stops a shrink still running from a previous close; its completion would hide the
        // reopened panel and start the win panel.
        engine::KillTweensOf(RatePanel->transform());
        RatePanel->transform().SetLocalScale({0, 0});
        engine::TweenScale(RatePanel->transform(), 1.0f, kPanelSeconds)
            .SetEase(engine::Ease::InOutBack);
    }
    for (StarRate* star : starList)
        if (star) star->ShowStar(false);
}

void RateUsPanel::CloseAtOnce() {
    closing_ = false;
    // Stopping the shrink also keeps its completion, and with it the win panel, from running after
    // this call.
    if (RatePanel) engine::KillTweensOf(RatePanel->transform());
    Show(RatePanel, false);
    Show(RateCoverPanel, false);
}

void RateUsPanel::OnHoverStarRate(int rate) {
    if (rateButton) rateButton->ChangeState(rate > 0);
    currentTempRate = rate;
    for (size_t i = 0; i < starList.size(); ++i) {
        // Star numbers start at 1 and indexes at 0: a rate of 3 turns indexes 0 to 2 yellow and
        // leaves 3 and 4 white, so starList must be in star order.
        if (starList[i]) starList[i]->ShowStar(static_cast<int>(i) + 1 <= rate);
    }
}

void RateUsPanel::OnClickRateButton() {
    GameAnalytics::LogButtonClick("rate_us", "button_rate_us");
    Play("Coin");
    engine::PlayerPrefs::SetInt(SaveKeys::kRate, currentTempRate);
    // The rating is saved whatever its value; 4 and 5 go on to the store review, 3 and below just
    // close the panel.
    if (currentTempRate > kReviewAbove && inappReviewController) {
        inappReviewController->StartReview();
    }
    HideRatePanel();
}

void RateUsPanel::HideRatePanel() {
    if (!RatePanel) return;
    closing_ = true;
    engine::Ref<RateUsPanel> self(this);
    engine::KillTweensOf(RatePanel->transform());
    engine::TweenScale(RatePanel->transform(), 0.0f, kPanelSeconds)
        .SetEase(engine::Ease::InOutBack)
        .OnComplete([self] {
            // The shrink can outlast this component, so it is looked up again before its fields
            // are touched.
            RateUsPanel* panel = self.get();
            if (!panel) return;
            panel->closing_ = false;
            Show(panel->RatePanel, false);
            Show(panel->RateCoverPanel, false);
            if (EndgameController* endgame = panel->endgameController) {
                // The coroutine is started on the endgame controller, so it belongs to that
                // component and not to the panel that has just closed.
                endgame->StartCoroutine(endgame->DelayShowWinPanel());
            }
        });
}

}  // namespace Rampline
