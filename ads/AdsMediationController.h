#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/BannerAppearance.h"
#include "ads/BannerPosition.h"
#include "ads/BaseAdsMediation.h"
#include "ads/ConsentGate.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

// The one component through which the rest of the game asks for adverts. It owns the mediation
// adapter, loads interstitial and rewarded adverts and reloads them (with a growing back-off
// after failures, at once after each show), turns the adapter's events into exactly one
// completion per show request on the main thread, records whether a full-screen advert is up
// and when the last one ended, and arbitrates between the scene objects that want the banner
// or the MREC shown or hidden. It decides nothing about pacing.
//
// The adapter's events may arrive on a service thread. The bookkeeping they do first (the time,
// the flag, the network, the reload request) runs on that thread, so those fields are atomic or
// locked; completions and routines are handed to ZarvoMainThreadDispatcher. Stored callbacks
// and the appearance stacks are touched on the main thread only.
class AdsMediationController : public engine::Component {
public:
    using AdapterFactory = std::function<std::unique_ptr<BaseAdsMediation>()>;
    using FinishedCallback = std::function<void(bool)>;
    using ShowFailedCallback = std::function<void()>;

    ~AdsMediationController() override;

    // The live controller; when there is none, the one found in the loaded scenes, else a new
    // object "AdsMediationController" with the component. Main thread.
    static AdsMediationController& Instance();

    // An interstitial, rewarded or rewarded-interstitial advert was asked to show and has not
    // yet ended.
    static bool IsFullscreenAdsShowing();
    // When the last full-screen advert ended (closed or failed to display), Unix milliseconds.
    static int64_t LastFullscreenAdsShown();
    static int64_t MilisecondsFromLastFullscreenAdsShown();
    static void MarkLastFullscreenAdsShown();
    // Seconds to wait before the retry after `attempt` failures in a row: 2 to the power
    // min(5, attempt), or 10 while the device cannot reach the network at all.
    static int GetRetryDelayForCurrentAttempt(int attempt);

    // What makes the adapter when a controller starts; empty (the default) makes the adapter
    // for the installed mediation service. Tests put their own adapter here.
    static void SetAdapterFactory(AdapterFactory factory);
    // Forgets the process-wide full-screen record (tests).
    static void ResetStaticsForTests();

    // Makes the adapter, starts it and subscribes to its events.
    void Init();

    // The privacy-consent gate start-up passes before the game proper: `onConsentFinished` runs
    // exactly once when it is over, whatever the outcome. Main thread.
    void StartConsentProgress(std::function<void()> onConsentFinished);

    void InitInterstitial();
    void LoadInterstitial();
    bool IsInterstitialAvailable() const;
    // Replaces the pending interstitial request's callback with `onFinished`: true once the
    // advert was shown and closed, false when it failed to display.
    void ShowInterstitial(const std::string& placement, FinishedCallback onFinished);

    void InitRewardedAds();
    void LoadRewardedAds();
    bool IsRewardedAvailable() const;
    // Replaces the pending rewarded request's callbacks: `onFinished(gotRewarded)` one frame
    // after the close, or `onRewardedShowFailed()` when it failed to display.
    void ShowRewardedAds(const std::string& placement, ShowFailedCallback onRewardedShowFailed,
                         FinishedCallback onFinished);
    // Raised with true, on the thread the adapter reports on, each time a rewarded advert
    // finished loading.
    engine::Event<bool> OnRewarededReady;

    void InitRewardedInterstitialAds();
    void LoadRewardedInterstitialAds();
    bool IsRewardedInterstitialAvailable() const;
    void ShowRewardedInterstitial(const std::string& placement, ShowFailedCallback onShowFailed,
                                  FinishedCallback onFinished);

    // The banner and MREC stacks: the last entry decides what the screen shows.
    void PushBannerAppearance(engine::GameObject* ownerObject, BannerPosition position, bool show,
                              bool shouldShow, bool showCollapsibleBanner);
    void PopBannerAppearance(engine::GameObject* ownerObject, bool shouldShow);
    void ClearBannerAppearance();
    void UpdateBannerAppearance();
    void PushMrecAppearance(engine::GameObject* ownerObject, BannerPosition position, bool show,
                            bool shouldShow);
    void PopMrecAppearance(engine::GameObject* ownerObject, bool shouldShow);
    void ClearMrecAppearance();
    void UpdateMrecAppearance();

    // Straight to the adapter, past the stacks.
    void ShowBanner(BannerPosition position, bool showCollapsibleBanner);
    void HideBanner();
    void ShowMrec(BannerPosition position);
    void HideMrec();

    // The network that filled the loaded advert; "none" after a show ends.
    std::string LoadedInterstitialNetwork() const;
    std::string LoadedRewardedNetwork() const;
    bool CollapsibleBannerEnabled() const;
    bool CollapsibleBannerFallbackEnabled() const;

    BaseAdsMediation* adsMediation() const { return adsMediation_.get(); }
    const std::vector<BannerAppearance>& bannerAppearances() const { return _bannerAppearances; }
    const std::vector<BannerAppearance>& mrecAppearances() const { return _mrecAppearances; }

    const char* typeName() const override { return "AdsMediationController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SubscribeToAdapter();

    void OnInterstitialLoaded(const std::string& networkName);
    void OnInterstitialLoadFailed();
    void OnInterstitialClosed();
    void OnInterstitialDisplayFailed();
    void EndInterstitialShow(bool success);
    void OnRewardedLoaded(const std::string& networkName);
    void OnRewardedLoadFailed();
    void OnRewardedSuccess();
    void OnRewardedClosed();
    void OnRewardedDisplayFailed();
    void OnRewardedInterstitialLoaded();
    void OnRewardedInterstitialLoadFailed();
    void OnRewardedInterstitialSuccess();
    void OnRewardedInterstitialClosed();
    void OnRewardedInterstitialDisplayFailed();

    engine::Routine IELoadInterstitialDelay(double delay);
    engine::Routine IELoadRewardedAdsDelay(double delay);
    engine::Routine LoadRewardedInterstitialWithDelay(double delay);
    engine::Routine InvokeRewardedClosedWithDelay();
    engine::Routine InvokeRewardedInterstitialClosedWithDelay();

    // Runs `work` now when called on the main thread, otherwise in a later frame through the
    // main-thread dispatcher; dropped when the controller is gone by then.
    void OnMainThread(std::function<void(AdsMediationController&)> work);
    void StartOnMainThread(engine::Routine (AdsMediationController::*routine)(double),
                           double delay);
    void Forget();

    static AdsMediationController* s_instance;
    static std::atomic<bool> isFullScreenAdsShowing;
    static std::atomic<int64_t> lastFullscreenAdsShown;

    std::unique_ptr<BaseAdsMediation> adsMediation_;
    ConsentGate consentGate_;
    FinishedCallback onIntersititalFinished;
    std::atomic<int> interstitialRetryAttempt{0};
    std::atomic<bool> gotRewarded{false};
    ShowFailedCallback onRewardedShowFailed;
    FinishedCallback onRewardedFinished;
    std::atomic<int> rewardedRetryAttempt{0};
    ShowFailedCallback onRewardedInterstitialShowFailed;
    FinishedCallback onRewardedInterstitialFinished;
    std::atomic<int> rewardedInterstitialRetryAttempt{0};
    // The default id (no thread) until the first frame: everything goes through the dispatcher.
    std::atomic<std::thread::id> mainThread{};
    mutable std::mutex networkMutex_;
    std::string loadedInterstitialNetwork = "none";
    std::string loadedRewardedNetwork = "none";
    std::vector<BannerAppearance> _bannerAppearances;
    std::vector<BannerAppearance> _mrecAppearances;
    bool _shouldShowBanner = false;
    bool _shouldShowMrec = false;
};
