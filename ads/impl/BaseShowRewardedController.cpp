/*
 * Takes a rewarded show from the request to one of its ending events, with the form's hooks around
 * it. Show either gives up at once, offline or without a loaded advert, or hands two callbacks to
 * the mediation service. Each ending goes through a small method that raises its event first and
 * then calls OnPostAdsShowing, so whatever OnPreAdsShowing set up can be undone there.
 */
#include "ads/impl/BaseShowRewardedController.h"

#include "ads/AdsMediationController.h"
#include "analytics/BuiltinAnalytics.h"
#include "engine/app/Application.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Object.h"

void BaseShowRewardedController::ReadFields(const engine::FieldReader& fields) {
    _placement = fields.String("_placement", _placement);
}

void BaseShowRewardedController::Show() {
    AdsMediationController& ads = AdsMediationController::Instance();
    const bool hasAds = ads.IsRewardedAvailable();
    // Tested before availability, so a loaded advert is not shown offline; the report still says
    // whether one was loaded.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        InvokeOnRewardedAdsNotAvailable();
        LogWillShowRewarededAds(hasAds);
        OnNoInternetConnection();
        return;
    }
    if (!hasAds) {
        LogWillShowRewarededAds(false);
        InvokeOnRewardedAdsNotAvailable();
        return;
    }
    OnPreAdsShowing();
    _onRewardedAdsStart.Invoke();
    LogWillShowRewarededAds(true);
    // Both callbacks do nothing once the button is gone: get() yields null, and neither the event
    // nor OnPostAdsShowing runs.
    engine::Ref<BaseShowRewardedController> self(this);
    ads.ShowRewardedAds(
        _placement,
        [self] {
            if (BaseShowRewardedController* button = self.get()) {
                button->InvokeOnRewaredAdsFailedToShow();
            }
        },
        [self](bool success) {
            if (BaseShowRewardedController* button = self.get()) {
                button->InvokenOnRewardedAdsClosed(success);
            }
        });
}

void BaseShowRewardedController::InvokeOnRewardedAdsNotAvailable() {
    _onRewardedAdsNotAvailable.Invoke();
    OnPostAdsShowing();
}

void BaseShowRewardedController::InvokeOnRewaredAdsFailedToShow() {
    _onRewardedAdsFailedToShow.Invoke();
    OnPostAdsShowing();
}

void BaseShowRewardedController::InvokenOnRewardedAdsClosed(bool success) {
    _onRewardedAdsClosed.Invoke(success);
    OnPostAdsShowing();
}

void BaseShowRewardedController::InvokeOnRewardedAdsStart() {
    _onRewardedAdsStart.Invoke();
}

void BaseShowRewardedController::LogWillShowRewarededAds(bool hasAds) {
    BuiltinAnalytics::LogWillShowRewardedAds(
        hasAds, AdsMediationController::Instance().LoadedRewardedNetwork(), _placement,
        GetWillShowRewardedAdsExtrasParameters());
}
