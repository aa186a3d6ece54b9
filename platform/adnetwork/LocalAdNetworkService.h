#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/LocalServiceThread.h"
#include "platform/ShownTestAdvert.h"
#include "platform/adnetwork/IAdNetworkService.h"
#include "platform/mediation/MediationViewState.h"

namespace platform {

class LocalServices;

// The local stand-in for the ad network. Loads and shows answer on the service's own thread,
// after the configured delays, as the configured outcome says. Every request and every answer
// is recorded for the driver's "ads" query. The advert on screen can be read from any thread
// for its on-screen card, and the user can close it early: it is then dismissed as a timed
// close would dismiss it, and whichever close comes first is the only one.
class LocalAdNetworkService : public IAdNetworkService {
public:
    // The name the records carry in "service".
    static constexpr const char* kServiceName = "adnetwork";
    // The records' "format" for app-open adverts.
    static constexpr const char* kAppOpenFormat = "app_open";
    // The records' "format" for banner views.
    static constexpr const char* kBannerFormat = "banner";

    // How app-open requests are answered from now on (loads not yet answered included).
    struct AppOpenOutcome {
        // Loads succeed; when false they fail with AdError::kNoFill.
        bool fill = true;
        // Seconds of real time from a load request to its answer.
        double loadSeconds = 1.0;
        // Loads fail with AdError::kNetworkError (as they also do while the internet is
        // unreachable).
        bool networkError = false;
        // Shows fail to present.
        bool displayFails = false;
        // Seconds an advert stays on screen before it closes by itself.
        double watchSeconds = 5.0;
        // What each impression earns, in US dollars.
        double revenue = 0.001;
    };

    // How banner views are answered from now on (loads not yet answered included).
    struct BannerOutcome {
        // Loads succeed; when false they fail with AdError::kNoFill.
        bool fill = true;
        // Seconds of real time from a load request to its answer.
        double loadSeconds = 1.0;
        // What each impression earns, in US dollars.
        double revenue = 0.001;
    };

    // One request ("op" set) or answer ("callback" set), in the order they happened.
    struct Record {
        // Service clock, seconds.
        double t = 0.0;
        // "init", "load", "show", "close" (the user closed the advert), "create", "hide",
        // "destroy", "expand" or "collapse" (the user opened or closed a collapsible banner) for
        // requests, empty for answers.
        std::string op;
        // "initialized", "loaded", "load_failed", "presented", "impression", "paid",
        // "dismissed", "failed_to_present", "opened" or "closed" for answers, empty for
        // requests.
        std::string callback;
        std::string format;
        std::string unit;
        // The advert's placement; app-open adverts have none.
        std::string placement;
        // Requests: the orientation asked for ("load" only). Answers: empty.
        std::string orientation;
        // Banner loads: the request's extras as "name=value,..."; empty otherwise.
        std::string detail;
        // Failed answers: the error code; 0 otherwise.
        int errorCode = 0;
    };

    LocalAdNetworkService(const engine::TimeSource& time, LocalServiceThread::Mode mode);
    ~LocalAdNetworkService() override;
    LocalAdNetworkService(const LocalAdNetworkService&) = delete;
    LocalAdNetworkService& operator=(const LocalAdNetworkService&) = delete;

    void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                       ScreenOrientation orientation, AppOpenLoadCallback onLoaded) override;
    void Initialize(std::function<void()> done) override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId) override;

    void SetAppOpenOutcome(const AppOpenOutcome& outcome);
    AppOpenOutcome appOpenOutcome() const;
    std::vector<Record> Records() const;

    void SetBannerOutcome(const BannerOutcome& outcome);
    BannerOutcome bannerOutcome() const;
    // Every banner view that exists, in the order they were created, for drawing them
    // (format Banner, anchored at the bottom centre).
    std::vector<MediationViewState> BannerViews() const;
    // The user opens the latest shown collapsible banner over the screen, or closes it again:
    // its opened / closed event follows on the service's thread. False when no loaded banner
    // is shown (or, for Collapse, none is open).
    bool ExpandBanner();
    bool CollapseBanner();

    // The latest app-open advert on screen, else the one that closed last; none before the
    // first show.
    std::optional<ShownTestAdvert> ShownAdvert() const;
    // The user closes the advert on screen: it is dismissed on the service's thread. False
    // when none is on screen or it has closed already.
    bool CloseShownAdvert();

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread();

    // Shared with the adverts it loaded, which outlive it harmlessly.
    class Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
