#include "platform/adnetwork/LocalAdNetworkService.h"
#include "engine/core/HistoryRing.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/app/Application.h"
#include "platform/LocalServices.h"

namespace platform {

class LocalAdNetworkService::Core {
public:
    Core(const engine::TimeSource& time, LocalServiceThread::Mode mode)
        : thread(LocalAdNetworkService::kServiceName, time, mode) {}

    void Request(const std::string& op, const std::string& unit, const std::string& orientation) {
        Record record;
        record.op = op;
        record.unit = unit;
        record.orientation = orientation;
        Add(std::move(record));
    }
    void Answer(const std::string& callback, const std::string& unit, int errorCode = 0) {
        Record record;
        record.callback = callback;
        record.unit = unit;
        record.errorCode = errorCode;
        Add(std::move(record));
    }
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
        const uint64_t id = advert.id;
        onScreen[id] = Showing{std::move(advert), std::move(handlers)};
        return id;
    }

    // Dismisses show `id` unless it has closed already (the timed close and the user's close
    // race for it): exactly one dismissal per show.
    bool Dismiss(uint64_t id, bool early) {
        IAppOpenAd::Handlers handlers;
        std::string unit;
        {
            std::lock_guard lock(mutex);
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
        if (!onScreen.empty()) return onScreen.rbegin()->second.advert;
        return lastClosed;
    }
    std::optional<uint64_t> LatestOnScreen() const {
        std::lock_guard lock(mutex);
        if (onScreen.empty()) return std::nullopt;
        return onScreen.rbegin()->first;
    }

    mutable std::mutex mutex;
    AppOpenOutcome outcome;
    engine::HistoryRing<Record> records;
    LocalServiceThread thread;  // last: stopped before the rest goes

private:
    struct Showing {
        ShownTestAdvert advert;
        IAppOpenAd::Handlers handlers;
    };

    void Dismissed(const IAppOpenAd::Handlers& handlers, const std::string& unit) {
        Answer("dismissed", unit);
        if (handlers.dismissed) handlers.dismissed();
    }

    // By show number; more than one only when shows overlap.
    std::map<uint64_t, Showing> onScreen;
    std::optional<ShownTestAdvert> lastClosed;
    uint64_t lastShowId = 0;

    void Add(Record record) {
        record.t = thread.Now();
        record.format = LocalAdNetworkService::kAppOpenFormat;
        std::lock_guard lock(mutex);
        records.Push(std::move(record));
    }
};

namespace {

// A loaded app-open advert of the stand-in. It reaches the service only while the service
// lives; shown after that, it fails to present.
class LocalAppOpenAd : public IAppOpenAd {
public:
    LocalAppOpenAd(std::weak_ptr<LocalAdNetworkService::Core> core, std::string unit)
        : core_(std::move(core)), unit_(std::move(unit)) {}

    void SetHandlers(Handlers handlers) override {
        std::lock_guard lock(mutex_);
        handlers_ = std::move(handlers);
    }

    void Show() override {
        Handlers handlers;
        bool again = false;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
            again = shown_;
            shown_ = true;
        }
        std::shared_ptr<LocalAdNetworkService::Core> core = core_.lock();
        if (!core) {
            if (handlers.failedToPresent) {
                handlers.failedToPresent(
                    {AdError::kPresentationFailed, "The ad network is not running."});
            }
            return;
        }
        core->Request("show", unit_, "");
        const LocalAdNetworkService::AppOpenOutcome outcome = core->Outcome();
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
        const int64_t micros = std::llround(outcome.revenue * 1'000'000.0);
        const double closesAt = raw->thread.Now() + outcome.watchSeconds;
        raw->thread.Post([raw, handlers, unit = unit_, micros, closesAt] {
            const uint64_t id = raw->BeginShow(unit, closesAt, handlers);
            raw->Answer("presented", unit);
            if (handlers.presented) handlers.presented();
            raw->Answer("impression", unit);
            if (handlers.impression) handlers.impression();
            raw->Answer("paid", unit);
            if (handlers.paid) handlers.paid({micros, "USD"});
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
    Core* core = core_.get();
    std::weak_ptr<Core> weak = core_;
    core->thread.PostAfter(outcome.loadSeconds, [core, weak, adUnitId, onLoaded,
                                                 networkError = offline || outcome.networkError] {
        // The outcome may have changed while the load was under way.
        const AppOpenOutcome now = core->Outcome();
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

void LocalAdNetworkService::SetAppOpenOutcome(const AppOpenOutcome& outcome) {
    std::lock_guard lock(core_->mutex);
    core_->outcome = outcome;
}

LocalAdNetworkService::AppOpenOutcome LocalAdNetworkService::appOpenOutcome() const {
    return core_->Outcome();
}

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
    const std::optional<uint64_t> id = core_->LatestOnScreen();
    return id && core_->Dismiss(*id, true);
}

LocalServiceThread& LocalAdNetworkService::thread() {
    return core_->thread;
}

}  // namespace platform
