/*
 * Plays an advert mediation service with configurable results. Public calls log a request under
 * mutex_ and post work to the service thread, where Deliver logs the callback and passes it to the
 * listener. A full-screen advert goes from LoadAd, which makes its unit ready, through RunShow,
 * which uses it up and puts it on screen, to ClaimCloseLocked, which lets one close win. Views
 * keep a generation number, so tasks posted for an earlier view under the same key drop out. No
 * listener is called with mutex_ held, so a callback may make new requests.
 */
#include "platform/mediation/LocalMediationService.h"

#include <cassert>
#include <cstdio>

#include "engine/core/TimeSource.h"
#include "platform/LocalServices.h"

namespace platform {
namespace {

// The service's own format names, as its ad information carries them.
const char* ServiceFormatName(MediationAdFormat format) {
    // These names go into MediationAdInfo only; the records use MediationAdFormatName instead.
    switch (format) {
        case MediationAdFormat::Interstitial:
            return "INTER";
        case MediationAdFormat::Rewarded:
            return "REWARDED";
        case MediationAdFormat::Banner:
            return "BANNER";
        case MediationAdFormat::Mrec:
            return "MREC";
        case MediationAdFormat::AppOpen:
            return "APPOPEN";
    }
    return "UNKNOWN";
}

// Used only inside asserts, which vanish when NDEBUG is defined; the attribute keeps such builds
// free of an unused-function warning.
[[maybe_unused]] bool IsFullScreen(MediationAdFormat format) {
    return format == MediationAdFormat::Interstitial || format == MediationAdFormat::Rewarded ||
           format == MediationAdFormat::AppOpen;
}

// "%g" keeps six significant digits and drops trailing zeros, so 320.0 becomes "320" and 0.5 stays
// "0.5"; the longest result fits the buffer easily.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Two clock readings are in use: records are stamped with time_.RealSeconds(), while the shown and
// closing times of adverts come from thread_.Now().
LocalMediationService::LocalMediationService(const engine::TimeSource& time,
                                             LocalServiceThread::Mode mode)
    : time_(time), thread_("mediation", time, mode) {}

LocalMediationService::~LocalMediationService() = default;

// Callbacks run with listenerMutex_ held, so taking it here waits for one in progress on another
// thread to end before the pointer changes.
void LocalMediationService::SetListener(IMediationListener* listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = listener;
}

void LocalMediationService::Initialize() {
    {
        std::lock_guard lock(mutex_);
        // Logged before the task is posted, so "init" stands ahead of "initialized" in the
        // records.
        records_.Push({time_.RealSeconds(), false, "init", "", "", "", ""});
    }
    thread_.Post([this] {
        {
            std::lock_guard lock(mutex_);
            records_.Push({time_.RealSeconds(), true, "initialized", "", "", "", ""});
        }
        std::lock_guard lock(listenerMutex_);
        // The listener is looked up when the task runs, so one set after Initialize but before
        // this point is still told.
        if (listener_) listener_->OnMediationInitialized();
    });
}

// Takes no lock itself, so a caller can log a request and change the state it concerns in one
// locked step.
void LocalMediationService::RecordRequest(const char* op, MediationAdFormat format,
                                          const std::string& adUnit, const std::string& placement,
                                          const std::string& detail) {
    // The caller holds mutex_.
    records_.Push(
        {time_.RealSeconds(), false, op, MediationAdFormatName(format), adUnit, placement, detail});
}

MediationAdInfo LocalMediationService::Info(MediationAdFormat format, const std::string& adUnit,
                                            const std::string& network, double revenue,
                                            const std::string& placement) {
    return {network, adUnit, ServiceFormatName(format), revenue, placement};
}

// Must be called without mutex_, which it takes to log the callback and releases before the
// listener runs. The record is made even when there is no listener.
void LocalMediationService::Deliver(MediationCallback callback, MediationAdFormat format,
                                    const MediationAdInfo& info) {
    {
        std::lock_guard lock(mutex_);
        records_.Push({time_.RealSeconds(), true, MediationCallbackName(callback),
                       MediationAdFormatName(format), "", "", ""});
    }
    std::lock_guard lock(listenerMutex_);
    if (listener_) listener_->OnMediationCallback(callback, format, info);
}

// The delay is fixed by the outcome at the request, the result by the one at the answer: with a
// 0.5 second load, switching fill off after 0.2 seconds still gives LoadFailed at 0.5.
void LocalMediationService::LoadAd(MediationAdFormat format, const std::string& adUnit) {
    assert(IsFullScreen(format) && "views load by being created");
    Outcome outcome;
    {
        std::lock_guard lock(mutex_);
        RecordRequest("load", format, adUnit);
        outcome = outcomes_[static_cast<size_t>(format)];
    }
    thread_.PostAfter(outcome.loadSeconds, [this, format, adUnit] {
        // Whether it fills is decided when it answers, so a configuration made while the load
        // was under way (the driver's first command, after the game's first loads) applies.
        bool fill = false;
        std::string network;
        {
            std::lock_guard lock(mutex_);
            const Outcome& now = outcomes_[static_cast<size_t>(format)];
            fill = now.fill;
            network = now.network;
            // A load that doesn't fill leaves the unit alone, so an advert loaded earlier for it
            // stays ready.
            if (fill) {
                Unit& unit = units_[{format, adUnit}];
                unit.ready = true;
                unit.network = network;
            }
        }
        // By now the unit is marked ready, so a listener can call IsAdReady or ShowAd straight
        // from Loaded. Load callbacks carry a revenue of 0.
        if (fill) {
            Deliver(MediationCallback::Loaded, format, Info(format, adUnit, network, 0, ""));
        } else {
            Deliver(MediationCallback::LoadFailed, format, Info(format, adUnit, "", 0, ""));
        }
    });
}

bool LocalMediationService::IsAdReady(MediationAdFormat format, const std::string& adUnit) {
    std::lock_guard lock(mutex_);
    // A find rather than an index, so asking about a unit that has never loaded adds no entry and
    // simply gives false.
    auto it = units_.find({format, adUnit});
    return it != units_.end() && it->second.ready;
}

void LocalMediationService::ShowAd(MediationAdFormat format, const std::string& adUnit,
                                   const std::string& placement,
                                   const std::string& /*customData*/) {
    assert(IsFullScreen(format) && "views are shown with ShowView");
    Outcome outcome;
    {
        std::lock_guard lock(mutex_);
        RecordRequest("show", format, adUnit, placement);
        // The whole outcome is copied at the request, so a configuration made before the posted
        // show runs doesn't touch it, unlike the fill of a load.
        outcome = outcomes_[static_cast<size_t>(format)];
    }
    thread_.Post([this, format, adUnit, placement, outcome] {
        RunShow(format, adUnit, placement, outcome);
    });
}

// Runs on the service thread. Readiness is read and cleared under one lock, so of two shows queued
// for one loaded advert the first uses it and the second ends in DisplayFailed, unless another
// load filled in between.
void LocalMediationService::RunShow(MediationAdFormat format, const std::string& adUnit,
                                    const std::string& placement, const Outcome& outcome) {
    std::string network;
    bool ready = false;
    {
        std::lock_guard lock(mutex_);
        Unit& unit = units_[{format, adUnit}];
        ready = unit.ready;
        network = unit.network;
        // A failed display uses the advert up as well.
        unit.ready = false;
    }
    // One info serves every callback of this show, so they all report the same network, revenue
    // and placement.
    const MediationAdInfo info = Info(format, adUnit, network, outcome.revenue, placement);
    if (!ready || outcome.displayFails) {
        Deliver(MediationCallback::DisplayFailed, format, info);
        return;
    }
    // The outcome's reward setting counts for the rewarded format only; other formats ignore it.
    const bool rewards = format == MediationAdFormat::Rewarded && outcome.reward;
    // An absolute time, taken before the listener is called: an advert shown at 10 and watched for
    // 5 seconds is due to close at 15, however long the Displayed and RevenuePaid callbacks take.
    const double closesAt = thread_.Now() + outcome.watchSeconds;
    uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        // Numbers only grow, so the last entry of onScreen_ is the newest advert; ShownAdvert,
        // CloseShownAdvert and ClickShownAdvert rely on that.
        id = ++lastShowId_;
        ShownTestAdvert advert;
        advert.id = id;
        advert.format = MediationAdFormatName(format);
        advert.unit = adUnit;
        advert.placement = placement;
        advert.shownAt = thread_.Now();
        advert.closesAt = closesAt;
        advert.rewarded = rewards;
        // Stored before Displayed goes out, so a listener that asks for the shown advert, or
        // closes it, finds it.
        onScreen_[id] = Showing{std::move(advert), format, info};
    }
    Deliver(MediationCallback::Displayed, format, info);
    Deliver(MediationCallback::RevenuePaid, format, info);
    thread_.PostAt(closesAt,
                   [this, format, info, rewards, id, rewardAfterClose = outcome.rewardAfterClose] {
                       {
                           std::lock_guard lock(mutex_);
                           // If CloseShownAdvert came first the number is gone, and the timed
                           // close ends here without a second Hidden or a reward.
                           if (!ClaimCloseLocked(id, false)) return;
                       }
                       // The reward comes on one side of Hidden, never both: before it by default,
                       // after it when rewardAfterClose was set at the request.
                       if (rewards && !rewardAfterClose)
                           Deliver(MediationCallback::RewardReceived, format, info);
                       Deliver(MediationCallback::Hidden, format, info);
                       if (rewards && rewardAfterClose)
                           Deliver(MediationCallback::RewardReceived, format, info);
                   });
}

// The caller holds mutex_. Whoever finds the advert first removes it, so the timed close and the
// early one can't both succeed; the loser gets an empty result.
std::optional<LocalMediationService::Showing> LocalMediationService::ClaimCloseLocked(uint64_t id,
                                                                                      bool early) {
    auto it = onScreen_.find(id);
    if (it == onScreen_.end()) return std::nullopt;
    // Moved out before the erase, which destroys the map's entry.
    Showing closing = std::move(it->second);
    onScreen_.erase(it);
    ShownTestAdvert& advert = closing.advert;
    advert.closed = true;
    advert.closedEarly = early;
    advert.closedAt = thread_.Now();
    // Closed early, a rewarded advert was not watched to the end.
    advert.rewardGranted = advert.rewarded && !early;
    // A copy, since `closing` is still returned; it lets ShownAdvert tell how the advert ended
    // once the screen is empty.
    lastClosed_ = advert;
    return closing;
}

std::optional<ShownTestAdvert> LocalMediationService::ShownAdvert() const {
    std::lock_guard lock(mutex_);
    // The newest advert on screen wins; the last closed one is given only when none is up.
    if (!onScreen_.empty()) return onScreen_.rbegin()->second.advert;
    return lastClosed_;
}

bool LocalMediationService::CloseShownAdvert() {
    std::optional<Showing> closing;
    {
        std::lock_guard lock(mutex_);
        if (onScreen_.empty()) return false;
        // The lock is held from the emptiness check on, so the claim is sure to find the advert
        // and `closing` can be read without a test.
        closing = ClaimCloseLocked(onScreen_.rbegin()->first, true);
        RecordRequest("close", closing->format, closing->advert.unit, closing->advert.placement);
    }
    // Hidden goes out from the service thread, as in a timed close, and not from inside the
    // caller. No reward follows an early close.
    thread_.Post([this, format = closing->format, info = closing->info] {
        Deliver(MediationCallback::Hidden, format, info);
    });
    return true;
}

// A click leaves the advert on screen, so it may be clicked again and still closes as usual.
bool LocalMediationService::ClickShownAdvert() {
    MediationAdFormat format;
    MediationAdInfo info;
    {
        std::lock_guard lock(mutex_);
        if (onScreen_.empty()) return false;
        const Showing& showing = onScreen_.rbegin()->second;
        // Copied while locked, because a close on another thread may remove the entry as soon as
        // the lock is released.
        format = showing.format;
        info = showing.info;
        RecordRequest("click", format, showing.advert.unit, showing.advert.placement);
    }
    thread_.Post([this, format, info] { Deliver(MediationCallback::Clicked, format, info); });
    return true;
}

// Only a view that exists, has an advert and is visible can be clicked; otherwise nothing is
// logged and the result is false.
bool LocalMediationService::ClickView(MediationAdFormat format, const std::string& adUnit) {
    MediationAdInfo info;
    {
        std::lock_guard lock(mutex_);
        auto it = views_.find({format, adUnit});
        if (it == views_.end() || !it->second.exists || !it->second.loaded || !it->second.visible)
            return false;
        RecordRequest("click", format, adUnit);
        info = Info(format, adUnit, it->second.outcome.network, 0, "");
    }
    thread_.Post([this, format, info] { Deliver(MediationCallback::Clicked, format, info); });
    return true;
}

// Creating a view again under the same key reuses its entry and resets it. The generation moves
// on, say from 1 to 2, so a load or refresh still pending for 1 finds a mismatch and stops.
void LocalMediationService::CreateView(MediationAdFormat format, const std::string& adUnit,
                                       MediationViewAnchor anchor) {
    assert(!IsFullScreen(format) && "full-screen adverts have no view");
    std::lock_guard lock(mutex_);
    RecordRequest("create", format, adUnit, "", MediationViewAnchorName(anchor));
    View& view = views_[{format, adUnit}];
    view.generation++;
    view.exists = true;
    view.loaded = false;
    view.visible = false;
    view.anchor = anchor;
    view.width = 0.0f;
    view.backgroundColor = engine::Color::Clear();
    // The view keeps this copy: load time, revenue and refresh interval stay as they were at
    // creation, while ViewLoaded renews fill and network at each load.
    view.outcome = outcomes_[static_cast<size_t>(format)];
    const uint64_t generation = view.generation;
    thread_.PostAfter(view.outcome.loadSeconds, [this, key = Key{format, adUnit}, generation] {
        ViewLoaded(key, generation);
    });
}

// Handles the first load and every later refresh alike.
void LocalMediationService::ViewLoaded(Key key, uint64_t generation) {
    bool fill = false;
    std::string network;
    double refresh = 0.0;
    {
        std::lock_guard lock(mutex_);
        View& view = views_[key];
        // Stops tasks meant for a view since destroyed or replaced, which also ends their chain of
        // refreshes.
        if (!view.exists || view.generation != generation) return;
        // As for full-screen loads, the fill is the one set when the load answers.
        const Outcome& now = outcomes_[static_cast<size_t>(key.first)];
        view.outcome.fill = now.fill;
        view.outcome.network = now.network;
        fill = now.fill;
        network = now.network;
        // A refresh that doesn't fill takes the earlier advert away: the view counts as not loaded
        // until a later one fills.
        view.loaded = fill;
        // Covers a view shown before its advert arrived, and pays again for each refresh that
        // fills while it is visible.
        if (fill) PostViewRevenueLocked(key, view);
        refresh = view.outcome.refreshSeconds;
    }
    Deliver(fill ? MediationCallback::Loaded : MediationCallback::LoadFailed, key.first,
            Info(key.first, key.second, network, 0, ""));
    // A view destroyed or made anew meanwhile drops the refresh (its generation moved on).
    if (refresh > 0) {
        // Refreshing goes on after a failed load too. With a 0.5 second load and a 10 second
        // refresh, answers are due at about 0.5, 10.5 and 20.5; an interval of 0 means one load
        // only.
        thread_.PostAfter(refresh, [this, key, generation] { ViewLoaded(key, generation); });
    }
}

// The caller holds mutex_, which Deliver needs, so the payment is posted rather than delivered
// here. ShowView and ViewLoaded both call this, and whichever completes the pair of loaded and
// visible triggers it.
void LocalMediationService::PostViewRevenueLocked(const Key& key, const View& view) {
    if (!view.loaded || !view.visible) return;
    const uint64_t generation = view.generation;
    const MediationAdInfo info =
        Info(key.first, key.second, view.outcome.network, view.outcome.revenue, "");
    thread_.Post([this, key, generation, info] {
        {
            std::lock_guard lock(mutex_);
            const View& now = views_[key];
            // Drops the payment if the view was destroyed or made anew meanwhile; one that was
            // merely hidden still pays.
            if (!now.exists || now.generation != generation) return;
        }
        Deliver(MediationCallback::RevenuePaid, key.first, info);
    });
}

// The request is logged even when there is no such view, but only an existing one takes the new
// anchor. Width and colour work the same way.
void LocalMediationService::SetViewAnchor(MediationAdFormat format, const std::string& adUnit,
                                          MediationViewAnchor anchor) {
    std::lock_guard lock(mutex_);
    RecordRequest("anchor", format, adUnit, "", MediationViewAnchorName(anchor));
    auto it = views_.find({format, adUnit});
    if (it != views_.end() && it->second.exists) it->second.anchor = anchor;
}

void LocalMediationService::SetViewWidth(MediationAdFormat format, const std::string& adUnit,
                                         float width) {
    std::lock_guard lock(mutex_);
    RecordRequest("width", format, adUnit, "", Number(width));
    auto it = views_.find({format, adUnit});
    if (it != views_.end() && it->second.exists) it->second.width = width;
}

void LocalMediationService::SetViewBackgroundColor(MediationAdFormat format,
                                                   const std::string& adUnit, engine::Color color) {
    std::lock_guard lock(mutex_);
    // The detail is red, green, blue and alpha joined by commas, for example "1,1,1,0.5".
    RecordRequest(
        "color", format, adUnit, "",
        Number(color.r) + "," + Number(color.g) + "," + Number(color.b) + "," + Number(color.a));
    auto it = views_.find({format, adUnit});
    if (it != views_.end() && it->second.exists) it->second.backgroundColor = color;
}

void LocalMediationService::ShowView(MediationAdFormat format, const std::string& adUnit) {
    std::lock_guard lock(mutex_);
    RecordRequest("show", format, adUnit);
    auto it = views_.find({format, adUnit});
    if (it == views_.end() || !it->second.exists) return;
    // Showing a view that is already visible earns nothing more, but hiding a loaded view and
    // showing it again pays once more.
    const bool wasVisible = it->second.visible;
    it->second.visible = true;
    if (!wasVisible) PostViewRevenueLocked(it->first, it->second);
}

void LocalMediationService::HideView(MediationAdFormat format, const std::string& adUnit) {
    std::lock_guard lock(mutex_);
    RecordRequest("hide", format, adUnit);
    auto it = views_.find({format, adUnit});
    // Needs no check of `exists`, because destroying a view has already made it invisible.
    if (it != views_.end()) it->second.visible = false;
}

void LocalMediationService::DestroyView(MediationAdFormat format, const std::string& adUnit) {
    std::lock_guard lock(mutex_);
    RecordRequest("destroy", format, adUnit);
    auto it = views_.find({format, adUnit});
    if (it == views_.end()) return;
    // The entry is marked, not erased, to keep its generation. Erasing it would restart the count
    // for the next view under this key, and an old task could then match it.
    it->second.exists = false;
    it->second.loaded = false;
    it->second.visible = false;
}

// Loads under way pick up the new fill and network when they answer; the other settings apply from
// the next load, show or view creation.
void LocalMediationService::SetOutcome(MediationAdFormat format, Outcome outcome) {
    std::lock_guard lock(mutex_);
    outcomes_[static_cast<size_t>(format)] = std::move(outcome);
}

LocalMediationService::Outcome LocalMediationService::outcome(MediationAdFormat format) const {
    std::lock_guard lock(mutex_);
    return outcomes_[static_cast<size_t>(format)];
}

std::vector<LocalMediationService::Record> LocalMediationService::Records() const {
    std::lock_guard lock(mutex_);
    return records_.ToVector();
}

bool LocalMediationService::ViewAnchor(MediationAdFormat format, const std::string& adUnit,
                                       MediationViewAnchor& anchor) const {
    std::lock_guard lock(mutex_);
    auto it = views_.find({format, adUnit});
    // On false, `anchor` is left as the caller had it.
    if (it == views_.end() || !it->second.exists) return false;
    anchor = it->second.anchor;
    return true;
}

std::vector<MediationViewState> LocalMediationService::Views() const {
    std::lock_guard lock(mutex_);
    std::vector<MediationViewState> out;
    for (const auto& [key, view] : views_) {
        // Destroyed views stay in the map and have to be passed over here.
        if (!view.exists) continue;
        out.push_back({key.first, key.second, view.anchor, view.width, view.backgroundColor,
                       view.loaded, view.visible});
    }
    return out;
}

void LocalMediationService::AttachTo(LocalServices& services) {
    services.Attach(thread_);
}

void LocalMediationService::DetachFrom(LocalServices& services) {
    services.Detach(thread_);
}

}  // namespace platform
