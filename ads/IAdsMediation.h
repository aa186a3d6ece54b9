/*
 * Sets the smallest contract an advertising adapter meets, so callers can prepare, load, test and
 * show interstitial, rewarded and banner adverts without knowing the service; show requests return
 * nothing, so their outcome has to arrive another way.
 */
#pragma once

#include <string>

#include "ads/BannerPosition.h"

// What the controller needs of any advertising service, reached through an adapter.
class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;

    virtual void Init() = 0;
    virtual void InitInterstitial() = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void InitRewardedAds() = 0;
    virtual bool IsRewardedAdsAvailable() const = 0;
    virtual void LoadRewardedAds() = 0;
    virtual void ShowRewardedAds(const std::string& placement) = 0;
    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
};
