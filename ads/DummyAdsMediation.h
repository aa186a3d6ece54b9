#pragma once

#include "ads/BaseAdsMediation.h"

// The adapter that needs no service: nothing is ever available, every operation does nothing
// and no event ever fires.
class DummyAdsMediation : public BaseAdsMediation {
public:
    bool IsInterstitialAvailable() const override { return false; }
    bool IsRewardedAdsAvailable() const override { return false; }
    bool IsRewardedInterstitialAvailable() const override { return false; }
    std::string AdPlatform() const override { return "dummy"; }
    void Init() override {}
    void InitInterstitial() override {}
    void LoadInterstitial() override {}
    void ShowInterstitial(const std::string& /*placement*/) override {}
    void InitRewardedAds() override {}
    void LoadRewardedAds() override {}
    void ShowRewardedAds(const std::string& /*placement*/) override {}
    void ShowBanner(BannerPosition /*position*/) override {}
    void ShowBanner(BannerPosition /*position*/, bool /*needReload*/) override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial(const std::string& /*placement*/) override {}
    void ShowMrec(BannerPosition /*position*/) override {}
    void HideMrec() override {}
};
