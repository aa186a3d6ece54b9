#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/HistoryRing.h"
#include "platform/LocalServiceThread.h"
#include "platform/ShownTestAdvert.h"
#include "platform/mediation/IMediationService.h"
#include "platform/mediation/MediationViewState.h"

namespace platform {

class LocalServices;

// The local stand-in for the ad mediation service. It answers on a thread of its own (stepped
// against the virtual clock in headless runs) with outcomes set per format, and records every
// request it was given and every callback it sent, in order, for the driver's "ads" query.
//
// Full-screen adverts: a load answers Loaded (one advert ready for the unit) or LoadFailed after
// `loadSeconds`; a show answers DisplayFailed at once when nothing is ready or the format is set
// to fail, otherwise Displayed and RevenuePaid at once, then after `watchSeconds` Hidden (with
// RewardReceived just before it, or just after it with `rewardAfterClose`, for rewarded adverts
// that grant their reward). Views: a created view loads after `loadSeconds`, and again every
// `refreshSeconds` after each answer when that is set; RevenuePaid comes each time a loaded view
// is shown, or when a shown view finishes loading.
//
// What is on screen (the full-screen advert, the views) can be read from any thread for the
// on-screen test adverts, and the user can close a full-screen advert early: it then answers
// Hidden as a timed close would, without the reward, and whichever close comes first is the
// only one.
class LocalMediationService : public IMediationService {
public:
    // How one format answers; the defaults are the driver's.
    struct Outcome {
        // Loads succeed.
        bool fill = true;
        // Seconds from a load request (or a view's creation) to its answer.
        double loadSeconds = 1.0;
        // Shows fail to display.
        bool displayFails = false;
        // Seconds a shown advert stays up before it closes by itself.
        double watchSeconds = 5.0;
        // A rewarded advert grants its reward.
        bool reward = true;
        // The reward callback comes after the close callback.
        bool rewardAfterClose = false;
        // The filling network's name.
        std::string network = "LocalTest";
        // Dollars per impression.
        double revenue = 0.001;
        // Views only: seconds from each load answer of a view to its next load, as a banner
        // refreshing in place does; 0: a view loads once.
        double refreshSeconds = 0.0;
    };

    // One request the service was given, or one callback it sent.
    struct Record {
        // Service clock, seconds.
        double t = 0.0;
        // false: a request ("op"); true: a callback.
        bool isCallback = false;
        // The request ("init", "load", "show", "create", "anchor", "width", "color", "hide",
        // "destroy", "close": the user closed a full-screen advert, "click": the user tapped an
        // advert) or the callback's name
        // (MediationCallbackName, or "initialized").
        std::string what;
        // MediationAdFormatName, or "" for the service as a whole.
        std::string format;
        // Requests only: the ad unit, the placement, and what else was asked (an anchor's name,
        // a width, a colour), each "" when it does not apply.
        std::string unit;
        std::string placement;
        std::string detail;
    };

    static constexpr const char* kServiceName = "mediation";

    LocalMediationService(const engine::TimeSource& time, LocalServiceThread::Mode mode);
    ~LocalMediationService() override;

    void SetListener(IMediationListener* listener) override;
    void Initialize() override;
    void LoadAd(MediationAdFormat format, const std::string& adUnit) override;
    bool IsAdReady(MediationAdFormat format, const std::string& adUnit) override;
    void ShowAd(MediationAdFormat format, const std::string& adUnit, const std::string& placement,
                const std::string& customData) override;
    void CreateView(MediationAdFormat format, const std::string& adUnit,
                    MediationViewAnchor anchor) override;
    void SetViewAnchor(MediationAdFormat format, const std::string& adUnit,
                       MediationViewAnchor anchor) override;
    void SetViewWidth(MediationAdFormat format, const std::string& adUnit, float width) override;
    void SetViewBackgroundColor(MediationAdFormat format, const std::string& adUnit,
                                engine::Color color) override;
    void ShowView(MediationAdFormat format, const std::string& adUnit) override;
    void HideView(MediationAdFormat format, const std::string& adUnit) override;
    void DestroyView(MediationAdFormat format, const std::string& adUnit) override;

    // Takes effect for requests made from now on, and for loads under way when they answer
    // (whether they fill and from which network).
    void SetOutcome(MediationAdFormat format, Outcome outcome);
    Outcome outcome(MediationAdFormat format) const;

    std::vector<Record> Records() const;
    // Where a view is anchored now, if it exists.
    bool ViewAnchor(MediationAdFormat format, const std::string& adUnit,
                    MediationViewAnchor& anchor) const;
    // Every view that exists, in (format, unit) order.
    std::vector<MediationViewState> Views() const;

    // The latest full-screen advert on screen, else the one that closed last; none before the
    // first show.
    std::optional<ShownTestAdvert> ShownAdvert() const;
    // The user closes the full-screen advert on screen: Hidden follows on the service's thread
    // (no reward). False when none is on screen or it has closed already.
    bool CloseShownAdvert();
    // The user taps the full-screen advert on screen, or a loaded and shown view: Clicked
    // follows on the service's thread. False when there is nothing to tap.
    bool ClickShownAdvert();
    bool ClickView(MediationAdFormat format, const std::string& adUnit);

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread() { return thread_; }

private:
    using Key = std::pair<MediationAdFormat, std::string>;
    struct Unit {
        bool ready = false;
        std::string network;
    };
    struct View {
        // Bumped on every creation, so answers meant for a destroyed view are dropped.
        uint64_t generation = 0;
        bool exists = false;
        bool loaded = false;
        bool visible = false;
        MediationViewAnchor anchor = MediationViewAnchor::BottomCenter;
        float width = 0.0f;
        engine::Color backgroundColor = engine::Color::Clear();
        Outcome outcome;
    };
    // A full-screen advert on screen, with what its close sends.
    struct Showing {
        ShownTestAdvert advert;
        MediationAdFormat format = MediationAdFormat::Interstitial;
        MediationAdInfo info;
    };

    void RecordRequest(const char* op, MediationAdFormat format, const std::string& adUnit,
                       const std::string& placement = "", const std::string& detail = "");
    // Worker thread: records the callback, then hands it to the listener.
    void Deliver(MediationCallback callback, MediationAdFormat format, const MediationAdInfo& info);
    void RunShow(MediationAdFormat format, const std::string& adUnit, const std::string& placement,
                 const Outcome& outcome);
    // Under mutex_: takes the close of advert `id` off the screen for the caller (the timed
    // close, or the user's early one); none when it has closed already, so that only one close
    // answers.
    std::optional<Showing> ClaimCloseLocked(uint64_t id, bool early);
    void ViewLoaded(Key key, uint64_t generation);
    // Under mutex_: the view's impression, when it is loaded and shown.
    void PostViewRevenueLocked(const Key& key, const View& view);
    static MediationAdInfo Info(MediationAdFormat format, const std::string& adUnit,
                                const std::string& network, double revenue,
                                const std::string& placement);

    const engine::TimeSource& time_;
    mutable std::mutex mutex_;
    std::array<Outcome, 5> outcomes_;
    std::map<Key, Unit> units_;
    std::map<Key, View> views_;
    engine::HistoryRing<Record> records_;
    // By show number; more than one only when shows overlap (the card shows the latest).
    std::map<uint64_t, Showing> onScreen_;
    std::optional<ShownTestAdvert> lastClosed_;
    uint64_t lastShowId_ = 0;
    // Held while a callback runs, so SetListener can wait for it to return.
    std::mutex listenerMutex_;
    IMediationListener* listener_ = nullptr;
    LocalServiceThread thread_;  // last: stopped first
};

}  // namespace platform
