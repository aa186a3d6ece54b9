#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LocalDateTime.h"
#include "engine/core/Object.h"

namespace platform {
class IAppOpenAd;
class IBannerView;
struct AdValue;
}  // namespace platform

// The service kit's direct advert facade: a collapsible banner and an app-open advert loaded
// straight from the ad network, and interstitial and rewarded requests passed on to the kit's
// ad manager. The launch screen asks it for the banner when loading ends. The network answers
// on its own thread; every answer reaches this component through the kit's AppMainThread.
class Advertisements : public engine::Component {
public:
    // How long a loaded app-open advert stays valid.
    static constexpr int64_t kAppOpenTimeoutMillis = 4LL * 60 * 60 * 1000;
    // The longest wait between two banner loads after failures: 2 to the power 6 seconds.
    static constexpr int kMaxRetryExponent = 6;
    // Game seconds after a closed app-open advert before the next one is loaded.
    static constexpr double kAppOpenReloadSeconds = 1.0;

    ~Advertisements() override;

    static Advertisements* Instant() { return _instant.get(); }

    void RequestBannerCollapsiveAd();
    void ManuallyLoadBanner();
    void ShowBanner();
    void ShowCollapBanner();
    void showCollapBannerWithOption();
    void DestroyBannerAd();
    void hideBannerAd();
    void AwaitShowBannerMax();

    void RequestAndLoadAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void DestroyAppOpenAd();

    void ShowInterstitialAd();
    // Either action may be empty; a rewarded advert closed without its reward runs neither.
    void ShowRewardedAd(std::function<void()> complele, std::function<void()> fail);
    void RemoveAds();

    void PrintStatus(const std::string& message);

    // No opening advert has been shown yet.
    bool is_fisrt_show_app_open = true;
    // Not used.
    int TYPE_REWARD = 0;
    // Formats switched off.
    bool is_offBanner = false;
    bool is_offInter = false;
    bool is_offMrec = false;
    // The banner unit, chosen on creation from the two below.
    std::string adUnitBannerCollapsive;
    // Build settings: the network's public test banner unit and the production banner unit.
    std::string testBannerUnit;
    std::string productionBannerUnit;
    std::string adUnitAppOpen;
    // Use the network's public test banner unit.
    bool is_test = true;
    // The collapsible-banner capping clock.
    bool start_countdown_collap = false;
    float count_collap = 0.0f;
    bool canShowCollap = true;
    bool collap_showed = false;
    // The loaded app-open advert and when it stops being valid.
    std::shared_ptr<platform::IAppOpenAd> appOpenAd;
    std::optional<engine::LocalDateTime> appOpenExpireTime;
    // The current banner, and whether it has an advert and is not closed.
    std::shared_ptr<platform::IBannerView> bannerView;
    bool _bannerShowing = false;
    // Consecutive banner load failures (never reset).
    int bannerRetryAttempt = 0;
    // The interstitial clock: the minimum seconds between two interstitials.
    int config_time_countdown_show_inter = 30;
    float count_time_countdown_inter = 0.0f;
    bool start_countdown_show_inter = false;
    bool can_show_inter = false;

    const char* typeName() const override { return "Advertisements"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void DestroyBannerView();
    void ReportAppOpenRevenue(const platform::AdValue& value);
    void ReportBannerRevenue(const platform::AdValue& value);
    // Runs `action` on the main thread (from the network's thread) unless `self` has gone by
    // then. `self` is made on the main thread; other threads only copy it.
    static void Post(engine::Ref<Advertisements> self, std::function<void(Advertisements&)> action);
    void Invoke(double seconds, std::function<void(Advertisements&)> action);

    static inline engine::Ref<Advertisements> _instant;
};
