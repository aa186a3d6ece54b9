/*
 * Decides on each Show whether to ask the mediation service for an interstitial, and raises the
 * finished event whichever way that goes. Pacing is tested first and availability second, and each
 * path reports its own pair of flags to analytics. A successful close moves the shared timestamp
 * that the next pacing check reads.
 */
#include "ads/impl/BaseShowInterstitialController.h"

#include <cmath>

#include "ads/AdsMediationController.h"
#include "analytics/BuiltinAnalytics.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {

int64_t UnixSecondsNow() {
    return engine::Engine::Get().clock().UnixMillis() / 1000;
}

}  // namespace

int64_t BaseShowInterstitialController::s_lastShown = 0;

void BaseShowInterstitialController::ReadFields(const engine::FieldReader& fields) {
    _placement = fields.String("_placement", _placement);
}

bool BaseShowInterstitialController::ShouldShowInterstitial() const {
    // The subtraction is done on integers because a float cannot hold present-day Unix seconds
    // exactly. The absolute value keeps a clock set back from blocking shows: with an interval of
    // 30 and a last show at 1000, time 1030 is refused, 1031 passes, and 900 gives 100 and passes.
    const float elapsed = std::abs(static_cast<float>(UnixSecondsNow() - s_lastShown));
    return elapsed > static_cast<float>(MinShowIntervalInSeconds());
}

void BaseShowInterstitialController::Show() {
    if (ShouldShowInterstitial()) {
        AdsMediationController& ads = AdsMediationController::Instance();
        if (ads.IsInterstitialAvailable()) {
            OnPreAdsShowing();
            LogWillShowInterstitialAds(true, true);
            // The button may be gone when the advert closes; get() then yields null, and a success
            // still has to restart the pacing.
            engine::Ref<BaseShowInterstitialController> self(this);
            ads.ShowInterstitial(_placement, [self](bool success) {
                if (BaseShowInterstitialController* button = self.get()) {
                    button->OnInterstitialFinished(success);
                } else if (success) {
                    s_lastShown = UnixSecondsNow();  // the pacing is shared by every button
                }
            });
            return;
        }
        LogWillShowInterstitialAds(true, false);
    } else {
        LogWillShowInterstitialAds(false, false);
    }
    _onFinished.Invoke();
    OnPostAdsShowing();
    OnCannotShowAd();
}

void BaseShowInterstitialController::OnInterstitialFinished(bool success) {
    if (success) {
        s_lastShown = UnixSecondsNow();
    } else {
        OnCannotShowAd();
    }
    _onFinished.Invoke();
    OnPostAdsShowing();
}

void BaseShowInterstitialController::InvokeOnAdFinished() {
    _onFinished.Invoke();
    OnPostAdsShowing();
}

void BaseShowInterstitialController::LogWillShowInterstitialAds(bool shouldShow, bool hasAds) {
    BuiltinAnalytics::LogWillShowInterstitialAds(
        shouldShow, hasAds, AdsMediationController::Instance().LoadedInterstitialNetwork(),
        _placement, GetWillShowInterstitialAdsExtrasParameters());
}
