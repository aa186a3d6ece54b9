#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LocalDateTime.h"

namespace Rampline {

// The game's single entrance for interstitial and rewarded adverts. It applies the game's
// pacing (the interstitial interval, no interstitials on level 1, the minimum rewarded viewing
// time), mutes the game and raises the advert cover while a flow runs, counts the adverts
// watched, and turns the mediation controller's outcomes into exactly one of the caller's
// actions per request, provided the service reports the end of every show.
class AdsController : public engine::Component {
public:
    using Action = std::function<void()>;

    // Real seconds a rewarded advert must have been up, counted from the request, before its
    // reward is granted.
    static constexpr double kMinRewardedViewSeconds = 4.0;
    // What `lastShown` holds before the first interstitial of a run: the first one is always due.
    static constexpr engine::LocalDateTime kNeverShown{1, 1, 1, 0, 0, 0, 0};

    // successAction: an advert was shown and closed, or none was due on level 1.
    // failAction: none was loaded or due, or it failed to display.
    // Either runs after the sound is restored and the cover lowered.
    void ShowInterAds(const std::string& placement, Action successAction, Action failAction);
    // successAction: the reward was earned. failAction: no advert was loaded, or it failed to
    // display. failWatchAction: closed without the reward, or too soon.
    // After a close the action runs before the sound is restored and the cover lowered.
    void ShowRewardedAds(const std::string& placement, Action successAction, Action failAction,
                         Action failWatchAction);

    // More seconds than the remote "show_interstitial_ads_interval" have passed since lastShown.
    bool ShouldShowInterstial() const;
    // A rewarded flow runs and its minimum viewing time has passed.
    bool ShouldClaimableReward() const;

    // A rewarded flow started by ShowRewardedAds is in progress.
    bool isRewardedAdsRunning = false;
    // Local time when the last interstitial closed after being shown; not saved.
    engine::LocalDateTime lastShown = kNeverShown;
    // Real seconds since start when the current rewarded advert was requested.
    float timeStartRewardedAds = 0.0f;

    const char* typeName() const override { return "AdsController"; }

private:
    // Requests are numbered so that a rewarded outcome whose action starts another request
    // leaves that request's cover, mute and rewarded run alone.
    int lastRequest_ = 0;
    int lastRewardedRequest_ = 0;
};

}  // namespace Rampline

// The game reaches the controller by this name.
using Rampline::AdsController;
