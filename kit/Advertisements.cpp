/*
 * Runs a collapsible banner and an app-open advert directly on the ad network, and forwards
 * interstitial and rewarded requests to AdManager. Network callbacks go through Post to the main
 * thread, where they change the state that the show methods read. Update advances two game-time
 * clocks: one reopens canShowCollap after a banner has opened, the other reopens can_show_inter
 * after an interstitial request has ended. A failed banner load, and a closed or unpresentable
 * app-open advert, lead to a new load through Invoke.
 */
#include "kit/Advertisements.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/save/PlayerPrefs.h"
#include "kit/AdManager.h"
#include "kit/AppMainThread.h"
#include "kit/common.h"
#include "platform/InstalledService.h"
#include "platform/adnetwork/IAdNetworkService.h"
#include "platform/analytics/IAnalyticsService.h"
#include "tools/Debug.h"

using Kestrin::AdManager;
using Kestrin::AppMainThread;

namespace {

// Null when no network service is installed; callers test for that and then do nothing.
platform::IAdNetworkService* Network() {
    return platform::InstalledService<platform::IAdNetworkService>::Get();
}

engine::LocalDateTime Now() {
    return engine::Engine::Get().clock().LocalNow();
}

void LogAnalytics(const std::string& name,
                  const std::vector<platform::AnalyticsParameter>& params) {
    if (auto* analytics = platform::InstalledService<platform::IAnalyticsService>::Get())
        analytics->LogEvent(name, params);
}

}  // namespace

Advertisements::~Advertisements() {
    // The views and adverts outlive this component harmlessly, but must stop calling back.
    if (bannerView) bannerView->Destroy();
}

void Advertisements::Awake() {
    // A second instance on another game object destroys that object and returns before touching
    // _instant, so the first one stays registered. The game objects are compared, not the
    // components.
    if (Advertisements* live = _instant.get(); live && &live->gameObject() != &gameObject()) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    _instant.reset(this);
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    // The unit is picked once, here; changing is_test afterwards does not change which unit the
    // banner requests.
    adUnitBannerCollapsive = is_test ? testBannerUnit : productionBannerUnit;
}

void Advertisements::Start() {
    // Nothing waits for the network's start-up.
    if (platform::IAdNetworkService* network = Network()) network->Initialize(nullptr);
}

void Advertisements::Update() {
    const float frame = engine::Engine::Get().clock().deltaTime();
    // The clock keeps running after it reaches the cap: it restarts from zero and sets
    // canShowCollap again, which changes nothing until an opened banner has cleared it.
    if (start_countdown_collap) {
        count_collap += frame;
        if (count_collap >= Ultility::common::capping_collapse_banner) {
            count_collap = 0.0f;
            canShowCollap = true;
        }
    }
    // This clock counts only while the gate is closed. With the default of 30, the gate reopens on
    // the first frame at which the summed frame times reach 30 seconds, and the excess is
    // discarded.
    if (!can_show_inter && start_countdown_show_inter) {
        count_time_countdown_inter += frame;
        if (count_time_countdown_inter >= static_cast<float>(config_time_countdown_show_inter)) {
            can_show_inter = true;
            count_time_countdown_inter = 0.0f;
        }
    }
}

// The banner.

void Advertisements::RequestBannerCollapsiveAd() {
    // These tests come before the old view is destroyed, so a refused request leaves the current
    // banner as it was.
    if (Ultility::common::level_more_not_Ads > 0 || is_offBanner) return;
    DestroyBannerView();
    platform::IAdNetworkService* network = Network();
    if (!network) return;
    bannerView = network->CreateBannerView(adUnitBannerCollapsive);
    if (!bannerView) return;
    platform::IBannerView::Handlers handlers;
    // Each event is about this view; one of a view replaced meanwhile is dropped.
    std::weak_ptr<platform::IBannerView> view = bannerView;
    // Made here on the main thread; the network's thread only copies it.
    auto forThisView = [owner = engine::Ref<Advertisements>(this),
                        view](std::function<void(Advertisements&)> action) {
        Post(owner, [view, action = std::move(action)](Advertisements& self) {
            // The comparison happens when the job runs, not when the event arrives, so a view
            // replaced in between is caught. The null test is needed too: with no current banner
            // and an expired view, both sides would be null and compare equal.
            if (self.bannerView && self.bannerView == view.lock()) action(self);
        });
    };
    handlers.loaded = [forThisView] {
        forThisView([](Advertisements& self) {
            self.PrintStatus("Banner ad loaded.");
            self._bannerShowing = true;
        });
    };
    handlers.failedToLoad = [forThisView](const platform::AdError& error) {
        forThisView([message = error.message](Advertisements& self) {
            self.PrintStatus("Banner ad failed to load with error: " + message);
            self._bannerShowing = false;
            ++self.bannerRetryAttempt;
            // The wait doubles with the failure count and stops at the cap: 2 seconds after the
            // first failure, 4 after the second, 64 after the sixth and still 64 after the
            // seventh.
            self.Invoke(std::pow(2.0, std::min(kMaxRetryExponent, self.bannerRetryAttempt)),
                        [](Advertisements& s) { s.ManuallyLoadBanner(); });
        });
    };
    handlers.impression = [forThisView] {
        forThisView(
            [](Advertisements& self) { self.PrintStatus("Banner ad recorded an impression."); });
    };
    handlers.clicked = [forThisView] {
        forThisView([](Advertisements& self) { self.PrintStatus("Banner ad recorded a click."); });
    };
    // Opening restarts the capping clock and closes canShowCollap, so showCollapBannerWithOption
    // does nothing until capping_collapse_banner seconds have been counted. The other request
    // methods do not look at this flag.
    handlers.opened = [forThisView] {
        forThisView([](Advertisements& self) {
            self.count_collap = 0.0f;
            self.canShowCollap = false;
            self.collap_showed = true;
            self.start_countdown_collap = true;
            self.PrintStatus("Banner ad opening.");
        });
    };
    handlers.closed = [forThisView] {
        forThisView([](Advertisements& self) {
            self.PrintStatus("Banner ad closed.");
            self._bannerShowing = false;
        });
    };
    handlers.paid = [forThisView](const platform::AdValue& value) {
        forThisView([value](Advertisements& self) {
            self.ReportAppOpenRevenue(value);
            self.ReportBannerRevenue(value);
        });
    };
    // The handlers go in before LoadAd so that an early answer finds them in place.
    bannerView->SetHandlers(std::move(handlers));
    platform::AdRequest request;
    request.extras["max_ad_content_rating"] = "1";
    request.extras["collapsible"] = "bottom";
    bannerView->LoadAd(request);
}

void Advertisements::ManuallyLoadBanner() {
    RequestBannerCollapsiveAd();
}

void Advertisements::ShowBanner() {
    if (is_offBanner) return;
    DestroyBannerView();
    // This switch hands the banner to AdManager; the direct view is already destroyed by then, so
    // the two are not left up together.
    if (Ultility::common::ads_aoa_max_on_off) {
        if (AdManager* kitAds = AdManager::Instant()) kitAds->ShowBanner();
        return;
    }
    RequestBannerCollapsiveAd();
}

void Advertisements::ShowCollapBanner() {
    if (is_offBanner) return;
    if (AdManager* kitAds = AdManager::Instant()) kitAds->DestroyBanner();
    // Both tests are needed: DestroyBannerView clears the pointer but leaves _bannerShowing as it
    // was.
    if (_bannerShowing && bannerView) {
        bannerView->Show();
    } else {
        RequestBannerCollapsiveAd();
    }
}

void Advertisements::showCollapBannerWithOption() {
    if (!is_offBanner && canShowCollap) RequestBannerCollapsiveAd();
}

void Advertisements::DestroyBannerAd() {
    DestroyBannerView();
}

// Hiding destroys the view, so showing the banner again needs a new load.
void Advertisements::hideBannerAd() {
    DestroyBannerView();
}

void Advertisements::AwaitShowBannerMax() {
    Debug::Log("AwaitShowBannerMax");
    DestroyBannerView();
}

// Clearing the pointer also silences the old view: events of it still queued for the main thread
// no longer match bannerView and are dropped.
void Advertisements::DestroyBannerView() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

// The app-open advert.

void Advertisements::RequestAndLoadAppOpenAd() {
    Debug::Log("Requesting App Open ad.");
    // The previous advert goes first, so IsAppOpenAdAvailable is false until the new load
    // succeeds. A failed load leaves it so and schedules no further attempt.
    DestroyAppOpenAd();
    platform::IAdNetworkService* network = Network();
    if (!network) return;
    platform::AdRequest request;
    request.extras["max_ad_content_rating"] = "1";
    request.extras["collapsible"] = "bottom";
    network->LoadAppOpenAd(
        adUnitAppOpen, request, platform::ScreenOrientation::Portrait,
        [owner = engine::Ref<Advertisements>(this)](std::shared_ptr<platform::IAppOpenAd> ad,
                                                    std::optional<platform::AdError> error) {
            Post(owner, [ad, error](Advertisements& self) {
                if (error) {
                    Debug::Log("App open ad failed to load with error: " + error->message);
                    return;
                }
                if (!ad) {
                    Debug::Log("App open ad failed to load.");
                    return;
                }
                Debug::Log("App Open ad loaded. Please background the app and return.");
                self.appOpenAd = ad;
                // The four hours count from when this job runs on the main thread. An advert
                // stored at 10:00 is available until just before 14:00, as IsAppOpenAdAvailable
                // uses a strict comparison.
                self.appOpenExpireTime = engine::LocalDateTime::FromMillisSinceEpoch(
                    Now().MillisSinceEpoch() + kAppOpenTimeoutMillis);
                platform::IAppOpenAd::Handlers handlers;
                // This reference can be made here because the job already runs on the main thread;
                // the handlers below only copy it when the network calls them.
                const engine::Ref<Advertisements> ref(&self);
                handlers.presented = [ref] {
                    Post(ref, [](Advertisements&) { Debug::Log("App open ad opened."); });
                };
                handlers.dismissed = [ref] {
                    Post(ref, [](Advertisements& s) {
                        Debug::Log("App open ad closed.");
                        // The reload is what replaces the used advert: RequestAndLoadAppOpenAd
                        // drops it before asking for another.
                        s.Invoke(kAppOpenReloadSeconds,
                                 [](Advertisements& a) { a.RequestAndLoadAppOpenAd(); });
                        if (AdManager* kitAds = AdManager::Recorded())
                            kitAds->FinishAppOpenRequest(false);
                    });
                };
                handlers.impression = [ref] {
                    Post(ref, [](Advertisements&) {
                        Debug::Log("App open ad recorded an impression.");
                    });
                };
                handlers.failedToPresent = [ref](const platform::AdError& e) {
                    Post(ref, [message = e.message](Advertisements& s) {
                        Debug::Log("App open ad failed to show with error: " + message);
                        s.Invoke(kAppOpenReloadSeconds,
                                 [](Advertisements& a) { a.RequestAndLoadAppOpenAd(); });
                    });
                };
                handlers.paid = [ref](const platform::AdValue& value) {
                    Post(ref, [value](Advertisements& s) { s.ReportAppOpenRevenue(value); });
                };
                ad->SetHandlers(std::move(handlers));
            });
        });
}

bool Advertisements::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenExpireTime &&
           Now().MillisSinceEpoch() < appOpenExpireTime->MillisSinceEpoch();
}

void Advertisements::ShowAppOpenAd() {
    if (IsAppOpenAdAvailable()) appOpenAd->Show();
}

void Advertisements::DestroyAppOpenAd() {
    // The handlers are emptied before the reference is released, so an advert still held elsewhere
    // has nothing left to call. The expiry time may stay set, since availability tests the pointer
    // first.
    if (appOpenAd) appOpenAd->SetHandlers({});
    appOpenAd.reset();
}

// Interstitial and rewarded adverts, through the kit's ad manager.

void Advertisements::ShowInterstitialAd() {
    if (is_offInter || !can_show_inter || Ultility::common::level_more_not_Ads > 0 ||
        !Ultility::common::canShowInterstitial5MinuteInGame)
        return;
    Ultility::common::canShowInterstitial5MinuteInGame = true;
    AdManager* kitAds = AdManager::Instant();
    if (!kitAds) return;
    // The callback ignores the state, so a request that ends with nothing shown also closes the
    // gate and starts the clock. The reference is tested because this component may be gone when
    // the answer comes.
    kitAds->ShowInterstitial(
        [self = engine::Ref<Advertisements>(this)](InterVideoState) {
            if (!self) return;
            self->start_countdown_show_inter = true;
            self->can_show_inter = false;
        },
        false);
}

// Neither action runs when there is no ad manager, so a caller must not count on an answer.
void Advertisements::ShowRewardedAd(std::function<void()> complele, std::function<void()> fail) {
    AdManager* kitAds = AdManager::Instant();
    if (!kitAds) return;
    kitAds->ShowRewardVideo(
        [complele = std::move(complele), fail = std::move(fail)](RewardVideoState state) {
            if (state == RewardVideoState::Watched) {
                if (complele) complele();
            } else if (fail) {
                fail();
            }
        },
        false);
}

// Rewarded adverts stay available: neither this component nor the manager has them switched off
// here. The flags are set on both objects because each keeps its own.
void Advertisements::RemoveAds() {
    engine::PlayerPrefs::SetInt(Ultility::common::REMOVE_ADS_KEY, 1);
    is_offBanner = is_offInter = is_offMrec = true;
    if (AdManager* kitAds = AdManager::Instant()) {
        kitAds->_isOffBanner = kitAds->_isOffInter = kitAds->_isOffMrec = true;
        kitAds->DestroyBanner();
    }
}

void Advertisements::PrintStatus(const std::string& message) {
    Debug::Log(message);
}

// Revenue reports, straight to the analytics service.

void Advertisements::ReportAppOpenRevenue(const platform::AdValue& value) {
    // The network gives the value in millionths of a currency unit: 2,500,000 micros is logged as
    // 2.5.
    LogAnalytics("ad_impression", {{"ad_platform", "Admob"},
                                   {"value", static_cast<double>(value.valueMicros) / 1'000'000.0},
                                   {"currency", value.currencyCode}});
}

// A paid banner event is logged twice, here and through ReportAppOpenRevenue, under two event
// names, so adding both up would count it double.
void Advertisements::ReportBannerRevenue(const platform::AdValue& value) {
    LogAnalytics("ad_revenue_sdk", {{"value", static_cast<double>(value.valueMicros) / 1'000'000.0},
                                    {"currency", "USD"},
                                    {"ad_format", "collapsible"},
                                    {"level_mode", "NORMAL"},
                                    {"deviceID", Ultility::common::deviceId}});
}

// Helpers.

void Advertisements::Post(engine::Ref<Advertisements> self,
                          std::function<void(Advertisements&)> action) {
    AppMainThread::AddJob([self, action = std::move(action)] {
        // The owner is looked up when the job runs, so one destroyed while the job was queued is
        // skipped.
        if (Advertisements* live = self.get()) action(*live);
    });
}

void Advertisements::Invoke(double seconds, std::function<void(Advertisements&)> action) {
    // The lambda captures nothing and takes its data as parameters, which the coroutine copies
    // into its own frame. Captures would live in the temporary lambda object and be gone when the
    // routine resumes after the wait.
    StartCoroutine([](Advertisements* self, double seconds,
                      std::function<void(Advertisements&)> action) -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        action(*self);
    }(this, seconds, std::move(action)));
}
