#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "kit/AD_STATE.h"
#include "kit/AD_TYPE.h"
#include "kit/IChildLib.h"
#include "kit/InterVideoState.h"
#include "kit/RewardVideoState.h"
#include "kit/Singleton.h"
#include "platform/mediation/IMediationListener.h"
#include "platform/mediation/MediationAdFormat.h"

namespace engine {
class GameObject;
}
namespace platform {
class IMediationService;
}

namespace Kestrin {

// The service kit's own advert manager over the mediation service: interstitial, rewarded,
// banner, MREC and app-open adverts ("open" at launch, "resume" on return to the foreground),
// with its own units, retries (2, 4, 8 ... 64 seconds of game time after consecutive load
// failures), callbacks and analytics vocabulary. It is independent of the game's ads layer.
//
// The service calls back on its own thread; every callback is handed to the main thread through
// AppMainThread, so the callers' callbacks run there. A caller's request ends as follows:
// an interstitial with None (not shown, dismissed or failed to display); a rewarded advert with
// Watched when the reward came, None when not shown or failed to display, and with no call when
// it was closed without the reward; an app-open advert with true when dismissed and false when
// none could be shown or it failed to display. A format switched off answers nothing, and so
// does an app-open request made while one of this manager's full-screen adverts is up.
class AdManager : public Singleton<AdManager>, public IChildLib {
public:
    using InterCallback = std::function<void(InterVideoState)>;
    using RewardCallback = std::function<void(RewardVideoState)>;
    using OpenCallback = std::function<void(bool)>;

    // The longest wait between two loads after failures: 2 to the power 6 seconds.
    static constexpr int kMaxRetryExponent = 6;
    // How often the banner and MREC set-ups look again, seconds.
    static constexpr double kSetupPollSeconds = 0.5;

    AdManager();
    ~AdManager() override;

    static AdManager* Instance() { return Instant(); }
    // The wait before the next load after `attempt` consecutive failures, seconds.
    static double RetryDelaySeconds(int attempt);
    // "BottomCenter", "TopCenter", ...: the anchor's name as the on-screen log reads it.
    static const char* BannerPositionName(platform::MediationViewAnchor anchor);

    void Init(std::function<void()> onInitDone) override;

    void ShowInterstitial(InterCallback callback, bool showNoAds);
    void ShowRewardVideo(RewardCallback callback, bool showNoAds);
    void ShowAdOpen(int ID, bool isAdOpen, OpenCallback callback);
    void ShowAdOpen(OpenCallback callback);

    void ShowBanner();
    void ShowMrec();
    void DestroyBanner();
    void DestroyMrec();
    // The banner set-up; nothing in the kit starts it, so ShowBanner waits until someone does.
    void InitBanner();

    bool InterstitialIsLoaded() const;
    bool VideoRewardIsLoaded() const;
    bool AdsOpenIsLoaded(int ID) const;
    bool NativeAdLoaded(int ID) const;
    bool CheckInternetConnection() const;

    // One-shot callbacks for the next click on a format's advert.
    AdManager& AssignClickCallBackBanner(std::function<void()> callback);
    AdManager& AssignClickCallBackMrec(std::function<void()> callback);
    AdManager& AssignClickCallBackInter(std::function<void()> callback);
    AdManager& AssignClickCallBackReward(std::function<void()> callback);
    AdManager& AssignClickCallBackAdOpne(std::function<void()> callback);

    // Runs and clears the pending app-open callback (the direct ad-network component's closed
    // app-open advert ends it too).
    void FinishAppOpenRequest(bool shown);

    bool isAdBanner() const { return _isBannerCurrentlyAllow; }
    bool isBannerCurrentlyAllow() const { return _isBannerCurrentlyAllow; }
    platform::MediationViewAnchor BannerPosition() const { return _bannerPosition; }

    // Name of the revenue event.
    std::string _paid_ad_revenue = "ad_impression";
    // Show the banner as soon as its view is created.
    bool _isBannerAutoShow = false;
    // A show was requested and not withdrawn.
    bool _isBannerCurrentlyAllow = false;
    bool _isMrecCurrentlyAllow = false;
    // Formats switched off.
    bool _isOffReward = false;
    bool _isOffAdsOpen = false;
    bool _isOffAdsResume = false;
    bool _isOffBanner = false;
    bool _isOffMrec = false;
    bool _isOffInter = false;
    platform::MediationViewAnchor _bannerPosition = platform::MediationViewAnchor::BottomCenter;
    // Shown when a requested advert is missing.
    engine::Ref<engine::GameObject> _popUpNoAd;
    // Build settings: the mediation service's SDK key and the ad units.
    std::string _MaxSdkKey;
    std::string _BannerAdUnitID;
    std::string _MrecAdUnitID;
    std::string _InterstitialAdUnitID;
    std::string _RewardedAdUnitID;
    // App-open units: index 0 at launch, the last one on resume.
    std::vector<std::string> _OpenAdUnitIDs;
    // Native units; not used.
    std::vector<std::string> _NativeAdID;
    // Consecutive load failures per format (the banner's and MREC's are never reset).
    int bannerRetryAttempt = 0;
    int mrecRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::vector<int> AdOpenRetryAttemp;
    // A full-screen advert of this manager is on screen.
    bool isShowingAd = false;
    bool _isSDKMaxInitDone = false;
    bool _isBannerInitDone = false;
    bool _isMrecInitDone = false;

    const char* typeName() const override { return "AdManager"; }

protected:
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    class ServiceListener;

    void StartService();
    void OnSdkInitialized();
    void OnServiceCallback(platform::MediationCallback callback, platform::MediationAdFormat format,
                           const platform::MediationAdInfo& info);
    void OnInterstitialCallback(platform::MediationCallback callback,
                                const platform::MediationAdInfo& info);
    void OnRewardedCallback(platform::MediationCallback callback,
                            const platform::MediationAdInfo& info);
    void OnAppOpenCallback(platform::MediationCallback callback,
                           const platform::MediationAdInfo& info);
    void OnViewCallback(platform::MediationCallback callback, platform::MediationAdFormat format,
                        const platform::MediationAdInfo& info);
    void OnRevenuePaid(const platform::MediationAdInfo& info);
    void OnClicked(platform::MediationAdFormat format, const platform::MediationAdInfo& info);

    void InitInterstitial();
    void LoadInterstitial();
    void InitRewarded();
    void LoadRewarded();
    void InitAppOpen();
    void LoadAppOpen(int ID);
    void RetryAppOpen(int ID);
    void InitMrec();
    void CreateView(platform::MediationAdFormat format);
    int AppOpenIndex(const std::string& unit) const;

    void RunInterCallback(InterVideoState state);
    void RunRewardCallback(RewardVideoState state);
    void ShowNoAdNotice(bool showNoAds);
    // Runs `action` after `seconds` of game time, unless this manager has gone by then.
    void Invoke(double seconds, std::function<void(AdManager&)> action);
    void Report(AD_TYPE type, AD_STATE state, const std::string& network);
    AD_TYPE LoadedMarker() const;
    AD_TYPE ShowMarker() const;
    void SetMarkers(AD_TYPE loaded, AD_TYPE shown);

    InterCallback _callbackInter;
    RewardCallback _callbackReward;
    OpenCallback _callbackOpenAD;
    std::function<void()> _bannerClickCallback;
    std::function<void()> _mRecClickCallback;
    std::function<void()> _interClickCallback;
    std::function<void()> _rewardClickCallback;
    std::function<void()> _adOpenClickCallback;
    bool listeningToAppState_ = false;
    std::unique_ptr<ServiceListener> listener_;
    platform::IMediationService* service_ = nullptr;
};

}  // namespace Kestrin
