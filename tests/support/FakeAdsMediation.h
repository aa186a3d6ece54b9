#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsMediationController.h"
#include "ads/BaseAdsMediation.h"
#include "engine/core/Engine.h"

namespace testing_support {

// A mediation adapter a test drives by hand, on the main thread: it says available when told
// to, records every show, banner and MREC request as text ("show_inter:Restart",
// "banner:1", "hide_mrec", ...) and the real time of every load request, and raises its events
// when the test calls the Invoke* helpers of the base.
class FakeAdsMediation : public BaseAdsMediation {
public:
    bool interstitialAvailable = false;
    bool rewardedAvailable = false;
    bool rewardedInterstitialAvailable = false;
    std::vector<std::string> calls;
    std::vector<double> interstitialLoads;
    std::vector<double> rewardedLoads;
    std::vector<double> rewardedInterstitialLoads;
    int rewardedInterstitialInits = 0;

    // Makes the mediation controller use a fresh fake from now on; `installed` is pointed at
    // each one made. Undo with AdsMediationController::SetAdapterFactory(nullptr).
    static void InstallInto(FakeAdsMediation*& installed) {
        AdsMediationController::SetAdapterFactory([&installed] {
            auto fake = std::make_unique<FakeAdsMediation>();
            installed = fake.get();
            return fake;
        });
    }

    bool IsInterstitialAvailable() const override { return interstitialAvailable; }
    bool IsRewardedAdsAvailable() const override { return rewardedAvailable; }
    bool IsRewardedInterstitialAvailable() const override { return rewardedInterstitialAvailable; }
    std::string AdPlatform() const override { return "fake"; }
    void Init() override {}
    void InitInterstitial() override {}
    void LoadInterstitial() override { interstitialLoads.push_back(Now()); }
    void ShowInterstitial(const std::string& placement) override {
        calls.push_back("show_inter:" + placement);
    }
    void InitRewardedAds() override {}
    void LoadRewardedAds() override { rewardedLoads.push_back(Now()); }
    void ShowRewardedAds(const std::string& placement) override {
        calls.push_back("show_rewarded:" + placement);
    }
    void ShowBanner(BannerPosition position) override { ShowBanner(position, false); }
    void ShowBanner(BannerPosition position, bool collapsible) override {
        calls.push_back("banner:" + std::to_string(static_cast<int>(position)) +
                        (collapsible ? "c" : ""));
    }
    void HideBanner() override { calls.push_back("hide_banner"); }
    void DestroyBanner() override {}
    void InitRewardedInterstitialAds() override { ++rewardedInterstitialInits; }
    void LoadRewardedInterstitial() override { rewardedInterstitialLoads.push_back(Now()); }
    void ShowRewardedInterstitial(const std::string& placement) override {
        calls.push_back("show_rewarded_inter:" + placement);
    }
    void ShowMrec(BannerPosition position) override {
        calls.push_back("mrec:" + std::to_string(static_cast<int>(position)));
    }
    void HideMrec() override { calls.push_back("hide_mrec"); }

private:
    static double Now() { return engine::Engine::Get().clock().realtimeSinceStartup(); }
};

}  // namespace testing_support
