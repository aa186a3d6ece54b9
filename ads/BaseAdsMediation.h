#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ads/BannerPosition.h"
#include "ads/IAdsMediation.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "platform/analytics/AnalyticsParameter.h"

// The base of every mediation adapter: the events the controller subscribes to, the placement
// of the last show request per format, and the show-success reports.
//
// Events may be raised on whatever thread the service calls back on; the adapter does no
// marshalling (the controller does). Subscriptions are made once, on the main thread, before
// any event can fire, so the lists themselves need no lock.
class BaseAdsMediation : public engine::Object, public IAdsMediation {
public:
    using Parameters = std::vector<platform::AnalyticsParameter>;

    // The network name is the filling ad network's.
    engine::Event<const std::string&> OnInterstitialLoaded;
    engine::Event<> OnInterstitialLoadFailed;
    engine::Event<> OnInterstitialDisplayFailed;
    engine::Event<> OnInterstitialClosed;
    engine::Event<const std::string&> OnRewardedLoaded;
    engine::Event<> OnRewardedLoadFailed;
    engine::Event<> OnRewardedDisplayFailed;
    engine::Event<> OnRewardedClosed;
    engine::Event<> OnRewardedSuccess;
    engine::Event<> OnRewardedInterstitialLoaded;
    engine::Event<> OnRewardedInterstitialLoadFailed;
    engine::Event<> OnRewardedInterstitialDisplayFailed;
    engine::Event<> OnRewardedInterstitialClosed;
    engine::Event<> OnRewardedInterstitialSuccess;
    engine::Event<> OnBannerLoaded;
    engine::Event<> OnBannerLoadFailed;
    engine::Event<> OnMrecLoaded;

    bool IsInterstitialAvailable() const override = 0;
    bool IsRewardedAdsAvailable() const override = 0;
    virtual bool IsRewardedInterstitialAvailable() const = 0;
    // The advertising platform's name, reported as "ad_platform".
    virtual std::string AdPlatform() const = 0;
    void Init() override = 0;
    void InitInterstitial() override = 0;
    void LoadInterstitial() override = 0;
    void ShowInterstitial(const std::string& placement) override = 0;
    void InitRewardedAds() override = 0;
    void LoadRewardedAds() override = 0;
    void ShowRewardedAds(const std::string& placement) override = 0;
    void ShowBanner(BannerPosition position) override = 0;
    // The controller passes the top appearance's collapsible flag as `needReload`.
    virtual void ShowBanner(BannerPosition position, bool needReload) = 0;
    void HideBanner() override = 0;
    virtual void DestroyBanner() = 0;
    virtual void InitRewardedInterstitialAds() = 0;
    virtual void LoadRewardedInterstitial() = 0;
    virtual void ShowRewardedInterstitial(const std::string& placement) = 0;
    virtual void ShowMrec(BannerPosition position) = 0;
    virtual void HideMrec() = 0;

    BannerPosition CurrentBannerPosition() const { return _currentBannerPosition; }

    // "ad_platform" = AdPlatform(), then "placement" = `placement` unchanged.
    Parameters GatherAdShowParameters(const std::string& placement) const;

    void LogBannerShowSuccessEvent();
    void LogMrecShowSuccessEvent();
    void LogInterShowSuccessEvent();
    void LogRewardedShowSuccessEvent();
    void LogRewardedInterShowSuccessEvent();

    void InvokeOnInterstitialLoaded(const std::string& networkName) const {
        OnInterstitialLoaded.Invoke(networkName);
    }
    void InvokeOnInterstitialLoadFailed() const { OnInterstitialLoadFailed.Invoke(); }
    void InvokeOnInterstitialDisplayFailed() const { OnInterstitialDisplayFailed.Invoke(); }
    void InvokeOnInterstitialClosed() const { OnInterstitialClosed.Invoke(); }
    void InvokeOnRewardedLoaded(const std::string& networkName) const {
        OnRewardedLoaded.Invoke(networkName);
    }
    void InvokeOnRewardedLoadFailed() const { OnRewardedLoadFailed.Invoke(); }
    void InvokeOnRewardedDisplayFailed() const { OnRewardedDisplayFailed.Invoke(); }
    void InvokeOnRewardedClosed() const { OnRewardedClosed.Invoke(); }
    void InvokeOnRewardedSuccess() const { OnRewardedSuccess.Invoke(); }
    void InvokeOnRewardedInterstitialLoaded() const { OnRewardedInterstitialLoaded.Invoke(); }
    void InvokeOnRewardedInterstitialLoadFailed() const {
        OnRewardedInterstitialLoadFailed.Invoke();
    }
    void InvokeOnRewardedInterstitialDisplayFailed() const {
        OnRewardedInterstitialDisplayFailed.Invoke();
    }
    void InvokeOnRewardedInterstitialClosed() const { OnRewardedInterstitialClosed.Invoke(); }
    void InvokeOnRewardedInterstitialSuccess() const { OnRewardedInterstitialSuccess.Invoke(); }
    void InvokeOnBannerLoaded() const { OnBannerLoaded.Invoke(); }
    void InvokeOnBannerLoadFailed() const { OnBannerLoadFailed.Invoke(); }
    void InvokeOnMrecLoaded() const { OnMrecLoaded.Invoke(); }

    // Calls `callback` with the values when it is set.
    static void InvokeEvent(const std::function<void()>& callback) {
        if (callback) callback();
    }
    template <class A>
    static void InvokeEvent(const std::function<void(A)>& callback, A a) {
        if (callback) callback(a);
    }
    template <class A, class B, class C, class D>
    static void InvokeEvent(const std::function<void(A, B, C, D)>& callback, A a, B b, C c, D d) {
        if (callback) callback(a, b, c, d);
    }

protected:
    // The placements are written by the show requests on the main thread and read by the
    // show-success reports on the service's thread, hence the lock.
    std::string currentInterPlacement() const;
    std::string currentRewardedPlacement() const;
    void SetCurrentInterPlacement(const std::string& placement);
    void SetCurrentRewardedPlacement(const std::string& placement);
    void SetCurrentRewardedInterPlacement(const std::string& placement);

    // Main thread only: the views are made and moved by the show operations.
    BannerPosition _currentBannerPosition = BannerPosition::Top;
    BannerPosition _currentMrecPosition = BannerPosition::Top;

private:
    std::string Placement(const std::string& field) const;

    mutable std::mutex placementMutex_;
    std::string _currentBannerPlacement = "default";
    std::string _currentMrecPlacement = "default";
    std::string _currentInterPlacement;
    std::string _currentRewardedPlacement;
    std::string _currentRewardedInterPlacement;
};
