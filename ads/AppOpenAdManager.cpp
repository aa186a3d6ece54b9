/*
 * Holds at most one loaded app-open advert and presents it on request. ShowAdIfAvailable either
 * shows the held advert or runs the finish action at once, reloading if that is due; when a shown
 * advert ends, it is dropped, the next load starts and the finish action goes to the main thread.
 * LoadAd and OnAdLoadFailed call each other to walk the list of ad units. State shared between
 * threads is guarded by mutex_, which is released before LoadAd or a finish action is called,
 * since both can lead back to code that locks it.
 */
#include "ads/AppOpenAdManager.h"

#include <cstdlib>
#include <utility>

#include "ads/AdsMediationController.h"
#include "ads/FirebaseAdsRevenueLogger.h"
#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/InstalledService.h"
#include "platform/adnetwork/IAdNetworkService.h"
#include "platform/measurement/IMeasurementService.h"
#include "startup/ZarvoGameAppSettingsLoader.h"
#include "startup/ZarvoMainThreadDispatcher.h"
#include "tools/Debug.h"

std::shared_ptr<AppOpenAdManager> AppOpenAdManager::instance;

namespace {

constexpr int64_t kMillisPerHour = 3'600'000;

engine::LocalDateTime LocalNow() {
    return engine::Engine::Get().clock().LocalNow();
}

}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
    // Owned by a shared_ptr because weak_from_this in WhileAlive needs one to refer to.
    if (!instance) instance.reset(new AppOpenAdManager());
    return *instance;
}

// Wraps a member step as a callback for the network or the dispatcher. It holds only a weak
// reference, so a late answer neither keeps the manager alive nor reaches a destroyed one.
template <class Step>
auto AppOpenAdManager::WhileAlive(Step step) {
    return [self = weak_from_this(), step](auto&&... args) {
        // The ad network stops before the game closes; an answer after that is a service that
        // outlived its stop.
        if (engine::Engine::ShuttingDown()) {
            engine::Log::Error(
                "AppOpenAdManager: the ad network answered while the game closes; ignored");
            return;
        }
        // The locked pointer keeps the manager alive until the step returns, even if the instance
        // is reset meanwhile.
        if (auto manager = self.lock()) step(*manager, std::forward<decltype(args)>(args)...);
    };
}

void AppOpenAdManager::ResetInstanceForTests() {
    instance.reset();
}

std::vector<std::string> AppOpenAdManager::WaterFall() const {
    auto settings = ZarvoFoundation::ZarvoGameAppSettingsLoader::AppSettings();
    return settings ? settings->AndroidAdmobAppOpenWaterFall : std::vector<std::string>{};
}

// Picks the unit for the next load: the waterfall entry at the current index, or the single
// configured id when the list is empty.
std::string AppOpenAdManager::AdUnitId() {
    const std::vector<std::string> waterFall = WaterFall();
    if (waterFall.empty()) {
        auto settings = ZarvoFoundation::ZarvoGameAppSettingsLoader::AppSettings();
        return settings ? settings->AndroidAdmobAppOpenId : std::string();
    }
    std::lock_guard lock(mutex_);
    // OnAdLoadFailed increments the index without a bound, and it wraps here. With three units, a
    // failure on index 2 leaves 3, and the next call starts again at 0. This also covers a list
    // that has become shorter.
    if (currentIdIndex_ >= static_cast<int>(waterFall.size())) currentIdIndex_ = 0;
    return waterFall[currentIdIndex_];
}

bool AppOpenAdManager::LastLoadFailed() const {
    std::lock_guard lock(mutex_);
    return lastLoadFailed;
}

// The caller must hold mutex_, which guards loadTime.
bool AppOpenAdManager::IsExpiredLocked() const {
    // Without a load there is nothing to expire: the advert, if any, is judged by its absence.
    if (!loadTime) return false;
    const int64_t elapsed = LocalNow().MillisSinceEpoch() - loadTime->MillisSinceEpoch();
    // Divided as a double so that part hours count: 5,400,000 ms is 1.5 hours. An advert exactly
    // at the limit is still valid, because the comparison is strict.
    return static_cast<double>(elapsed) / kMillisPerHour > kAdLifetimeHours;
}

bool AppOpenAdManager::IsAdExpired() const {
    std::lock_guard lock(mutex_);
    return IsExpiredLocked();
}

bool AppOpenAdManager::IsAdAvailable() const {
    std::lock_guard lock(mutex_);
    return ad != nullptr && !IsExpiredLocked();
}

void AppOpenAdManager::LoadAd(platform::ScreenOrientation orientation) {
    {
        std::lock_guard lock(mutex_);
        // Remembered, so that automatic reloads and retries use the same orientation.
        currentScreenOrientation_ = orientation;
    }
    LoadAd();
}

void AppOpenAdManager::LoadAd() {
    const platform::AdRequest request;
    platform::ScreenOrientation orientation;
    {
        std::lock_guard lock(mutex_);
        // Cleared at the start so that LoadAdIfExpiredOrFailed does not take an earlier failure as
        // a reason for another load while this one is under way.
        lastLoadFailed = false;
        orientation = currentScreenOrientation_;
    }
    // Called after the block above has released mutex_, because AdUnitId locks it too.
    const std::string unit = AdUnitId();
    platform::IAdNetworkService* network =
        platform::InstalledService<platform::IAdNetworkService>::Get();
    if (!network) {
        // Takes the same path as a failure reported by the network, so the failure is recorded and
        // a later show request can try again.
        OnAdLoadFailed({0, "no ad network is installed"});
        return;
    }
    network->LoadAppOpenAd(
        unit, request, orientation,
        WhileAlive([](AppOpenAdManager& self, std::shared_ptr<platform::IAppOpenAd> loaded,
                      std::optional<platform::AdError> error) {
            if (error) {
                self.OnAdLoadFailed(*error);
            } else {
                self.OnAdLoaded(std::move(loaded));
            }
        }));
}

void AppOpenAdManager::OnAdLoaded(std::shared_ptr<platform::IAppOpenAd> loaded) {
    std::lock_guard lock(mutex_);
    ad = std::move(loaded);
    continuousNoFill_ = 0;
    // Set under the same lock as the advert, so its age is not judged by the load time of the one
    // before.
    loadTime = LocalNow();
    // currentIdIndex stays: the next load starts with the unit that filled.
}

void AppOpenAdManager::OnAdLoadFailed(const platform::AdError& error) {
    engine::Log::Info("Failed to load the ad. (reason: " + error.message + ")");
    const size_t units = WaterFall().size();
    bool again = false;
    {
        std::lock_guard lock(mutex_);
        // Set before the network-error return, so that failure also qualifies for a later reload.
        lastLoadFailed = true;
        // A network error would fail on every unit alike.
        if (error.code == platform::AdError::kNetworkError) return;
        ++currentIdIndex_;
        ++continuousNoFill_;
        // Bounds the walk. With three units and a count of 0, the first two failures each start
        // another load and the third stops, as 3 is not below 3. With an empty waterfall there is
        // no immediate retry.
        again = units > 0 && static_cast<size_t>(continuousNoFill_) < units;
    }
    if (again) LoadAd();
}

void AppOpenAdManager::LoadAdIfExpiredOrFailed() {
    bool due = false;
    {
        std::lock_guard lock(mutex_);
        // With an advert in hand only its age matters; without one, only a recorded failure does.
        // No advert and no failure means a load is still running or none was requested, so nothing
        // is started.
        due = ad ? IsExpiredLocked() : lastLoadFailed;
    }
    if (due) LoadAd();
}

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> finishAction) {
    // The mediation controller's record, read without locks: it only ever moves forward.
    const bool otherShowing = AdsMediationController::IsFullscreenAdsShowing();
    // Read after the flag on purpose: the controller stamps the time before it lowers the flag, so
    // a lowered flag comes with the time of the show that just ended.
    const int64_t lastShown = AdsMediationController::LastFullscreenAdsShown();
    const int64_t now = engine::Engine::Get().clock().UnixMillis();
    std::shared_ptr<platform::IAppOpenAd> toShow;
    {
        std::lock_guard lock(mutex_);
        // The gap is taken as an absolute distance, so a clock that was set back does not block
        // adverts until it catches up. A record of 0, meaning no advert yet, gives a huge gap and
        // passes.
        const bool canShow = GameData::isUseAOA && ad && !IsExpiredLocked() && !isShowingAd_ &&
                             !otherShowing && std::llabs(now - lastShown) > kFullscreenGapMillis;
        if (canShow) {
            // Moved only when the advert will be shown, so the fallback below still has the action
            // to run.
            onAdFinishAction = std::move(finishAction);
            // This second reference keeps the advert alive through Show, although a dismissal may
            // reset the member meanwhile.
            toShow = ad;
        }
    }
    if (!toShow) {
        LoadAdIfExpiredOrFailed();
        if (finishAction) finishAction();
        return;
    }
    // The dismissal hands over from the network's thread, where the dispatcher must not be made.
    ZarvoFoundation::ZarvoMainThreadDispatcher::Instance();
    // Attached before Show so that no event of the presentation is missed.
    toShow->SetHandlers({
        WhileAlive([](AppOpenAdManager& self) { self.OnAdDismissed(); }),
        WhileAlive([](AppOpenAdManager& self, const platform::AdError& error) {
            self.OnAdFailedToPresent(error);
        }),
        WhileAlive([](AppOpenAdManager& self) { self.OnAdPresented(); }),
        WhileAlive([](AppOpenAdManager& self) { self.OnAdImpression(); }),
        WhileAlive(
            [](AppOpenAdManager& self, const platform::AdValue& value) { self.OnAdPaid(value); }),
    });
    toShow->Show();
}

void AppOpenAdManager::OnAdDismissed() {
    Debug::Log("Closed app open ad");
    {
        std::lock_guard lock(mutex_);
        // A presented advert is spent; dropping it makes IsAdAvailable false until the reload
        // succeeds.
        ad.reset();
        isShowingAd_ = false;
    }
    LoadAd();
    QueueFinishOnMainThread();
}

void AppOpenAdManager::OnAdFailedToPresent(const platform::AdError& error) {
    engine::Log::Info("Failed to present the ad (reason: " + error.message + ")");
    {
        std::lock_guard lock(mutex_);
        ad.reset();
    }
    QueueFinishOnMainThread();
    LoadAd();
}

void AppOpenAdManager::OnAdPresented() {
    std::lock_guard lock(mutex_);
    isShowingAd_ = true;
}

void AppOpenAdManager::OnAdImpression() {
    FirebaseAdsRevenueLogger::LogAOAShowSuccess(
        {{"ad_platform", "admob"}, {"placement", "default"}});
}

void AppOpenAdManager::OnAdPaid(const platform::AdValue& value) {
    // The network reports millionths of a currency unit: 2,500 micros become 0.0025.
    const double revenue = static_cast<double>(value.valueMicros) / 1'000'000.0;
    const platform::IMeasurementService::Values additional = {{"af_quantity", "1"}};
    // Without a measurement service only these two reports are skipped; the Firebase event below
    // is still logged.
    if (auto* measurement = platform::InstalledService<platform::IMeasurementService>::Get()) {
        measurement->LogAdRevenue("admob", platform::MediationNetwork::GoogleAdMob, revenue, "USD",
                                  additional);
        measurement->SendEvent("app_open_impressions", additional);
    }
    FirebaseAdsRevenueLogger::LogAdsRevenueEvent({{"ad_platform", "Admob"},
                                                  {"ad_format", "app_open"},
                                                  {"value", revenue},
                                                  {"currency", value.currencyCode}});
}

// Wrapped in WhileAlive because the manager may be reset between queuing and running. Without a
// dispatcher, which means the game is closing, the action does not run.
void AppOpenAdManager::QueueFinishOnMainThread() {
    if (auto* dispatcher = ZarvoFoundation::ZarvoMainThreadDispatcher::Instance()) {
        dispatcher->Enqueue(WhileAlive([](AppOpenAdManager& self) { self.InvokeOnAdFinished(); }));
    }
}

void AppOpenAdManager::InvokeOnAdFinished() {
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        // Taken out, so that one show can never finish twice.
        action = std::exchange(onAdFinishAction, nullptr);
    }
    // Runs after the lock is released, because the action may call back into this manager, for
    // example to show or load again.
    if (action) action();
}

// Can equal the number of units after the last one has failed, since the wrap to 0 happens only in
// AdUnitId.
int AppOpenAdManager::currentIdIndex() const {
    std::lock_guard lock(mutex_);
    return currentIdIndex_;
}

int AppOpenAdManager::continuousNoFill() const {
    std::lock_guard lock(mutex_);
    return continuousNoFill_;
}

bool AppOpenAdManager::isShowingAd() const {
    std::lock_guard lock(mutex_);
    return isShowingAd_;
}

platform::ScreenOrientation AppOpenAdManager::currentScreenOrientation() const {
    std::lock_guard lock(mutex_);
    return currentScreenOrientation_;
}
