/*
 * Takes each advert request through the same steps: number it, raise the cover and mute, check
 * that an advert may run, then hand callbacks to the mediation controller that restore the game
 * and run one of the caller's actions. The request numbers and isRewardedAdsRunning are shared by
 * both kinds of request, because an action may start another advert from inside a callback.
 * Callbacks reach the component through an engine::Ref and still restore the game when it is gone.
 */
#include "ads/impl/AdsController.h"

#include <cmath>
#include <cstdint>

#include "ads/AdsMediationController.h"
#include "analytics/GameAnalytics.h"
#include "analytics/RemoteConfigManager.h"
#include "data/SettingController.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/GameController.h"
#include "tools/Debug.h"

namespace Rampline {
namespace {

using Action = AdsController::Action;

// Mutes the game and raises the advert cover while a flow runs, or restores both.
void SetAdvertFlow(bool running) {
    GameController* game = GameController::instance();
    if (!game) return;
    // Without a settings controller the sound is left alone, but the cover is still switched.
    if (SettingController* settings = game->settingController) {
        if (running) {
            settings->TempMuteAudio();
        } else {
            settings->ReturnFromTempMuteAudio();
        }
    }
    game->SetIsPlayAds(running);
}

void Run(const Action& action) {
    if (action) action();
}

bool IsConnectedInternet() {
    GameController* game = GameController::instance();
    return game && game->isConnectedInternet();
}

double RealSecondsNow() {
    return engine::Engine::Get().clock().realtimeSinceStartup();
}

engine::LocalDateTime LocalNow() {
    return engine::Engine::Get().clock().LocalNow();
}

}  // namespace

void AdsController::ShowInterAds(const std::string& placement, Action successAction,
                                 Action failAction) {
    // Counted before any check, so a rewarded flow whose action called this sees that a newer
    // request has taken over the cover.
    ++lastRequest_;
    SetAdvertFlow(true);
    AdsMediationController& mediation = AdsMediationController::Instance();
    // These checks come before the level rule: on level 1 with no advert loaded, failAction runs,
    // not successAction.
    if (!mediation.IsInterstitialAvailable() || !ShouldShowInterstial()) {
        SetAdvertFlow(false);
        Run(failAction);
        return;
    }
    GameController* game = GameController::instance();
    if (!game || game->currentLevel() <= 1) {
        // Nothing is shown, so the interval clock keeps running: the first interstitial after
        // level 1 may show at once.
        Debug::Log("Show some mercy on level 1 player. NO ADS !!!");
        SetAdvertFlow(false);
        Run(successAction);
        return;
    }
    GameAnalytics::ShowInterstitialAds(game->isConnectedInternet(), placement);
    engine::Ref<AdsController> self(this);
    mediation.ShowInterstitial(placement, [self, successAction = std::move(successAction),
                                           failAction = std::move(failAction)](bool shown) {
        if (shown) {
            // Taken when the outcome arrives, so the interval counts from the end of the advert,
            // and a failed display leaves it unchanged.
            if (AdsController* ads = self.get()) ads->lastShown = LocalNow();
            if (GameController* g = GameController::instance()) g->PlusInterAds();
        }
        SetAdvertFlow(false);
        Run(shown ? successAction : failAction);
    });
}

void AdsController::ShowRewardedAds(const std::string& placement, Action successAction,
                                    Action failAction, Action failWatchAction) {
    const int request = ++lastRequest_;
    lastRewardedRequest_ = request;
    // Reported before availability is known, so requests that find no advert are included, unlike
    // interstitials, which are reported only after their checks.
    GameAnalytics::ShowRewardedAds(IsConnectedInternet(), placement);
    SetAdvertFlow(true);
    isRewardedAdsRunning = true;
    AdsMediationController& mediation = AdsMediationController::Instance();
    if (!mediation.IsRewardedAvailable()) {
        SetAdvertFlow(false);
        isRewardedAdsRunning = false;
        Run(failAction);
        return;
    }
    timeStartRewardedAds = static_cast<float>(RealSecondsNow());
    engine::Ref<AdsController> self(this);
    auto showFailed = [self, failAction = std::move(failAction)] {
        SetAdvertFlow(false);
        // Cleared before failAction runs; if that action starts a new rewarded advert, the flag it
        // sets survives.
        if (AdsController* ads = self.get()) ads->isRewardedAdsRunning = false;
        Run(failAction);
    };
    auto finished = [self, request, successAction = std::move(successAction),
                     failWatchAction = std::move(failWatchAction)](bool rewarded) {
        AdsController* ads = self.get();
        if (rewarded && ads && ads->isRewardedAdsRunning) {
            // A flow requested at second 100 and closed at 103.5 gets failWatchAction even though
            // the service granted the reward; from 104 on it succeeds.
            if (RealSecondsNow() < ads->timeStartRewardedAds + kMinRewardedViewSeconds) {
                Run(failWatchAction);
            } else {
                Run(successAction);
                if (GameController* game = GameController::instance()) game->PlusRewardAds();
            }
        } else {
            Run(failWatchAction);
        }
        // The caller's action has run before the restore; if it asked for another advert,
        // that request now owns the cover and the mute.
        ads = self.get();
        // If request 5's action starts interstitial 6, lastRequest_ is 6 and the cover stays up,
        // while lastRewardedRequest_ is still 5, so the rewarded flag is cleared. With the
        // component gone there is nothing to compare, and the game is restored.
        if (!ads || ads->lastRequest_ == request) SetAdvertFlow(false);
        if (ads && ads->lastRewardedRequest_ == request) ads->isRewardedAdsRunning = false;
    };
    mediation.ShowRewardedAds(placement, std::move(showFailed), std::move(finished));
}

bool AdsController::ShouldShowInterstial() const {
    const int64_t interval = RemoteConfigManager::GetLong("show_interstitial_ads_interval");
    const int64_t elapsedMillis = LocalNow().MillisSinceEpoch() - lastShown.MillisSinceEpoch();
    // The absolute value keeps a clock set back from blocking adverts: a lastShown two hours ahead
    // counts as 7200 seconds passed. The comparison is strict, so with an interval of 30, exactly
    // 30.0 seconds is not yet due.
    return std::abs(static_cast<double>(elapsedMillis) / 1000.0) > static_cast<double>(interval);
}

bool AdsController::ShouldClaimableReward() const {
    // Uses the same limit as the close handler in ShowRewardedAds, so the two must change
    // together.
    return isRewardedAdsRunning &&
           RealSecondsNow() >= timeStartRewardedAds + kMinRewardedViewSeconds;
}

}  // namespace Rampline
