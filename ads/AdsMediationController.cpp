/*
 * Passes the game's advert requests to one mediation adapter and turns the adapter's events into
 * answers. A full-screen show request stores its callbacks before the adapter is called; the event
 * that ends the show stamps the time and hands the matching callback to the main thread, where it
 * is taken out and run. Load failures raise a counter per advert format, which sets the delay
 * before a coroutine asks for the next load. Banner and MREC requests edit a stack instead, and
 * its top entry is applied to the adapter after each edit. Init must come before these requests,
 * because they dereference adsMediation_ directly.
 */
#include "ads/AdsMediationController.h"

#include <algorithm>

#include "ads/MaxAdsMediation.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "startup/ZarvoData.h"
#include "startup/ZarvoMainThreadDispatcher.h"

namespace {

// A function-local static is built on first use, so a factory can be set before this file's own
// globals are initialised. It stays empty until SetAdapterFactory fills it.
AdsMediationController::AdapterFactory& Factory() {
    static AdsMediationController::AdapterFactory factory;
    return factory;
}

// Gives 0 when no engine exists, so the static time functions can be called before start-up or
// after shutdown.
int64_t NowUnixMillis() {
    engine::Engine* engine = engine::Engine::TryGet();
    return engine ? engine->clock().UnixMillis() : 0;
}

}  // namespace

AdsMediationController* AdsMediationController::s_instance = nullptr;
// Static like the time below, so the full-screen record outlives any single controller: one
// created after another was destroyed still sees when the last advert ended.
std::atomic<bool> AdsMediationController::isFullScreenAdsShowing{false};
std::atomic<int64_t> AdsMediationController::lastFullscreenAdsShown{0};

AdsMediationController::~AdsMediationController() {
    // The adapter goes first: once it is gone no service callback can reach the members below.
    adsMediation_.reset();
    // Does nothing when OnDestroy has already cleared the pointer.
    Forget();
}

// The scene search comes before creation so that a controller placed in a scene, but not yet
// registered, is used instead of being doubled by a new one.
AdsMediationController& AdsMediationController::Instance() {
    if (s_instance) return *s_instance;
    if (auto* found = engine::GameObject::FindObjectOfType<AdsMediationController>(true)) {
        s_instance = found;
        return *found;
    }
    engine::GameObject* go = engine::GameObject::Create("AdsMediationController");
    AdsMediationController* made = go->AddComponent<AdsMediationController>();
    // Awake fills the pointer only when it is empty; assigning it here makes the result the same
    // whether or not Awake has run by this point.
    s_instance = made;
    return *made;
}

void AdsMediationController::Awake() {
    // A controller that is already registered stays the instance; a later one waking does not
    // displace it.
    if (!s_instance) s_instance = this;
    // Service threads look the dispatcher up later; it must be made here, on the main thread.
    ZarvoFoundation::ZarvoMainThreadDispatcher::Instance();
    // Comes after the dispatcher exists, because adapter events can arrive from here on and
    // OnMainThread queues them through it.
    Init();
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

// From this store on, OnMainThread runs work inline for callers on this thread; before it, even
// main-thread work is queued.
void AdsMediationController::Start() {
    mainThread.store(std::this_thread::get_id());
}

void AdsMediationController::StartConsentProgress(std::function<void()> onConsentFinished) {
    consentGate_.StartConsentProgress(std::move(onConsentFinished));
}

void AdsMediationController::OnDestroy() {
    Forget();
}

void AdsMediationController::Forget() {
    // The comparison matters when there is more than one controller: destroying a spare must not
    // clear the pointer to the registered one.
    if (s_instance == this) s_instance = nullptr;
}

bool AdsMediationController::IsFullscreenAdsShowing() {
    return isFullScreenAdsShowing.load();
}

int64_t AdsMediationController::LastFullscreenAdsShown() {
    return lastFullscreenAdsShown.load();
}

// Before the first advert the stored mark is 0, so the result is the whole Unix time and looks
// like a very long gap. Without an engine the current time reads as 0, and an earlier mark then
// gives a negative result.
int64_t AdsMediationController::MilisecondsFromLastFullscreenAdsShown() {
    return NowUnixMillis() - lastFullscreenAdsShown.load();
}

void AdsMediationController::MarkLastFullscreenAdsShown() {
    lastFullscreenAdsShown.store(NowUnixMillis());
}

int AdsMediationController::GetRetryDelayForCurrentAttempt(int attempt) {
    // The cap is applied before the shift, so a long run of failures cannot overflow it. Attempts
    // 1, 2 and 3 give 2, 4 and 8 seconds, attempt 5 gives 32, and attempt 9 still gives 32. Zero
    // or a negative attempt gives 1.
    const int n = std::min(5, attempt);
    const int delay = n <= 0 ? 1 : 1 << n;
    // Being offline overrides the back-off in both directions: 10 seconds replaces 2 after the
    // first failure and also replaces 32 after the fifth.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        return 10;
    }
    return delay;
}

// Read only when Init runs, so it has to be set before the controller wakes; a controller that
// already has its adapter keeps it.
void AdsMediationController::SetAdapterFactory(AdapterFactory factory) {
    Factory() = std::move(factory);
}

// Leaves the adapter factory and the registered controller as they are.
void AdsMediationController::ResetStaticsForTests() {
    isFullScreenAdsShowing.store(false);
    lastFullscreenAdsShown.store(0);
}

void AdsMediationController::Init() {
    // An empty std::function tests false, which selects the default adapter. Assigning here also
    // destroys any earlier adapter together with the handlers attached to it.
    adsMediation_ = Factory() ? Factory()() : std::make_unique<MaxAdsMediation>();
    adsMediation_->Init();
    // Handlers are attached after the adapter's own Init, so an event raised inside that call is
    // not heard. Loads are requested later, by the separate Init method of each format.
    SubscribeToAdapter();
}

// The handlers capture a plain this. That holds because the controller owns the adapter storing
// them and destroys it first in its destructor.
void AdsMediationController::SubscribeToAdapter() {
    BaseAdsMediation& a = *adsMediation_;
    a.OnInterstitialClosed.Add([this] { OnInterstitialClosed(); });
    a.OnInterstitialDisplayFailed.Add([this] { OnInterstitialDisplayFailed(); });
    a.OnInterstitialLoadFailed.Add([this] { OnInterstitialLoadFailed(); });
    a.OnInterstitialLoaded.Add(
        [this](const std::string& network) { OnInterstitialLoaded(network); });
    a.OnRewardedClosed.Add([this] { OnRewardedClosed(); });
    a.OnRewardedDisplayFailed.Add([this] { OnRewardedDisplayFailed(); });
    a.OnRewardedLoaded.Add([this](const std::string& network) { OnRewardedLoaded(network); });
    a.OnRewardedLoadFailed.Add([this] { OnRewardedLoadFailed(); });
    // Success and close are separate events: this one only records the reward, and the close is
    // what completes the request.
    a.OnRewardedSuccess.Add([this] { OnRewardedSuccess(); });
    // Banner loads need no reaction; the subscriptions keep the adapter's contract complete.
    a.OnBannerLoaded.Add([] {});
    a.OnBannerLoadFailed.Add([] {});
    a.OnRewardedInterstitialClosed.Add([this] { OnRewardedInterstitialClosed(); });
    a.OnRewardedInterstitialDisplayFailed.Add([this] { OnRewardedInterstitialDisplayFailed(); });
    a.OnRewardedInterstitialLoaded.Add([this] { OnRewardedInterstitialLoaded(); });
    a.OnRewardedInterstitialLoadFailed.Add([this] { OnRewardedInterstitialLoadFailed(); });
    a.OnRewardedInterstitialSuccess.Add([this] { OnRewardedInterstitialSuccess(); });
}

void AdsMediationController::OnMainThread(std::function<void(AdsMediationController&)> work) {
    // Inline work finishes before OnMainThread returns, while queued work runs after the caller
    // has moved on. Callers must be correct in both orders.
    if (std::this_thread::get_id() == mainThread.load()) {
        work(*this);
        return;
    }
    auto* dispatcher = ZarvoFoundation::ZarvoMainThreadDispatcher::Instance();
    if (!dispatcher) return;  // the game is closing: the dispatcher said so
    // The queued work holds a Ref rather than this, because the controller may be destroyed before
    // the dispatcher gets to it.
    engine::Ref<AdsMediationController> self(this);
    dispatcher->Enqueue([self, work = std::move(work)] {
        if (AdsMediationController* controller = self.get()) work(*controller);
    });
}

// Takes a pointer to the routine, not a routine already made, so that the coroutine is both
// created and started on the main thread even when the failure was reported on a service thread.
void AdsMediationController::StartOnMainThread(
    engine::Routine (AdsMediationController::*routine)(double), double delay) {
    OnMainThread(
        [routine, delay](AdsMediationController& c) { c.StartCoroutine((c.*routine)(delay)); });
}

// --- Interstitials ---

void AdsMediationController::InitInterstitial() {
    adsMediation_->InitInterstitial();
    adsMediation_->LoadInterstitial();
}

void AdsMediationController::LoadInterstitial() {
    adsMediation_->LoadInterstitial();
}

bool AdsMediationController::IsInterstitialAvailable() const {
    return adsMediation_->IsInterstitialAvailable();
}

void AdsMediationController::ShowInterstitial(const std::string& placement,
                                              FinishedCallback onFinished) {
    // Stored before the adapter is called, since the adapter could report the outcome from inside
    // ShowInterstitial.
    onIntersititalFinished = std::move(onFinished);
    // Raised only when an advert is ready to appear. The flag is lowered by the events that end a
    // show, so raising it with nothing to show could leave it up.
    if (adsMediation_->IsInterstitialAvailable()) isFullScreenAdsShowing.store(true);
    adsMediation_->ShowInterstitial(placement);
}

void AdsMediationController::OnInterstitialLoaded(const std::string& networkName) {
    {
        // The name is written on the adapter's thread and may be read on another at the same
        // moment, and a std::string cannot be shared that way without a lock.
        std::lock_guard lock(networkMutex_);
        loadedInterstitialNetwork = networkName;
    }
    // A successful load ends the run of failures, so the next failure waits 2 seconds again.
    interstitialRetryAttempt.store(0);
}

void AdsMediationController::OnInterstitialLoadFailed() {
    // The incremented value is used, so the first failure counts as attempt 1. The counter is
    // atomic because the event may arrive on a service thread.
    const int attempt = ++interstitialRetryAttempt;
    StartOnMainThread(&AdsMediationController::IELoadInterstitialDelay,
                      GetRetryDelayForCurrentAttempt(attempt));
}

// One link in the retry chain: wait, then load. Another failure event brings another wait with a
// higher attempt number, and a successful load ends the chain.
engine::Routine AdsMediationController::IELoadInterstitialDelay(double delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    adsMediation_->LoadInterstitial();
}

void AdsMediationController::OnInterstitialClosed() {
    EndInterstitialShow(true);
}

void AdsMediationController::OnInterstitialDisplayFailed() {
    EndInterstitialShow(false);
}

// Shared end of an interstitial show, for a close as well as a failed display; only the value
// given to the callback differs.
void AdsMediationController::EndInterstitialShow(bool success) {
    // The time is stamped before the flag is lowered, so a reader that finds the flag down and
    // then reads the time gets the end of this show, not of the one before. AppOpenAdManager reads
    // them in that order.
    MarkLastFullscreenAdsShown();
    {
        std::lock_guard lock(networkMutex_);
        loadedInterstitialNetwork = "none";
    }
    isFullScreenAdsShowing.store(false);
    // The callback is taken when it runs, so that one request hears one outcome even if the
    // service reports twice.
    OnMainThread([success](AdsMediationController& c) {
        FinishedCallback finished = std::move(c.onIntersititalFinished);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. This
        // happens before the call, so a callback that requests another show can store a new one
        // without having it wiped.
        c.onIntersititalFinished = nullptr;
        if (finished) finished(success);
    });
    // On the main thread the callback has already run by now; from a service thread it may still
    // be waiting in the queue.
    adsMediation_->LoadInterstitial();
}

// --- Rewarded adverts ---

void AdsMediationController::InitRewardedAds() {
    adsMediation_->InitRewardedAds();
    adsMediation_->LoadRewardedAds();
}

void AdsMediationController::LoadRewardedAds() {
    adsMediation_->LoadRewardedAds();
}

bool AdsMediationController::IsRewardedAvailable() const {
    return adsMediation_->IsRewardedAdsAvailable();
}

void AdsMediationController::ShowRewardedAds(const std::string& placement,
                                             ShowFailedCallback onShowFailed,
                                             FinishedCallback onFinished) {
    // Drops a reward left over from an earlier show, which would otherwise be credited to this
    // one.
    gotRewarded.store(false);
    onRewardedShowFailed = std::move(onShowFailed);
    onRewardedFinished = std::move(onFinished);
    if (adsMediation_->IsRewardedAdsAvailable()) isFullScreenAdsShowing.store(true);
    adsMediation_->ShowRewardedAds(placement);
}

void AdsMediationController::OnRewardedLoaded(const std::string& networkName) {
    {
        std::lock_guard lock(networkMutex_);
        loadedRewardedNetwork = networkName;
    }
    rewardedRetryAttempt.store(0);
    // Raised after networkMutex_ is released, so a listener may call LoadedRewardedNetwork, which
    // takes the same non-recursive mutex, without a deadlock.
    OnRewarededReady.Invoke(true);
}

void AdsMediationController::OnRewardedLoadFailed() {
    const int attempt = ++rewardedRetryAttempt;
    StartOnMainThread(&AdsMediationController::IELoadRewardedAdsDelay,
                      GetRetryDelayForCurrentAttempt(attempt));
}

engine::Routine AdsMediationController::IELoadRewardedAdsDelay(double delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    adsMediation_->LoadRewardedAds();
}

void AdsMediationController::OnRewardedSuccess() {
    gotRewarded.store(true);
}

// Does not lower the full-screen flag: that waits for the coroutine, so the advert still counts as
// showing until the next frame.
void AdsMediationController::OnRewardedClosed() {
    MarkLastFullscreenAdsShown();
    {
        std::lock_guard lock(networkMutex_);
        loadedRewardedNetwork = "none";
    }
    adsMediation_->LoadRewardedAds();
    OnMainThread(
        [](AdsMediationController& c) { c.StartCoroutine(c.InvokeRewardedClosedWithDelay()); });
}

engine::Routine AdsMediationController::InvokeRewardedClosedWithDelay() {
    // A reward reported just after the close still counts when it comes within this frame.
    co_await engine::NextFrame();
    isFullScreenAdsShowing.store(false);
    FinishedCallback finished = std::move(onRewardedFinished);
    onRewardedFinished = nullptr;
    // The reward is read only now, after the frame's wait. If the close arrives first and the
    // success event follows before this line, the callback still receives true.
    if (finished) finished(gotRewarded.load());
    gotRewarded.store(false);
}

void AdsMediationController::OnRewardedDisplayFailed() {
    MarkLastFullscreenAdsShown();
    {
        std::lock_guard lock(networkMutex_);
        loadedRewardedNetwork = "none";
    }
    adsMediation_->LoadRewardedAds();
    // There is no reward to wait for after a failed display, so the flag drops at once instead of
    // a frame later.
    isFullScreenAdsShowing.store(false);
    OnMainThread([](AdsMediationController& c) {
        ShowFailedCallback failed = std::move(c.onRewardedShowFailed);
        c.onRewardedShowFailed = nullptr;
        if (failed) failed();
    });
}

// --- Rewarded interstitials ---

void AdsMediationController::InitRewardedInterstitialAds() {
    adsMediation_->InitRewardedInterstitialAds();
    adsMediation_->LoadRewardedInterstitial();
}

void AdsMediationController::LoadRewardedInterstitialAds() {
    adsMediation_->LoadRewardedInterstitial();
}

bool AdsMediationController::IsRewardedInterstitialAvailable() const {
    return adsMediation_->IsRewardedInterstitialAvailable();
}

void AdsMediationController::ShowRewardedInterstitial(const std::string& placement,
                                                      ShowFailedCallback onShowFailed,
                                                      FinishedCallback onFinished) {
    // The same flag serves the plain rewarded format, so this also clears a reward recorded by
    // that one.
    gotRewarded.store(false);
    onRewardedInterstitialShowFailed = std::move(onShowFailed);
    onRewardedInterstitialFinished = std::move(onFinished);
    if (adsMediation_->IsRewardedInterstitialAvailable()) isFullScreenAdsShowing.store(true);
    adsMediation_->ShowRewardedInterstitial(placement);
}

// This event carries no network name, so only the failure count is reset.
void AdsMediationController::OnRewardedInterstitialLoaded() {
    rewardedInterstitialRetryAttempt.store(0);
}

void AdsMediationController::OnRewardedInterstitialLoadFailed() {
    const int attempt = ++rewardedInterstitialRetryAttempt;
    StartOnMainThread(&AdsMediationController::LoadRewardedInterstitialWithDelay,
                      GetRetryDelayForCurrentAttempt(attempt));
}

engine::Routine AdsMediationController::LoadRewardedInterstitialWithDelay(double delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    adsMediation_->LoadRewardedInterstitial();
}

void AdsMediationController::OnRewardedInterstitialSuccess() {
    gotRewarded.store(true);
}

void AdsMediationController::OnRewardedInterstitialClosed() {
    MarkLastFullscreenAdsShown();
    adsMediation_->LoadRewardedInterstitial();
    OnMainThread([](AdsMediationController& c) {
        c.StartCoroutine(c.InvokeRewardedInterstitialClosedWithDelay());
    });
}

engine::Routine AdsMediationController::InvokeRewardedInterstitialClosedWithDelay() {
    co_await engine::NextFrame();
    // Lowered just before the callback, so game code run from it already sees the full-screen
    // advert as over.
    isFullScreenAdsShowing.store(false);
    // Unlike the rewarded close, the reward flag is left for the next show request to clear.
    FinishedCallback finished = std::move(onRewardedInterstitialFinished);
    onRewardedInterstitialFinished = nullptr;
    if (finished) finished(gotRewarded.load());
}

void AdsMediationController::OnRewardedInterstitialDisplayFailed() {
    MarkLastFullscreenAdsShown();
    isFullScreenAdsShowing.store(false);
    OnMainThread([](AdsMediationController& c) {
        ShowFailedCallback failed = std::move(c.onRewardedInterstitialShowFailed);
        c.onRewardedInterstitialShowFailed = nullptr;
        if (failed) failed();
    });
}

// --- Banner and MREC ---

namespace {

// Removes the upper entry of `owner` only: an owner that pushed twice keeps its lower one.
void RemoveTopEntryOf(std::vector<BannerAppearance>& stack, engine::GameObject* owner) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->ownerObject.get() == owner) {
            // Turns the reverse iterator into the forward one for the same element. With the stack
            // A, B, A and owner A, the match is the last entry and A, B remains; popping A again
            // leaves B. The return must follow, because erase invalidates the iterators.
            stack.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace

void AdsMediationController::PushBannerAppearance(engine::GameObject* ownerObject,
                                                  BannerPosition position, bool show,
                                                  bool shouldShow, bool showCollapsibleBanner) {
    // One flag for the whole stack, not kept per entry: the latest push or pop decides it for
    // whichever entry is on top.
    _shouldShowBanner = shouldShow;
    _bannerAppearances.emplace_back(ownerObject, position, show, showCollapsibleBanner);
    UpdateBannerAppearance();
}

void AdsMediationController::PopBannerAppearance(engine::GameObject* ownerObject, bool shouldShow) {
    _shouldShowBanner = shouldShow;
    // An owner below the top can leave without changing which entry decides, and an owner with no
    // entry changes nothing but the flag.
    RemoveTopEntryOf(_bannerAppearances, ownerObject);
    UpdateBannerAppearance();
}

// An empty stack hides the banner; _shouldShowBanner keeps its last value.
void AdsMediationController::ClearBannerAppearance() {
    _bannerAppearances.clear();
    UpdateBannerAppearance();
}

void AdsMediationController::UpdateBannerAppearance() {
    // Emptiness is tested first because back() on an empty vector is undefined. If A asks for a
    // shown banner and B then pushes with show false, the banner hides; popping B with shouldShow
    // true brings A's back.
    if (!_bannerAppearances.empty() && _bannerAppearances.back().isShown && _shouldShowBanner) {
        const BannerAppearance& top = _bannerAppearances.back();
        adsMediation_->ShowBanner(top.position, top.showCollapsibleBanner);
    } else {
        adsMediation_->HideBanner();
    }
}

void AdsMediationController::PushMrecAppearance(engine::GameObject* ownerObject,
                                                BannerPosition position, bool show,
                                                bool shouldShow) {
    _shouldShowMrec = shouldShow;
    // The entry type is shared with banners, so the collapsible field needs a value;
    // UpdateMrecAppearance does not read it.
    _mrecAppearances.emplace_back(ownerObject, position, show, false);
    UpdateMrecAppearance();
}

void AdsMediationController::PopMrecAppearance(engine::GameObject* ownerObject, bool shouldShow) {
    _shouldShowMrec = shouldShow;
    RemoveTopEntryOf(_mrecAppearances, ownerObject);
    UpdateMrecAppearance();
}

void AdsMediationController::ClearMrecAppearance() {
    _mrecAppearances.clear();
    UpdateMrecAppearance();
}

// Works from its own stack and flag, so hiding the banner does not affect the MREC, nor the
// reverse.
void AdsMediationController::UpdateMrecAppearance() {
    if (!_mrecAppearances.empty() && _mrecAppearances.back().isShown && _shouldShowMrec) {
        adsMediation_->ShowMrec(_mrecAppearances.back().position);
    } else {
        adsMediation_->HideMrec();
    }
}

// The stack does not learn of this call, so the next push, pop or clear applies its own top entry
// over it.
void AdsMediationController::ShowBanner(BannerPosition position, bool showCollapsibleBanner) {
    adsMediation_->ShowBanner(position, showCollapsibleBanner);
}

void AdsMediationController::HideBanner() {
    adsMediation_->HideBanner();
}

void AdsMediationController::ShowMrec(BannerPosition position) {
    adsMediation_->ShowMrec(position);
}

void AdsMediationController::HideMrec() {
    adsMediation_->HideMrec();
}

// --- Read-outs ---

std::string AdsMediationController::LoadedInterstitialNetwork() const {
    // The string is copied while the lock is held; a returned reference would be read after its
    // release.
    std::lock_guard lock(networkMutex_);
    return loadedInterstitialNetwork;
}

std::string AdsMediationController::LoadedRewardedNetwork() const {
    std::lock_guard lock(networkMutex_);
    return loadedRewardedNetwork;
}

bool AdsMediationController::CollapsibleBannerEnabled() const {
    return ZarvoFoundation::ZarvoData::CollapsibleBannerEnabled();
}

bool AdsMediationController::CollapsibleBannerFallbackEnabled() const {
    return ZarvoFoundation::ZarvoData::CollapsibelBannerFallbackEnabled();
}
