#pragma once

#include <string>

#include "ads/BaseAdsMediation.h"
#include "platform/mediation/IMediationService.h"

// The adapter for the ad mediation service (platform::IMediationService): interstitial,
// rewarded, banner and MREC adverts for the ad units of the app settings, the service's
// callbacks turned into the base's events (on the service's thread), and the show-success and
// revenue reports. Rewarded interstitials are not served.
class MaxAdsMediation : public BaseAdsMediation, private platform::IMediationListener {
public:
    // The service installed at start-up by default; with none every availability answers false
    // and every request goes nowhere.
    MaxAdsMediation();
    explicit MaxAdsMediation(platform::IMediationService* service);
    ~MaxAdsMediation() override;

    std::string MaxSdkKey() const;
    std::string MaxBannerAdUnit() const;
    std::string MaxInterstitialAdUnit() const;
    std::string MaxRewardedAdUnit() const;
    std::string MaxMrecAdUnit() const;

    // The MREC's anchor for a position.
    static platform::MediationViewAnchor ConvertFromBannerPosition(BannerPosition position);
    // The banner's coarser rule: only Top is at the top.
    static platform::MediationViewAnchor BannerAnchor(BannerPosition position);

    bool IsInterstitialAvailable() const override;
    bool IsRewardedAdsAvailable() const override;
    bool IsRewardedInterstitialAvailable() const override { return false; }
    std::string AdPlatform() const override { return "AppLovin"; }
    void Init() override;
    void InitInterstitial() override {}
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    void InitRewardedAds() override {}
    void LoadRewardedAds() override;
    void ShowRewardedAds(const std::string& placement) override;
    void ShowBanner(BannerPosition position) override;
    void ShowBanner(BannerPosition position, bool needReload) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void InitRewardedInterstitialAds() override {}
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial(const std::string& /*placement*/) override {}
    void ShowMrec(BannerPosition position) override;
    void HideMrec() override;

private:
    void OnMediationInitialized() override;
    void OnMediationCallback(platform::MediationCallback callback,
                             platform::MediationAdFormat format,
                             const platform::MediationAdInfo& info) override;
    void OnInterstitialCallback(platform::MediationCallback callback,
                                const platform::MediationAdInfo& info);
    void OnRewardedCallback(platform::MediationCallback callback,
                            const platform::MediationAdInfo& info);
    void OnBannerCallback(platform::MediationCallback callback,
                          const platform::MediationAdInfo& info);
    void OnMrecCallback(platform::MediationCallback callback,
                        const platform::MediationAdInfo& info);
    void OnSdkInitialized();
    // True (with one logged error) when an answer comes after the game began closing.
    static bool AnsweredWhileClosing(const char* what);
    void OnAdRevenuePaidEvent(const platform::MediationAdInfo& info);
    void CreateBanner(BannerPosition position);
    void CreateMrec(BannerPosition position);

    platform::IMediationService* service_;
    bool subscribed_ = false;
    bool _isBannerLoaded = false;
    bool _isMrecLoaded = false;
};
