/*
 * Simulates an ad network in memory: each call records a request, then posts its answer to one
 * service thread, which records the answer and runs the caller's handler. Core holds the shared
 * state (outcomes, records, banners, adverts on screen) behind one mutex, while advert and banner
 * objects reach it through weak pointers and do not keep it alive. App-open adverts go from load
 * to show to a single dismissal, timed or by the user. Banner views are thin handles, identified
 * by number, on entries in Core. Handlers run with Core's mutex released, so they may call back
 * into the service.
 */
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "engine/core/HistoryRing.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/app/Application.h"
#include "platform/LocalServices.h"

namespace platform {

// Shared state of the service and the steps that change it. Request, Answer, Outcome, BeginShow,
// Dismiss, Shown and LatestOnScreen lock the mutex themselves, and it is not recursive: calling
// one of them with the mutex held would deadlock.
class LocalAdNetworkService::Core {
public:
    Core(const engine::TimeSource& time, LocalServiceThread::Mode mode)
        : thread(LocalAdNetworkService::kServiceName, time, mode) {}

    // Callers record the request before they post its answer, so the history shows cause before
    // effect even with a delay of zero. The default format suits app-open adverts; banner code has
    // to pass its own.
    void Request(const std::string& op, const std::string& unit, const std::string& orientation,
                 const char* format = kAppOpenFormat, std::string detail = "") {
        Record record;
        record.op = op;
        record.detail = std::move(detail);
        record.unit = unit;
        record.orientation = orientation;
        record.format = format;
        Add(std::move(record));
    }
    void Answer(const std::string& callback, const std::string& unit, int errorCode = 0,
                const char* format = kAppOpenFormat) {
        Record record;
        record.callback = callback;
        record.unit = unit;
        record.errorCode = errorCode;
        record.format = format;
        Add(std::move(record));
    }
    // Returns a copy, so a caller works with one consistent set of values while another thread
    // replaces the outcome.
    AppOpenOutcome Outcome() const {
        std::lock_guard lock(mutex);
        return outcome;
    }

    // Service thread: the advert is on screen until `closesAt`. Returns its show's number.
    uint64_t BeginShow(const std::string& unit, double closesAt, IAppOpenAd::Handlers handlers) {
        std::lock_guard lock(mutex);
        ShownTestAdvert advert;
        advert.id = ++lastShowId;
        advert.format = kAppOpenFormat;
        advert.unit = unit;
        advert.shownAt = thread.Now();
        advert.closesAt = closesAt;
        // Kept apart because the advert, its id included, is moved into the map on the next line.
        const uint64_t id = advert.id;
        onScreen[id] = Showing{std::move(advert), std::move(handlers)};
        return id;
    }

    // Dismisses show `id` unless it has closed already (the timed close and the user's close
    // race for it): exactly one dismissal per show.
    bool Dismiss(uint64_t id, bool early) {
        // Taken out under the lock and called after it is released: a dismissed handler may well
        // load the next advert at once, which records a request and needs the same mutex.
        IAppOpenAd::Handlers handlers;
        std::string unit;
        {
            std::lock_guard lock(mutex);
            // Finding and erasing the entry under one lock decides the race. If the user closes
            // show 3 at 4.9 s, the timed close at 5 s finds no entry 3 and returns false without a
            // second dismissal.
            auto it = onScreen.find(id);
            if (it == onScreen.end()) return false;
            ShownTestAdvert advert = std::move(it->second.advert);
            handlers = std::move(it->second.handlers);
            onScreen.erase(it);
            advert.closed = true;
            advert.closedEarly = early;
            advert.closedAt = thread.Now();
            unit = advert.unit;
            lastClosed = std::move(advert);
        }
        // Only the user's close counts as a request, so a timed one leaves just the "dismissed"
        // answer in the records. The timed close already runs on the service thread and can call
        // the handler directly.
        if (early) {
            Request("close", unit, "");
            // The answer comes from the service's thread, as a timed close's does.
            thread.Post([this, handlers, unit] { Dismissed(handlers, unit); });
        } else {
            Dismissed(handlers, unit);
        }
        return true;
    }

    // The latest advert on screen, else the one that closed last.
    std::optional<ShownTestAdvert> Shown() const {
        std::lock_guard lock(mutex);
        // Show numbers only grow, so the last key in the map is the newest show.
        if (!onScreen.empty()) return onScreen.rbegin()->second.advert;
        return lastClosed;
    }
    std::optional<uint64_t> LatestOnScreen() const {
        std::lock_guard lock(mutex);
        if (onScreen.empty()) return std::nullopt;
        return onScreen.rbegin()->first;
    }

    // One banner view as the stand-in keeps it.
    struct Banner {
        std::string unit;
        IBannerView::Handlers handlers;
        // Bumped by every load and by the destruction, so a load answer meant for an earlier
        // load is dropped.
        uint64_t generation = 0;
        // Set by the answer to a load; a failed reload clears it again.
        bool loaded = false;
        bool visible = false;
        // Changed by the simulated user only; loading, showing and hiding leave it alone.
        bool expanded = false;
        bool destroyed = false;
    };

    // Guards the outcomes, records, banners and shows. Mutable so that const readers can lock it.
    mutable std::mutex mutex;
    AppOpenOutcome outcome;
    BannerOutcome bannerOutcome;
    engine::HistoryRing<Record> records;
    // By creation number.
    std::map<uint64_t, Banner> banners;
    // Incremented before use, so the first banner is number 1. Numbers are not reused, which keeps
    // a late load answer for a destroyed banner from reaching a newer one.
    uint64_t lastBannerId = 0;
    LocalServiceThread thread;  // last: stopped before the rest goes

private:
    // The handlers are those copied when Show was called; replacing the advert's handlers
    // afterwards does not affect a show under way.
    struct Showing {
        ShownTestAdvert advert;
        IAppOpenAd::Handlers handlers;
    };

    // Records the answer before running the handler, so whatever the handler requests comes after
    // it in the history.
    void Dismissed(const IAppOpenAd::Handlers& handlers, const std::string& unit) {
        Answer("dismissed", unit);
        if (handlers.dismissed) handlers.dismissed();
    }

    // By show number; more than one only when shows overlap.
    std::map<uint64_t, Showing> onScreen;
    // Empty until the first close, then overwritten by each later one; it lets the card still
    // describe an advert that has gone.
    std::optional<ShownTestAdvert> lastClosed;
    uint64_t lastShowId = 0;

    // The one place where records are stamped and stored. It locks the mutex, so callers must have
    // released it.
    void Add(Record record) {
        record.t = thread.Now();
        std::lock_guard lock(mutex);
        records.Push(std::move(record));
    }
};

namespace {

// A loaded app-open advert of the stand-in. It reaches the service only while the service
// lives; shown after that, it fails to present.
class LocalAppOpenAd : public IAppOpenAd {
public:
    // Only a weak reference is kept: the game may hold a loaded advert for long, and that must not
    // keep the service's thread running.
    LocalAppOpenAd(std::weak_ptr<LocalAdNetworkService::Core> core, std::string unit)
        : core_(std::move(core)), unit_(std::move(unit)) {}

    void SetHandlers(Handlers handlers) override {
        std::lock_guard lock(mutex_);
        handlers_ = std::move(handlers);
    }

    // Answers in one of three ways: a direct failure when the service is gone, a posted failure
    // when the advert was used or shows are set to fail, or a posted run of presented, impression
    // and paid followed by a timed close.
    void Show() override {
        Handlers handlers;
        bool again = false;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
            // Reading and setting the flag under one lock lets a single caller through when two
            // call Show together. The flag is set even if this show then fails, so a second
            // attempt is answered as already shown.
            again = shown_;
            shown_ = true;
        }
        std::shared_ptr<LocalAdNetworkService::Core> core = core_.lock();
        // With no Core there is no thread to answer on and no history to write to, so the handler
        // runs right here in the caller's thread.
        if (!core) {
            if (handlers.failedToPresent) {
                handlers.failedToPresent(
                    {AdError::kPresentationFailed, "The ad network is not running."});
            }
            return;
        }
        core->Request("show", unit_, "");
        // Read once at the call: changing the outcome afterwards does not alter this show, unlike
        // a load, which looks again when it answers.
        const LocalAdNetworkService::AppOpenOutcome outcome = core->Outcome();
        // Tasks carry a plain pointer because a shared one, waiting in the queue of a thread that
        // Core itself owns, would keep Core alive.
        LocalAdNetworkService::Core* raw = core.get();
        if (again || outcome.displayFails) {
            std::string reason =
                again ? "The ad has already been shown." : "The ad failed to show.";
            raw->thread.Post([raw, handlers, unit = unit_, reason] {
                raw->Answer("failed_to_present", unit, AdError::kPresentationFailed);
                if (handlers.failedToPresent)
                    handlers.failedToPresent({AdError::kPresentationFailed, reason});
            });
            return;
        }
        // Dollars to millionths: 0.001 becomes 1000. Rounding, not truncating, keeps a product
        // that lands just below a whole number from losing a unit.
        const int64_t micros = std::llround(outcome.revenue * 1'000'000.0);
        // Counted from the call to Show, not from the presented event: shown at 10 s with 5 watch
        // seconds, the advert closes at 15 s.
        const double closesAt = raw->thread.Now() + outcome.watchSeconds;
        raw->thread.Post([raw, handlers, unit = unit_, micros, closesAt] {
            // Registered before any handler runs, so a presented handler that asks for the shown
            // advert already finds this one.
            const uint64_t id = raw->BeginShow(unit, closesAt, handlers);
            raw->Answer("presented", unit);
            if (handlers.presented) handlers.presented();
            raw->Answer("impression", unit);
            if (handlers.impression) handlers.impression();
            raw->Answer("paid", unit);
            if (handlers.paid) handlers.paid({micros, "USD"});
            // Scheduled last, and by number only: if the advert was closed early in the meantime,
            // Dismiss finds nothing and the task has no effect.
            raw->thread.PostAt(closesAt, [raw, id] { raw->Dismiss(id, false); });
        });
    }

    const std::string& adUnitId() const override { return unit_; }

private:
    const std::weak_ptr<LocalAdNetworkService::Core> core_;
    const std::string unit_;
    std::mutex mutex_;
    Handlers handlers_;
    bool shown_ = false;
};

// A banner view of the stand-in. It reaches the service only while the service lives.
class LocalBannerView : public IBannerView {
public:
    // Holds just the number of its entry in Core, where the handlers and flags live. That lets the
    // service list and toggle banners without knowing the view objects.
    LocalBannerView(std::weak_ptr<LocalAdNetworkService::Core> core, uint64_t id, std::string unit)
        : core_(std::move(core)), id_(id), unit_(std::move(unit)) {}
    // Releasing the last reference removes the banner too. After an explicit Destroy the entry is
    // already gone, so nothing is recorded twice.
    ~LocalBannerView() override { Destroy(); }

    void SetHandlers(Handlers handlers) override {
        if (auto core = core_.lock()) {
            std::lock_guard lock(core->mutex);
            auto it = core->banners.find(id_);
            // Handlers are read from the entry when a load is answered, so a set made here also
            // applies to a load already under way.
            if (it != core->banners.end()) it->second.handlers = std::move(handlers);
        }
    }

    void LoadAd(const AdRequest& request) override {
        std::shared_ptr<LocalAdNetworkService::Core> core = core_.lock();
        if (!core) return;
        std::string detail;
        // Joins the extras for the record; {"collapsible":"bottom","x":"1"} gives
        // "collapsible=bottom,x=1". The map is sorted, so the text does not depend on the order of
        // insertion.
        for (const auto& [name, value] : request.extras)
            detail += (detail.empty() ? "" : ",") + name + "=" + value;
        core->Request("load", unit_, "", LocalAdNetworkService::kBannerFormat, detail);
        uint64_t generation = 0;
        double delay = 0.0;
        {
            std::lock_guard lock(core->mutex);
            auto it = core->banners.find(id_);
            if (it == core->banners.end() || it->second.destroyed) return;
            // Only the newest load is answered. After two quick loads the first task carries 1 and
            // the second 2; the entry holds 2, so the first task returns without a record or an
            // event.
            generation = ++it->second.generation;
            // The delay is fixed now, while fill and revenue are read when the answer is due.
            delay = core->bannerOutcome.loadSeconds;
        }
        const bool offline = engine::Application::internetReachability() ==
                             engine::NetworkReachability::NotReachable;
        LocalAdNetworkService::Core* raw = core.get();
        raw->thread.PostAfter(delay, [raw, id = id_, generation, offline] {
            AnswerLoad(*raw, id, generation, offline);
        });
    }

    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }

    // Erasing the entry also silences loads under way, whose answers look it up by number. The
    // request is recorded only by the call that erased it, and after the lock is released.
    void Destroy() override {
        std::shared_ptr<LocalAdNetworkService::Core> core = core_.lock();
        if (!core) return;
        {
            std::lock_guard lock(core->mutex);
            auto it = core->banners.find(id_);
            if (it == core->banners.end()) return;
            core->banners.erase(it);
        }
        core->Request("destroy", unit_, "", LocalAdNetworkService::kBannerFormat);
    }

    const std::string& adUnitId() const override { return unit_; }

private:
    // Service thread.
    static void AnswerLoad(LocalAdNetworkService::Core& core, uint64_t id, uint64_t generation,
                           bool offline) {
        IBannerView::Handlers handlers;
        std::string unit;
        bool fill = false;
        bool visible = false;
        int64_t micros = 0;
        {
            // Checks that the load is still current and copies all that the answer needs in one
            // locked step. The handlers then run unlocked, since they may call Hide or LoadAd on
            // the same view.
            std::lock_guard lock(core.mutex);
            auto it = core.banners.find(id);
            if (it == core.banners.end() || it->second.generation != generation) return;
            LocalAdNetworkService::Core::Banner& banner = it->second;
            fill = core.bannerOutcome.fill && !offline;
            // A failed reload marks the view as not loaded but leaves its visible flag as it was.
            banner.loaded = fill;
            // A loaded view shows itself, as the network's banner views do.
            if (fill) banner.visible = true;
            visible = banner.visible;
            handlers = banner.handlers;
            unit = banner.unit;
            micros = std::llround(core.bannerOutcome.revenue * 1'000'000.0);
        }
        const char* format = LocalAdNetworkService::kBannerFormat;
        if (!fill) {
            // A missing connection takes precedence: offline gives code 2 even when fill is off,
            // and code 3 is left for a load that had a connection.
            const int code = offline ? AdError::kNetworkError : AdError::kNoFill;
            core.Answer("load_failed", unit, code, format);
            if (handlers.failedToLoad)
                handlers.failedToLoad({code, offline ? "Network error." : "No fill."});
            return;
        }
        core.Answer("loaded", unit, 0, format);
        if (handlers.loaded) handlers.loaded();
        if (!visible) return;
        core.Answer("impression", unit, 0, format);
        if (handlers.impression) handlers.impression();
        core.Answer("paid", unit, 0, format);
        if (handlers.paid) handlers.paid({micros, "USD"});
    }

    // Changes the flag without any event to the handlers. The flag may be set before anything is
    // loaded, and a load that fills turns it on again after a Hide. The request is recorded ahead
    // of the lock because recording takes the same mutex.
    void SetVisible(bool visible) {
        std::shared_ptr<LocalAdNetworkService::Core> core = core_.lock();
        if (!core) return;
        core->Request(visible ? "show" : "hide", unit_, "", LocalAdNetworkService::kBannerFormat);
        std::lock_guard lock(core->mutex);
        auto it = core->banners.find(id_);
        if (it != core->banners.end()) it->second.visible = visible;
    }

    const std::weak_ptr<LocalAdNetworkService::Core> core_;
    const uint64_t id_;
    const std::string unit_;
};

}  // namespace

LocalAdNetworkService::LocalAdNetworkService(const engine::TimeSource& time,
                                             LocalServiceThread::Mode mode)
    : core_(std::make_shared<Core>(time, mode)) {}

LocalAdNetworkService::~LocalAdNetworkService() = default;

void LocalAdNetworkService::LoadAppOpenAd(const std::string& adUnitId, const AdRequest&,
                                          ScreenOrientation orientation,
                                          AppOpenLoadCallback onLoaded) {
    core_->Request("load", adUnitId, ScreenOrientationName(orientation));
    const AppOpenOutcome outcome = core_->Outcome();
    // Reachability is read when the request goes out, as a real network would notice the
    // missing connection then (service threads may read it).
    const bool offline =
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
    // Two references with different roles: the plain one serves the task, which runs on Core's own
    // thread, and the weak one is handed to the loaded advert, which may outlive the service.
    Core* core = core_.get();
    std::weak_ptr<Core> weak = core_;
    core->thread.PostAfter(outcome.loadSeconds, [core, weak, adUnitId, onLoaded,
                                                 networkError = offline || outcome.networkError] {
        // The outcome may have changed while the load was under way.
        const AppOpenOutcome now = core->Outcome();
        // A network error counts if it held at the request or holds now, so clearing it during the
        // delay does not rescue the load. Fill is judged only now: switched off half a second into
        // a one-second load, it gives code 3. The network error is tested first and wins over no
        // fill.
        if (networkError || now.networkError) {
            core->Answer("load_failed", adUnitId, AdError::kNetworkError);
            if (onLoaded) onLoaded(nullptr, AdError{AdError::kNetworkError, "Network error."});
        } else if (!now.fill) {
            core->Answer("load_failed", adUnitId, AdError::kNoFill);
            if (onLoaded) onLoaded(nullptr, AdError{AdError::kNoFill, "No fill."});
        } else {
            core->Answer("loaded", adUnitId);
            if (onLoaded) onLoaded(std::make_shared<LocalAppOpenAd>(weak, adUnitId), std::nullopt);
        }
    });
}

// The unit and format stay empty as this concerns no particular advert. `done` runs on the service
// thread rather than inside this call, and loads do not wait for it.
void LocalAdNetworkService::Initialize(std::function<void()> done) {
    core_->Request("init", "", "", "");
    Core* core = core_.get();
    core->thread.Post([core, done = std::move(done)] {
        core->Answer("initialized", "", 0, "");
        if (done) done();
    });
}

std::shared_ptr<IBannerView> LocalAdNetworkService::CreateBannerView(const std::string& adUnitId) {
    core_->Request("create", adUnitId, "", kBannerFormat);
    uint64_t id = 0;
    {
        std::lock_guard lock(core_->mutex);
        id = ++core_->lastBannerId;
        // The lookup creates the entry, so the banner is listed from here on, neither loaded nor
        // visible. It has to exist before the view is used, as the view's calls do nothing useful
        // without it.
        core_->banners[id].unit = adUnitId;
    }
    return std::make_shared<LocalBannerView>(core_, id, adUnitId);
}

// Loads under way take the new fill and revenue when they answer, but keep the delay they started
// with.
void LocalAdNetworkService::SetBannerOutcome(const BannerOutcome& outcome) {
    std::lock_guard lock(core_->mutex);
    core_->bannerOutcome = outcome;
}

LocalAdNetworkService::BannerOutcome LocalAdNetworkService::bannerOutcome() const {
    std::lock_guard lock(core_->mutex);
    return core_->bannerOutcome;
}

std::vector<MediationViewState> LocalAdNetworkService::BannerViews() const {
    std::vector<MediationViewState> views;
    std::lock_guard lock(core_->mutex);
    // Keys are creation numbers, so map order is creation order. Hidden and unloaded banners are
    // listed as well; whoever draws them must look at the flags.
    for (const auto& [id, banner] : core_->banners) {
        MediationViewState view;
        view.format = MediationAdFormat::Banner;
        view.unit = banner.unit;
        view.anchor = MediationViewAnchor::BottomCenter;
        view.loaded = banner.loaded;
        view.visible = banner.visible;
        views.push_back(std::move(view));
    }
    return views;
}

namespace {

// Opens (expand) or closes the latest shown banner that is loaded; false when there is none in
// the other state.
bool ToggleBanner(LocalAdNetworkService::Core& core, bool expand) {
    IBannerView::Handlers handlers;
    std::string unit;
    {
        std::lock_guard lock(core.mutex);
        auto found = core.banners.end();
        // Walks from oldest to newest and keeps the last match. With banners 1 and 2 both loaded
        // and shown and 2 already expanded, expanding picks 1 and collapsing picks 2.
        for (auto it = core.banners.begin(); it != core.banners.end(); ++it) {
            if (it->second.loaded && it->second.visible && it->second.expanded != expand)
                found = it;
        }
        if (found == core.banners.end()) return false;
        // The state flips at once although the event follows later, so with a single banner a
        // second expand before the opened event already returns false.
        found->second.expanded = expand;
        handlers = found->second.handlers;
        unit = found->second.unit;
    }
    core.Request(expand ? "expand" : "collapse", unit, "", LocalAdNetworkService::kBannerFormat);
    LocalAdNetworkService::Core* raw = &core;
    core.thread.Post([raw, handlers, unit, expand] {
        raw->Answer(expand ? "opened" : "closed", unit, 0, LocalAdNetworkService::kBannerFormat);
        if (expand && handlers.opened) handlers.opened();
        if (!expand && handlers.closed) handlers.closed();
    });
    return true;
}

}  // namespace

bool LocalAdNetworkService::ExpandBanner() {
    return ToggleBanner(*core_, true);
}

bool LocalAdNetworkService::CollapseBanner() {
    return ToggleBanner(*core_, false);
}

// Replaces the whole set; to change one field, start from the value of appOpenOutcome.
void LocalAdNetworkService::SetAppOpenOutcome(const AppOpenOutcome& outcome) {
    std::lock_guard lock(core_->mutex);
    core_->outcome = outcome;
}

LocalAdNetworkService::AppOpenOutcome LocalAdNetworkService::appOpenOutcome() const {
    return core_->Outcome();
}

// Hands out a copy made under the lock, so the caller can go through it while new records arrive.
std::vector<LocalAdNetworkService::Record> LocalAdNetworkService::Records() const {
    std::lock_guard lock(core_->mutex);
    return core_->records.ToVector();
}

void LocalAdNetworkService::AttachTo(LocalServices& services) {
    services.Attach(core_->thread);
}

void LocalAdNetworkService::DetachFrom(LocalServices& services) {
    services.Detach(core_->thread);
}

std::optional<ShownTestAdvert> LocalAdNetworkService::ShownAdvert() const {
    return core_->Shown();
}

bool LocalAdNetworkService::CloseShownAdvert() {
    // The lock is released between finding the show and dismissing it. If the timed close gets in
    // between, Dismiss no longer finds the number and the result is false.
    const std::optional<uint64_t> id = core_->LatestOnScreen();
    return id && core_->Dismiss(*id, true);
}

// The reference points into Core, so it must not be kept beyond the life of the service.
LocalServiceThread& LocalAdNetworkService::thread() {
    return core_->thread;
}

}  // namespace platform
