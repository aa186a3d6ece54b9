#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

// The game's single entrance for interstitial and rewarded adverts. Exactly one of the
// caller's actions runs per request.
class AdsController : public engine::Component {
public:
    using Action = std::function<void()>;

    // After an interstitial the follow-up runs whether or not an advert was shown.
    void ShowInterAds(const std::string& placement, Action successAction, Action failAction);
    // successAction: watched to the end; failAction: could not be shown; failWatchAction:
    // ended without being earned.
    void ShowRewardedAds(const std::string& placement, Action successAction, Action failAction,
                         Action failWatchAction);

    const char* typeName() const override { return "AdsController"; }
};
