/*
 * Runs interstitial, rewarded, app-open, banner and MREC adverts through one mediation service.
 * Init fetches the service, registers the listener and starts it; when the SDK reports ready,
 * loading begins, except for the banner, which needs its own InitBanner call. Service callbacks
 * are queued to the main thread and sorted by OnServiceCallback; the handler for the format then
 * reports to analytics, answers the waiting request, and loads again or retries after a growing
 * delay. Each full-screen format has one callback slot, and the shared isShowingAd flag keeps an
 * app-open advert from being requested over another advert.
 */
#include "kit/AdManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/save/PlayerPrefs.h"
#include "kit/Advertisements.h"
#include "kit/AppMainThread.h"
#include "kit/FireBaseManager.h"
#include "kit/common.h"
#include "platform/InstalledService.h"
#include "platform/analytics/IAnalyticsService.h"
#include "platform/mediation/IMediationService.h"
#include "tools/Debug.h"

using platform::MediationAdFormat;
using platform::MediationAdInfo;
using platform::MediationCallback;

namespace Kestrin {

// The service's listener: it only hands each callback to the main thread, where it is dropped
// when the manager has gone.
class AdManager::ServiceListener : public platform::IMediationListener {
public:
    explicit ServiceListener(AdManager* owner) : owner_(owner) {}

    void OnMediationInitialized() override {
        AppMainThread::AddJob([owner = owner_] {
            if (AdManager* manager = owner.get()) manager->OnSdkInitialized();
        });
    }
    void OnMediationCallback(MediationCallback callback, MediationAdFormat format,
                             const MediationAdInfo& info) override {
        // The info arrives by reference and the job may run after the service's call has returned,
        // so the job carries its own copy.
        AppMainThread::AddJob([owner = owner_, callback, format, info] {
            if (AdManager* manager = owner.get())
                manager->OnServiceCallback(callback, format, info);
        });
    }

private:
    // Set once and only read afterwards, so service threads may copy it.
    const engine::Ref<AdManager> owner_;
};

namespace {

bool IsBlank(const std::string& text) {
    // Empty text counts as blank, because all_of is true for an empty range. The character is
    // taken as unsigned because isspace is undefined for negative values, which bytes above 127
    // can be in a plain char.
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

bool Online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

constexpr const char* kInterCallbackError = "[3rdLib]==> Faild invoke callback inter, error: ";
constexpr const char* kRewardCallbackError = "[3rdLib]==> Faild invoke callback reward, error: ";
constexpr const char* kAppOpenCallbackError = "[3rdLib]==>Callback ad open error: ";

// Runs a caller's callback; what it throws is logged as `error` + the exception's text + `end`,
// so a faulty listener never takes the advert flow down with it.
template <typename Callback, typename... Args>
void InvokeLogged(const Callback& callback, const char* error, const char* end, Args... args) {
    // An empty callback is a normal case: OnApplicationPause passes nullptr. Calling an empty
    // std::function would throw std::bad_function_call, which would then be logged as a listener's
    // error.
    if (!callback) return;
    try {
        callback(args...);
    } catch (const std::exception& e) {
        Debug::LogError(std::string(error) + e.what() + end);
    }
}

// As InvokeLogged, for a one-shot callback held in `slot`: the slot is empty before it runs, so
// the callback may ask again.
template <typename Callback, typename... Args>
void TakeAndInvoke(Callback& slot, const char* error, const char* end, Args... args) {
    Callback callback = std::move(slot);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly; the show methods test it to learn whether a request is still open.
    slot = nullptr;
    InvokeLogged(callback, error, end, args...);
}

// The service reports no error codes of its own: a failed load had no advert to fill it.
constexpr const char* kLoadErrorCode = "NoFill";
constexpr const char* kDisplayErrorCode = "AdDisplayFailed";

}  // namespace

// Both are defined here, after ServiceListener, because the unique_ptr that owns the listener
// needs the complete type to delete it.
AdManager::AdManager() = default;
AdManager::~AdManager() = default;

// The delay doubles with each failure until the exponent reaches kMaxRetryExponent. Callers raise
// their counter first, so below that cap the first failure waits 2 seconds, the second 4 and the
// third 8.
double AdManager::RetryDelaySeconds(int attempt) {
    return std::pow(2.0, std::min(kMaxRetryExponent, attempt));
}

const char* AdManager::BannerPositionName(platform::MediationViewAnchor anchor) {
    using platform::MediationViewAnchor;
    switch (anchor) {
        case MediationViewAnchor::TopCenter:
            return "TopCenter";
        case MediationViewAnchor::BottomCenter:
            return "BottomCenter";
        case MediationViewAnchor::Centered:
            return "Centered";
        case MediationViewAnchor::TopLeft:
            return "TopLeft";
        case MediationViewAnchor::TopRight:
            return "TopRight";
        case MediationViewAnchor::BottomLeft:
            return "BottomLeft";
        case MediationViewAnchor::BottomRight:
            return "BottomRight";
        case MediationViewAnchor::CenterLeft:
            return "CenterLeft";
        case MediationViewAnchor::CenterRight:
            return "CenterRight";
    }
    return "BottomCenter";
}

void AdManager::OnDestroy() {
    // The service must not call into a listener that is gone.
    if (service_ && listener_) service_->SetListener(nullptr);
    listener_.reset();
    // With the pointer cleared, later loads return early and the readiness checks answer false.
    service_ = nullptr;
}

// The callback runs as soon as the service has been asked to start, not when the SDK is ready;
// OnSdkInitialized handles that later. From here on, OnApplicationPause also reacts to the app
// coming back.
void AdManager::Init(std::function<void()> onInitDone) {
    Debug::Log("[3rdLib]==========> Ad start Init! <==========");
    StartService();
    listeningToAppState_ = true;
    if (onInitDone) onInitDone();
}

void AdManager::StartService() {
    // A stored value other than 0 switches off banner, MREC and interstitial, here and in
    // Advertisements if it exists. Rewarded and app-open adverts have switches of their own, which
    // this leaves alone.
    if (engine::PlayerPrefs::GetInt(Ultility::common::REMOVE_ADS_KEY, 0) != 0) {
        _isOffBanner = _isOffMrec = _isOffInter = true;
        if (Advertisements* direct = Advertisements::Instant()) {
            direct->is_offBanner = direct->is_offMrec = direct->is_offInter = true;
        }
    }
    // There is one retry counter for each app-open unit, at the same index: three units give {0,
    // 0, 0}. The unit list therefore has to be filled in before Init.
    AdOpenRetryAttemp.assign(_OpenAdUnitIDs.size(), 0);
    service_ = platform::InstalledService<platform::IMediationService>::Get();
    // Without a service the manager stays usable: loads do nothing, and a show request takes its
    // "no advert" path.
    if (!service_) {
        Debug::LogError("[3rdLib]==> No mediation service: the kit shows no adverts <==");
        return;
    }
    listener_ = std::make_unique<ServiceListener>(this);
    // The listener goes in before Initialize, so the ready report cannot come while nobody is
    // listening.
    service_->SetListener(listener_.get());
    service_->Initialize();
}

void AdManager::OnSdkInitialized() {
    Debug::Log("[3rdLib]==> MAX SDK Initialized <==");
    // The flag is set before the formats are started, because the setup coroutines of the MREC and
    // the banner poll it. With it already set, the InitMrec call below gets past its wait at once.
    _isSDKMaxInitDone = true;
    InitAppOpen();
    if (!_isOffInter) InitInterstitial();
    // This is called without testing _isOffMrec, because the job queued by InitMrec tests it just
    // before making the view.
    InitMrec();
    if (!_isOffReward) InitRewarded();
}

void AdManager::OnServiceCallback(MediationCallback callback, MediationAdFormat format,
                                  const MediationAdInfo& info) {
    // Revenue and clicks are taken out first because they are handled alike for the formats; the
    // handlers below list them just to complete their switches.
    if (callback == MediationCallback::RevenuePaid) {
        OnRevenuePaid(info);
        return;
    }
    if (callback == MediationCallback::Clicked) {
        OnClicked(format, info);
        return;
    }
    switch (format) {
        case MediationAdFormat::Interstitial:
            OnInterstitialCallback(callback, info);
            return;
        case MediationAdFormat::Rewarded:
            OnRewardedCallback(callback, info);
            return;
        case MediationAdFormat::AppOpen:
            OnAppOpenCallback(callback, info);
            return;
        case MediationAdFormat::Banner:
        case MediationAdFormat::Mrec:
            OnViewCallback(callback, format, info);
            return;
    }
}

// Interstitials.

void AdManager::InitInterstitial() {
    LoadInterstitial();
}

// The outcome comes back through OnInterstitialCallback, which is also what calls this again after
// a failure or once an advert has been used up.
void AdManager::LoadInterstitial() {
    if (!service_) return;
    Debug::Log("[3rdLib]==>Start load Interstitial " + _InterstitialAdUnitID + " <==");
    Report(AD_TYPE::inter, AD_STATE::load, "");
    service_->LoadAd(MediationAdFormat::Interstitial, _InterstitialAdUnitID);
}

// Follows one interstitial from load to close. A load failure waits before the next try, while a
// failed display and a normal close ask for the next advert at once. Both of those also answer the
// open request and clear isShowingAd; without that, app-open adverts would stay blocked.
void AdManager::OnInterstitialCallback(MediationCallback callback, const MediationAdInfo& info) {
    switch (callback) {
        case MediationCallback::Loaded:
            Debug::Log("[3rdLib]==> Interstitial loaded <==");
            Report(AD_TYPE::inter, AD_STATE::load_done, info.networkName);
            // Success restarts the backoff, so the next failure waits 2 seconds again and not the
            // delay reached earlier.
            interstitialRetryAttempt = 0;
            return;
        case MediationCallback::LoadFailed:
            ++interstitialRetryAttempt;
            Debug::LogError(
                std::string("[3rdLib]==> Interstitial failed to load with error code: ") +
                kLoadErrorCode + " <==");
            Report(AD_TYPE::inter, AD_STATE::load_fail, "");
            Invoke(RetryDelaySeconds(interstitialRetryAttempt),
                   [](AdManager& m) { m.LoadInterstitial(); });
            return;
        case MediationCallback::Displayed:
            Debug::Log("[3rdLib]==> Interstitial show! <==");
            Report(AD_TYPE::inter, AD_STATE::show, info.networkName);
            return;
        case MediationCallback::DisplayFailed:
            Debug::LogError(
                std::string("[3rdLib]==> Interstitial failed to display with error code: ") +
                kDisplayErrorCode + " <==");
            Report(AD_TYPE::inter, AD_STATE::show_fail, info.networkName);
            LoadInterstitial();
            // Nothing is on screen any more either way.
            isShowingAd = false;
            RunInterCallback(InterVideoState::None);
            return;
        case MediationCallback::Hidden:
            Debug::Log("[3rdLib]==> Interstitial dismissed <==");
            RunInterCallback(InterVideoState::None);
            LoadInterstitial();
            isShowingAd = false;
            return;
        // The first and last of these are taken out by OnServiceCallback, and a reward belongs to
        // rewarded adverts, so there is nothing to do.
        case MediationCallback::RevenuePaid:
        case MediationCallback::RewardReceived:
        case MediationCallback::Clicked:
            return;
    }
}

// The calls in this code pass None both after a close and after a failure, so the caller learns
// that the interstitial is over, not whether it was seen.
void AdManager::RunInterCallback(InterVideoState state) {
    TakeAndInvoke(_callbackInter, kInterCallbackError, " <==", state);
}

// Rewarded adverts.

void AdManager::InitRewarded() {
    LoadRewarded();
}

void AdManager::LoadRewarded() {
    if (!service_) return;
    Debug::Log("[3rdLib]==> Load reward Ad " + _RewardedAdUnitID + " ! <==");
    Report(AD_TYPE::reward, AD_STATE::load, "");
    service_->LoadAd(MediationAdFormat::Rewarded, _RewardedAdUnitID);
}

// Works as for interstitials, except that the caller's answer is tied to the reward and not to the
// close: RewardReceived answers Watched, a failed display answers None, and closing just drops a
// callback that is still waiting.
void AdManager::OnRewardedCallback(MediationCallback callback, const MediationAdInfo& info) {
    switch (callback) {
        case MediationCallback::Loaded:
            Report(AD_TYPE::reward, AD_STATE::load_done, info.networkName);
            rewardedRetryAttempt = 0;
            return;
        case MediationCallback::LoadFailed:
            ++rewardedRetryAttempt;
            Debug::LogError(
                std::string("[3rdLib]==> Rewarded ad failed to load with error code: ") +
                kLoadErrorCode + " <==");
            Report(AD_TYPE::reward, AD_STATE::load_fail, "");
            Invoke(RetryDelaySeconds(rewardedRetryAttempt), [](AdManager& m) { m.LoadRewarded(); });
            return;
        case MediationCallback::Displayed:
            Debug::Log("[3rdLib]==> Reward display success! <==");
            Report(AD_TYPE::reward, AD_STATE::show, info.networkName);
            return;
        case MediationCallback::DisplayFailed:
            Debug::LogError(
                std::string("[3rdLib]==> Rewarded ad failed to display with error code: ") +
                kDisplayErrorCode + " <==");
            Report(AD_TYPE::reward, AD_STATE::show_fail, info.networkName);
            LoadRewarded();
            // This is cleared before the callback runs, so a new request made from inside the
            // callback can set it again and keep it.
            isShowingAd = false;
            RunRewardCallback(RewardVideoState::None);
            return;
        case MediationCallback::RewardReceived:
            // Running the callback empties its slot, so the Hidden that follows finds nothing to
            // drop. A reward reported after Hidden would find the slot already empty and reach
            // nobody.
            RunRewardCallback(RewardVideoState::Watched);
            Debug::Log("[3rdLib]==> Reward recived!! <==");
            return;
        case MediationCallback::Hidden:
            LoadRewarded();
            // Closed without the reward: the request ends without a call.
            _callbackReward = nullptr;
            isShowingAd = false;
            Debug::Log("[3rdLib]==> Reward closed! <==");
            return;
        case MediationCallback::RevenuePaid:
        case MediationCallback::Clicked:
            return;
    }
}

void AdManager::RunRewardCallback(RewardVideoState state) {
    TakeAndInvoke(_callbackReward, kRewardCallbackError, " <==", state);
}

// App-open adverts.

void AdManager::InitAppOpen() {
    Debug::Log("[3rdLib]==> Ad open/resume init! <==");
    if (!_OpenAdUnitIDs.empty()) LoadAppOpen(0);
}

// An index outside the list is ignored. This also covers the -1 that AppOpenIndex gives for an
// unknown unit, so the Hidden case can pass its result on unchecked.
void AdManager::LoadAppOpen(int ID) {
    if (!service_ || ID < 0 || ID >= static_cast<int>(_OpenAdUnitIDs.size())) return;
    const std::string& unit = _OpenAdUnitIDs[static_cast<size_t>(ID)];
    Debug::Log("[3rdLib]==> Start load ad open/resume! ID:" + unit + " <==");
    Report(LoadedMarker(), AD_STATE::load, "");
    // A unit that still holds a ready advert is not loaded again.
    if (!service_->IsAdReady(MediationAdFormat::AppOpen, unit))
        service_->LoadAd(MediationAdFormat::AppOpen, unit);
}

// Each unit backs off by itself: if unit 0 has failed twice and unit 1 fails for the first time,
// unit 1 waits 2 seconds while unit 0 is waiting 4.
void AdManager::RetryAppOpen(int ID) {
    if (ID < 0 || ID >= static_cast<int>(AdOpenRetryAttemp.size())) return;
    const int attempt = ++AdOpenRetryAttemp[static_cast<size_t>(ID)];
    Invoke(RetryDelaySeconds(attempt), [ID](AdManager& m) { m.LoadAppOpen(ID); });
}

// Turns the unit named in a callback back into its index. If the same unit is listed twice the
// first index is returned, and -1 means it is not in the list.
int AdManager::AppOpenIndex(const std::string& unit) const {
    for (size_t i = 0; i < _OpenAdUnitIDs.size(); ++i) {
        if (_OpenAdUnitIDs[i] == unit) return static_cast<int>(i);
    }
    return -1;
}

void AdManager::OnAppOpenCallback(MediationCallback callback, const MediationAdInfo& info) {
    const int ID = AppOpenIndex(info.adUnitIdentifier);
    // This is read before the switch because the DisplayFailed case runs the caller's callback
    // before it reports, and a new ShowAdOpen made from that callback would change the marker.
    const bool opening = ShowMarker() == AD_TYPE::open;
    switch (callback) {
        case MediationCallback::Loaded:
            Debug::Log("[3rdLib]==>Load ad open/resume success! <==");
            Report(LoadedMarker(), AD_STATE::load_done, info.networkName);
            if (ID >= 0 && ID < static_cast<int>(AdOpenRetryAttemp.size()))
                AdOpenRetryAttemp[static_cast<size_t>(ID)] = 0;
            return;
        case MediationCallback::LoadFailed:
            Debug::LogError(std::string("[3rdLib]==> Load ad open/resume failed, code: ") +
                            kLoadErrorCode + " <==");
            Report(LoadedMarker(), AD_STATE::load_fail, "");
            isShowingAd = false;
            RetryAppOpen(ID);
            return;
        case MediationCallback::Displayed:
            Debug::Log("[3rdLib]==> Show ad open/resume success! <==");
            // The kind in the event comes from the loaded marker and the step from the show
            // marker, so the report has to be made before SetMarkers overwrites them both.
            Report(LoadedMarker(), opening ? AD_STATE::show_open : AD_STATE::show_resume,
                   info.networkName);
            // What follows is reported as resume, until a ShowAdOpen call with isAdOpen set marks
            // its show as an opening one again.
            SetMarkers(AD_TYPE::resume, AD_TYPE::resume);
            isShowingAd = true;
            return;
        case MediationCallback::DisplayFailed:
            Debug::LogError(std::string("[3rdLib]==> Show ad open/resume failed, code: ") +
                            kDisplayErrorCode + " <==");
            FinishAppOpenRequest(false);
            Report(LoadedMarker(), opening ? AD_STATE::show_open_fail : AD_STATE::show_resume_fail,
                   info.networkName);
            SetMarkers(AD_TYPE::resume, AD_TYPE::resume);
            isShowingAd = false;
            // A failed display counts as a failed attempt, so the unit waits out its backoff;
            // interstitial and rewarded adverts load again at once in this case.
            RetryAppOpen(ID);
            return;
        case MediationCallback::Hidden:
            Debug::Log("[3rdLib]==> Ad open/resume close! <==");
            // The request is answered when the advert closes, not when it appears, so the caller
            // can carry on with the screen clear.
            FinishAppOpenRequest(true);
            isShowingAd = false;
            if (ID >= 0 && ID < static_cast<int>(AdOpenRetryAttemp.size()))
                ++AdOpenRetryAttemp[static_cast<size_t>(ID)];
            LoadAppOpen(ID);
            return;
        case MediationCallback::RevenuePaid:
        case MediationCallback::RewardReceived:
        case MediationCallback::Clicked:
            return;
    }
}

// The caller gets true after an advert that was shown and closed, and false after a failed
// display. A request from OnApplicationPause has no callback, and InvokeLogged skips it.
void AdManager::FinishAppOpenRequest(bool shown) {
    TakeAndInvoke(_callbackOpenAD, kAppOpenCallbackError, "<==", shown);
}

// Banner and MREC views.

void AdManager::InitMrec() {
    // The manager is passed as a parameter and not captured. A coroutine keeps its parameters in
    // its own frame, but captures live in the lambda object, a temporary that is gone at the end
    // of this statement while the coroutine may still be waiting. The other coroutines here follow
    // the same rule.
    StartCoroutine([](AdManager* self) -> engine::Routine {
        while (!self->_isSDKMaxInitDone) {
            Debug::LogWarning("[3rdLib]==>Waiting Max SDK init done!<==");
            co_await engine::WaitForSecondsRealtime(kSetupPollSeconds);
        }
        // The job holds a Ref and not the plain pointer, because the manager may be destroyed
        // between queueing and running.
        AppMainThread::AddJob([owner = engine::Ref<AdManager>(self)] {
            AdManager* m = owner.get();
            // The conditions are tested here, not when InitMrec is called, because the switch or
            // the service may change during the wait.
            if (!m || m->_isOffMrec || IsBlank(m->_MrecAdUnitID) || !m->service_) return;
            m->Report(AD_TYPE::mrec, AD_STATE::load, "");
            m->CreateView(MediationAdFormat::Mrec);
            // The coroutine in ShowMrec waits for this flag before it touches the view, so it is
            // set after the view has been made.
            m->_isMrecInitDone = true;
        });
    }(this));
}

// Same course as InitMrec: wait for the SDK, then make the view in a main-thread job. It may be
// called before the SDK is ready, since the coroutine does the waiting.
void AdManager::InitBanner() {
    StartCoroutine([](AdManager* self) -> engine::Routine {
        while (!self->_isSDKMaxInitDone) {
            Debug::LogWarning("[3rdLib]==>Waiting Max SDK init done!<==");
            co_await engine::WaitForSecondsRealtime(kSetupPollSeconds);
        }
        AppMainThread::AddJob([owner = engine::Ref<AdManager>(self)] {
            AdManager* m = owner.get();
            if (!m || m->_isOffBanner || IsBlank(m->_BannerAdUnitID) || !m->service_) return;
            Debug::Log("[3rdLib]==> Init banner <==");
            m->Report(AD_TYPE::banner, AD_STATE::load, "");
            m->CreateView(MediationAdFormat::Banner);
            // The last component is the alpha: 0 makes the background fully transparent, so its
            // white does not show around a banner narrower than the screen.
            m->service_->SetViewBackgroundColor(MediationAdFormat::Banner, m->_BannerAdUnitID,
                                                engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
            // This may come before the flag is set, because ShowBanner starts a coroutine that
            // polls _isBannerInitDone and shows the view once it is true.
            if (m->_isBannerAutoShow) m->ShowBanner();
            m->_isBannerInitDone = true;
        });
    }(this));
}

// The caller must have checked service_, which is used here without a test. Just the banner has a
// configurable place; the MREC is put at the bottom centre.
void AdManager::CreateView(MediationAdFormat format) {
    const bool banner = format == MediationAdFormat::Banner;
    const std::string& unit = banner ? _BannerAdUnitID : _MrecAdUnitID;
    service_->CreateView(format, unit,
                         banner ? _bannerPosition : platform::MediationViewAnchor::BottomCenter);
}

void AdManager::OnViewCallback(MediationCallback callback, MediationAdFormat format,
                               const MediationAdInfo& info) {
    const bool banner = format == MediationAdFormat::Banner;
    const AD_TYPE type = banner ? AD_TYPE::banner : AD_TYPE::mrec;
    const std::string& unit = banner ? _BannerAdUnitID : _MrecAdUnitID;
    switch (callback) {
        case MediationCallback::Loaded:
            // A loaded view is shown again if the game has asked for it and not hidden it since. A
            // retry destroys the view and makes a new one, so an earlier ShowView call cannot be
            // counted on.
            if (banner && _isBannerCurrentlyAllow) ShowBanner();
            if (!banner && _isMrecCurrentlyAllow) ShowMrec();
            Debug::Log(std::string(banner ? "[3rdLib]==> Banner ad loaded "
                                          : "[3rdLib]==> Mrec ad loaded ") +
                       unit + " <==");
            Report(type, AD_STATE::load_done, info.networkName);
            return;
        case MediationCallback::LoadFailed: {
            Debug::LogError(
                std::string(banner ? "[3rdLib]==>Banner ad failed to load with error code: "
                                   : "[3rdLib]==>Mrec ad failed to load with error code: ") +
                kLoadErrorCode + " <==");
            Report(type, AD_STATE::load_fail, "");
            // Taken by reference so that the increment lands in the manager's own counter for this
            // kind of view.
            int& attempt = banner ? bannerRetryAttempt : mrecRetryAttempt;
            ++attempt;
            // A view loads by being made, so loading again makes it afresh.
            Invoke(RetryDelaySeconds(attempt), [format](AdManager& m) {
                // The service is tested again because OnDestroy may have cleared it during the
                // delay. The unit is looked up afresh too, as the job carries the format alone.
                if (!m.service_) return;
                const std::string& unit =
                    format == MediationAdFormat::Banner ? m._BannerAdUnitID : m._MrecAdUnitID;
                m.service_->DestroyView(format, unit);
                m.CreateView(format);
            });
            return;
        }
        case MediationCallback::Displayed:
        case MediationCallback::DisplayFailed:
        case MediationCallback::Hidden:
        case MediationCallback::RevenuePaid:
        case MediationCallback::RewardReceived:
        case MediationCallback::Clicked:
            return;
    }
}

void AdManager::OnClicked(MediationAdFormat format, const MediationAdInfo& info) {
    // The starting values are those of an interstitial, which is why that case below just logs.
    AD_TYPE type = AD_TYPE::inter;
    std::function<void()>* callback = &_interClickCallback;
    switch (format) {
        case MediationAdFormat::Banner:
            Debug::Log("[3rdLib]==> Banner ad clicked <==");
            type = AD_TYPE::banner;
            callback = &_bannerClickCallback;
            break;
        case MediationAdFormat::Mrec:
            Debug::Log("[3rdLib]==> Mrec ad clicked <==");
            type = AD_TYPE::mrec;
            callback = &_mRecClickCallback;
            break;
        case MediationAdFormat::Interstitial:
            Debug::Log("[3rdLib]==> Inter ad clicked <==");
            break;
        case MediationAdFormat::Rewarded:
            Debug::Log("[3rdLib]==> Reward clicked! <==");
            type = AD_TYPE::reward;
            callback = &_rewardClickCallback;
            break;
        case MediationAdFormat::AppOpen:
            Debug::Log("[3rdLib]==>Click open/resume success! <==");
            // Open and resume adverts arrive under the same service format, so the marker decides
            // which of the two the click is reported as.
            type = LoadedMarker();
            callback = &_adOpenClickCallback;
            break;
    }
    if (FireBaseManager* analytics = FireBaseManager::Recorded())
        analytics->LogEventClickAds(type, info.networkName);
    // A click callback is used up by the first click; to hear of the next one the game has to
    // assign it again.
    TakeAndInvoke(*callback, "[3rdLib]==> Faild invoke callback click, error: ", " <==");
}

// Replaces a callback that is still waiting, and returns the manager so that assignments can be
// chained, as in AssignClickCallBackBanner(a).AssignClickCallBackMrec(b). The four methods below
// work the same way for their own slots.
AdManager& AdManager::AssignClickCallBackBanner(std::function<void()> callback) {
    _bannerClickCallback = std::move(callback);
    return *this;
}

AdManager& AdManager::AssignClickCallBackMrec(std::function<void()> callback) {
    _mRecClickCallback = std::move(callback);
    return *this;
}

AdManager& AdManager::AssignClickCallBackInter(std::function<void()> callback) {
    _interClickCallback = std::move(callback);
    return *this;
}

AdManager& AdManager::AssignClickCallBackReward(std::function<void()> callback) {
    _rewardClickCallback = std::move(callback);
    return *this;
}

AdManager& AdManager::AssignClickCallBackAdOpne(std::function<void()> callback) {
    _adOpenClickCallback = std::move(callback);
    return *this;
}

// Goes straight to the analytics service and not through FireBaseManager as the other events do;
// with no such service installed the event is dropped.
void AdManager::OnRevenuePaid(const MediationAdInfo& info) {
    platform::IAnalyticsService* analytics =
        platform::InstalledService<platform::IAnalyticsService>::Get();
    if (!analytics) return;
    analytics->LogEvent(_paid_ad_revenue, {{"ad_platform", "AppLovin"},
                                           {"ad_source", info.networkName},
                                           {"ad_unit_name", info.adUnitIdentifier},
                                           {"ad_format", info.formatName},
                                           {"value", info.revenue},
                                           {"deviceID", Ultility::common::deviceId},
                                           {"currency", "USD"}});
}

// Requests.

void AdManager::ShowInterstitial(InterCallback callback, bool showNoAds) {
    if (_isOffInter) return;
    // One request at a time: a second one while the first is on screen would take its answer.
    if (Online() && InterstitialIsLoaded() && !_callbackInter) {
        _callbackInter = std::move(callback);
        // Set at the request, before the advert is confirmed on screen, so a resume event in
        // between cannot put an app-open advert on top of it.
        isShowingAd = true;
        service_->ShowAd(MediationAdFormat::Interstitial, _InterstitialAdUnitID, "", "");
        return;
    }
    // Nothing can be shown, so the caller is answered within this same call and can go on. The
    // callback is still intact here, because the branch that moves it away has returned.
    InvokeLogged(callback, kInterCallbackError, " <==", InterVideoState::None);
    ShowNoAdNotice(showNoAds);
}

// Same steps as ShowInterstitial, with its own slot. The caller should give the reward on Watched
// alone: None arrives when no advert could be shown or its display failed.
void AdManager::ShowRewardVideo(RewardCallback callback, bool showNoAds) {
    if (_isOffReward) return;
    if (Online() && VideoRewardIsLoaded() && !_callbackReward) {
        _callbackReward = std::move(callback);
        isShowingAd = true;
        service_->ShowAd(MediationAdFormat::Rewarded, _RewardedAdUnitID, "", "");
        return;
    }
    InvokeLogged(callback, kRewardCallbackError, " <==", RewardVideoState::None);
    ShowNoAdNotice(showNoAds);
}

// The popup is optional, and an unset one is skipped. This code just switches it on; hiding it
// again is left to others.
void AdManager::ShowNoAdNotice(bool showNoAds) {
    if (!showNoAds) return;
    if (engine::GameObject* notice = _popUpNoAd.get()) notice->SetActive(true);
}

void AdManager::ShowAdOpen(int ID, bool isAdOpen, OpenCallback callback) {
    // Launch and resume adverts share their units but have separate switches, and isAdOpen picks
    // the one that applies.
    if (isAdOpen ? _isOffAdsOpen : _isOffAdsResume) return;
    // Covers the return from an interstitial or rewarded advert, which can itself look like the
    // app resuming; showing an app-open advert then would stack two adverts.
    if (isShowingAd) {
        SetMarkers(LoadedMarker(), AD_TYPE::resume);
        return;
    }
    // AdsOpenIsLoaded also checks the service and the range of ID, so the call and the index below
    // need no tests of their own.
    if (Online() && AdsOpenIsLoaded(ID)) {
        // The markers are set before ShowAd because OnAppOpenCallback reads them to tell an
        // opening advert from a resume one. The loaded marker is written back unchanged.
        SetMarkers(LoadedMarker(), isAdOpen ? AD_TYPE::open : AD_TYPE::resume);
        service_->ShowAd(MediationAdFormat::AppOpen, _OpenAdUnitIDs[static_cast<size_t>(ID)], "",
                         "");
        _callbackOpenAD = std::move(callback);
        return;
    }
    // No advert will appear, so the show marker goes back to resume and the caller hears false at
    // once.
    SetMarkers(LoadedMarker(), AD_TYPE::resume);
    InvokeLogged(callback, kAppOpenCallbackError, "<==", false);
}

// Uses the last unit of the list as the resume advert: with three units that is index 2, with a
// single one it is index 0, the same unit that InitAppOpen loads.
void AdManager::ShowAdOpen(OpenCallback callback) {
    if (_OpenAdUnitIDs.empty()) return;
    ShowAdOpen(static_cast<int>(_OpenAdUnitIDs.size()) - 1, false, std::move(callback));
}

void AdManager::OnApplicationPause(bool paused) {
    // Reacts to the return to the app, when paused is false, and not to leaving it. Before Init
    // has run, such events are ignored.
    if (!listeningToAppState_ || paused || _OpenAdUnitIDs.empty()) return;
    ShowAdOpen(static_cast<int>(_OpenAdUnitIDs.size()) - 1, false, nullptr);
}

// May be called before the banner exists: the coroutine polls until InitBanner's job has made the
// view, then shows it.
void AdManager::ShowBanner() {
    if (_isOffBanner) return;
    StartCoroutine([](AdManager* self) -> engine::Routine {
        while (!self->_isBannerInitDone)
            co_await engine::WaitForSecondsRealtime(kSetupPollSeconds);
        Debug::Log("[3rdLib]==> show banner <==");
        // Besides recording the wish, this lets OnViewCallback show the banner again whenever it
        // reports a load.
        self->_isBannerCurrentlyAllow = true;
        if (!IsBlank(self->_BannerAdUnitID) && self->service_)
            self->service_->ShowView(MediationAdFormat::Banner, self->_BannerAdUnitID);
    }(this));
}

// The MREC counterpart of ShowBanner, waiting for the flag that InitMrec's job sets.
void AdManager::ShowMrec() {
    if (_isOffMrec) return;
    StartCoroutine([](AdManager* self) -> engine::Routine {
        while (!self->_isMrecInitDone)
            co_await engine::WaitForSecondsRealtime(kSetupPollSeconds);
        Debug::Log("[3rdLib]==> show mrec <==");
        self->_isMrecCurrentlyAllow = true;
        if (!IsBlank(self->_MrecAdUnitID) && self->service_)
            self->service_->ShowView(MediationAdFormat::Mrec, self->_MrecAdUnitID);
    }(this));
}

// Hides the view but keeps it, so _isBannerInitDone stays true and a later ShowBanner can bring it
// back without making a new one. Clearing the allow flag first keeps the next load from showing it
// again.
void AdManager::DestroyBanner() {
    Debug::Log("[3rdLib]==> destroy banner <==");
    _isBannerCurrentlyAllow = false;
    if (service_ && _isBannerInitDone)
        service_->HideView(MediationAdFormat::Banner, _BannerAdUnitID);
}

// As with DestroyBanner, the view is hidden and kept for the next ShowMrec.
void AdManager::DestroyMrec() {
    Debug::Log("[3rdLib]==> destroy mrec <==");
    _isMrecCurrentlyAllow = false;
    if (service_ && _isMrecInitDone) service_->HideView(MediationAdFormat::Mrec, _MrecAdUnitID);
}

bool AdManager::InterstitialIsLoaded() const {
    return service_ && service_->IsAdReady(MediationAdFormat::Interstitial, _InterstitialAdUnitID);
}

bool AdManager::VideoRewardIsLoaded() const {
    return service_ && service_->IsAdReady(MediationAdFormat::Rewarded, _RewardedAdUnitID);
}

// False covers a missing service and an index outside the list as well as an advert that is not
// ready, so callers may pass an unchecked index.
bool AdManager::AdsOpenIsLoaded(int ID) const {
    if (!service_ || ID < 0 || ID >= static_cast<int>(_OpenAdUnitIDs.size())) return false;
    return service_->IsAdReady(MediationAdFormat::AppOpen, _OpenAdUnitIDs[static_cast<size_t>(ID)]);
}

bool AdManager::NativeAdLoaded(int /*ID*/) const {
    return false;
}

bool AdManager::CheckInternetConnection() const {
    return Online();
}

// Helpers.

void AdManager::Invoke(double seconds, std::function<void(AdManager&)> action) {
    // Runs the action once after the delay. The action is handed to the coroutine as a parameter
    // so that it outlives this call, and it receives the manager as an argument, so callers need
    // not capture this. Two calls give two independent timers; a new one does not replace the old.
    StartCoroutine([](AdManager* self, double seconds,
                      std::function<void(AdManager&)> action) -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        action(*self);
    }(this, seconds, std::move(action)));
}

// Without a recorder the event is dropped, so the advert flow works the same with or without
// analytics.
void AdManager::Report(AD_TYPE type, AD_STATE state, const std::string& network) {
    if (FireBaseManager* analytics = FireBaseManager::Recorded())
        analytics->LogADEvent(type, state, network);
}

// Tells which kind app-open events are filed under. Without a recorder there is no marker to read,
// and open is assumed.
AD_TYPE AdManager::LoadedMarker() const {
    FireBaseManager* analytics = FireBaseManager::Recorded();
    return analytics ? analytics->_adTypeLoaded : AD_TYPE::open;
}

// Falls back to resume without a recorder, so OnAppOpenCallback then treats the advert as a resume
// one.
AD_TYPE AdManager::ShowMarker() const {
    FireBaseManager* analytics = FireBaseManager::Recorded();
    return analytics ? analytics->adTypeShow : AD_TYPE::resume;
}

// The markers live in FireBaseManager, not here. Without a recorder nothing is stored, and the two
// readers above go on giving their fallbacks.
void AdManager::SetMarkers(AD_TYPE loaded, AD_TYPE shown) {
    if (FireBaseManager* analytics = FireBaseManager::Recorded()) {
        analytics->_adTypeLoaded = loaded;
        analytics->adTypeShow = shown;
    }
}

}  // namespace Kestrin
