#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LocalDateTime.h"
#include "platform/adnetwork/AdError.h"
#include "platform/adnetwork/AdValue.h"
#include "platform/adnetwork/IAppOpenAd.h"
#include "platform/adnetwork/ScreenOrientation.h"

// App-open adverts, loaded straight from the ad network (not through mediation) and shown while
// the app starts or returns from the background. Loads walk the fallback units after a no-fill;
// a loaded advert is good for 4 hours; a show always ends in its finish action, exactly once.
//
// The ad network answers on its own thread: the load answer and the presented, impression and
// paid handlers only set fields and send reports there; the finish action goes to the main
// thread through the dispatcher.
class AppOpenAdManager : public std::enable_shared_from_this<AppOpenAdManager> {
public:
    // Hours a loaded advert may be shown for.
    static constexpr double kAdLifetimeHours = 4.0;
    // A show needs more than this many milliseconds since the last interstitial or rewarded
    // advert ended, so two full-screen adverts never follow each other at once.
    static constexpr int64_t kFullscreenGapMillis = 1999;

    static AppOpenAdManager& Instance();
    // Forgets the instance so the next Instance makes a fresh one (tests). Answers still on the
    // way to the old one are dropped.
    static void ResetInstanceForTests();

    // The unit the next load asks for: the fallback list's entry at currentIdIndex (wrapping to
    // the first), or AndroidAdmobAppOpenId without a list.
    std::string AdUnitId();
    // AndroidAdmobAppOpenWaterFall of the app settings (empty when absent).
    std::vector<std::string> WaterFall() const;
    bool LastLoadFailed() const;
    // More than 4 hours lie between the load and now.
    bool IsAdExpired() const;
    bool IsAdAvailable() const;

    void LoadAd();
    void LoadAd(platform::ScreenOrientation orientation);
    // Loads when the held advert has expired, or when none is held and the last load failed.
    void LoadAdIfExpiredOrFailed();
    // Shows the held advert when everything allows it; otherwise starts the load that is due
    // and runs `finishAction` at once. Main thread.
    void ShowAdIfAvailable(std::function<void()> finishAction);

    // Test views of the walk.
    int currentIdIndex() const;
    int continuousNoFill() const;
    bool isShowingAd() const;
    platform::ScreenOrientation currentScreenOrientation() const;

private:
    AppOpenAdManager() = default;

    void OnAdLoaded(std::shared_ptr<platform::IAppOpenAd> loaded);
    void OnAdLoadFailed(const platform::AdError& error);
    void OnAdDismissed();
    void OnAdFailedToPresent(const platform::AdError& error);
    void OnAdPresented();
    void OnAdImpression();
    void OnAdPaid(const platform::AdValue& value);
    void QueueFinishOnMainThread();
    void InvokeOnAdFinished();
    bool IsExpiredLocked() const;

    // The handlers the network calls hold the manager weakly: an answer that arrives after the
    // manager is gone (tests reset it) is dropped.
    template <class Step>
    auto WhileAlive(Step step);

    static std::shared_ptr<AppOpenAdManager> instance;

    // Guards every field below: the ad network's thread writes them while the main thread
    // reads them. Never held while calling out.
    mutable std::mutex mutex_;
    std::shared_ptr<platform::IAppOpenAd> ad;
    bool isShowingAd_ = false;
    std::function<void()> onAdFinishAction;
    std::optional<engine::LocalDateTime> loadTime;
    bool lastLoadFailed = false;
    platform::ScreenOrientation currentScreenOrientation_ = platform::ScreenOrientation::Portrait;
    int currentIdIndex_ = 0;
    int continuousNoFill_ = 0;
};
