/*
 * Translates the game's advert requests into calls on the mediation service, and the service's
 * callbacks into the base class's events and reports. Init must come first: it registers this
 * adapter as the listener, and the service's initialised answer then starts the rewarded adverts.
 * Later callbacks enter through OnMediationCallback, are split by format and then by kind, and
 * paid ones meet in OnAdRevenuePaidEvent. Without an installed service, requests reach nobody and
 * availability is false. Banner and MREC views are created on first show and reused while the
 * position stays the same.
 */
#include "ads/MaxAdsMediation.h"

#include <algorithm>
#include <cctype>

#include "ads/FirebaseAdsRevenueLogger.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/InstalledService.h"
#include "platform/measurement/IMeasurementService.h"
#include "startup/ZarvoGameAppSettingsLoader.h"

using platform::MediationAdFormat;
using platform::MediationCallback;
using platform::MediationViewAnchor;

namespace {

// Reads one text field of the app settings, chosen by member pointer so that a single null check
// serves every key and unit. The settings are asked for on each call and the text is copied out;
// without settings the result is empty.
std::string Setting(std::string ZarvoFoundation::ZarvoGameAppSettings::*field) {
    auto settings = ZarvoFoundation::ZarvoGameAppSettingsLoader::AppSettings();
    return settings ? (*settings).*field : std::string();
}

// The measurement partner's impression event for a service format name, or "" for none.
std::string ImpressionEvent(std::string formatName) {
    // Works on its own copy, so the caller's format name keeps its case for the analytics report.
    // The unsigned char matters: std::tolower is undefined for a negative char value.
    std::transform(formatName.begin(), formatName.end(), formatName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (formatName == "banner") return "banner_impressions";
    // The service's short name differs from the partner's: "INTER" is lowered to "inter" and gives
    // "interstitial_impressions".
    if (formatName == "inter") return "interstitial_impressions";
    if (formatName == "rewarded") return "rewarded_impressions";
    return "";
}

}  // namespace

MaxAdsMediation::MaxAdsMediation()
    : MaxAdsMediation(platform::InstalledService<platform::IMediationService>::Get()) {}

MaxAdsMediation::MaxAdsMediation(platform::IMediationService* service) : service_(service) {}

MaxAdsMediation::~MaxAdsMediation() {
    // Waits for a callback in flight, so none reaches this adapter once it is gone.
    if (service_ && subscribed_) service_->SetListener(nullptr);
}

std::string MaxAdsMediation::MaxSdkKey() const {
    return Setting(&ZarvoFoundation::ZarvoGameAppSettings::MaxSdkKey);
}
std::string MaxAdsMediation::MaxBannerAdUnit() const {
    return Setting(&ZarvoFoundation::ZarvoGameAppSettings::AndroidMaxBannerAdUnit);
}
std::string MaxAdsMediation::MaxInterstitialAdUnit() const {
    return Setting(&ZarvoFoundation::ZarvoGameAppSettings::AndroidMaxInterstitialAdUnit);
}
std::string MaxAdsMediation::MaxRewardedAdUnit() const {
    return Setting(&ZarvoFoundation::ZarvoGameAppSettings::AndroidMaxRewardedAdUnit);
}
std::string MaxAdsMediation::MaxMrecAdUnit() const {
    return Setting(&ZarvoFoundation::ZarvoGameAppSettings::AndroidMaxMrecAdUnit);
}

MediationViewAnchor MaxAdsMediation::ConvertFromBannerPosition(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return MediationViewAnchor::TopCenter;
        case BannerPosition::Bottom:
            return MediationViewAnchor::BottomCenter;
        case BannerPosition::Center:
            return MediationViewAnchor::Centered;
        case BannerPosition::TopLeft:
            return MediationViewAnchor::TopLeft;
        case BannerPosition::TopRight:
            return MediationViewAnchor::TopRight;
        case BannerPosition::BottomLeft:
            return MediationViewAnchor::BottomLeft;
        case BannerPosition::BottomRight:
            return MediationViewAnchor::BottomRight;
        case BannerPosition::CenterLeft:
            return MediationViewAnchor::CenterLeft;
        // Leaves the switch for the return below it, which also gives a value outside the enum a
        // defined anchor.
        case BannerPosition::CenterRight:
            break;
    }
    return MediationViewAnchor::CenterRight;
}

// Banners use only two anchors, unlike MRECs, which go through ConvertFromBannerPosition: Top
// gives the top centre and every other position the bottom centre, so Center ends up at
// BottomCenter.
MediationViewAnchor MaxAdsMediation::BannerAnchor(BannerPosition position) {
    return position == BannerPosition::Top ? MediationViewAnchor::TopCenter
                                           : MediationViewAnchor::BottomCenter;
}

bool MaxAdsMediation::IsInterstitialAvailable() const {
    return service_ &&
           service_->IsAdReady(MediationAdFormat::Interstitial, MaxInterstitialAdUnit());
}

bool MaxAdsMediation::IsRewardedAdsAvailable() const {
    return service_ && service_->IsAdReady(MediationAdFormat::Rewarded, MaxRewardedAdUnit());
}

// The listener is set before Initialize, so the initialised answer cannot arrive with nobody
// registered to receive it.
void MaxAdsMediation::Init() {
    if (!service_) return;
    // One listener receives initialisation and every format's callbacks.
    service_->SetListener(this);
    // Tells the destructor that the listener is this adapter's to clear. An adapter that never ran
    // Init leaves the service's listener alone.
    subscribed_ = true;
    service_->Initialize();
}

void MaxAdsMediation::OnMediationInitialized() {
    if (AnsweredWhileClosing("initialized")) return;
    OnSdkInitialized();
}

// Returns true when the callback must be dropped. Both listener entry points ask this before
// touching anything else; `what` only names the callback in the log.
bool MaxAdsMediation::AnsweredWhileClosing(const char* what) {
    // The service stops before the game closes; an answer after that would reach a controller
    // and scenes being destroyed on the main thread.
    if (!engine::Engine::ShuttingDown()) return false;
    engine::Log::Error(std::string("MaxAdsMediation: the mediation service answered (") + what +
                       ") while the game closes; ignored");
    return true;
}

void MaxAdsMediation::OnSdkInitialized() {
    InitRewardedAds();
}

void MaxAdsMediation::LoadInterstitial() {
    if (service_) service_->LoadAd(MediationAdFormat::Interstitial, MaxInterstitialAdUnit());
}

// The placement is stored before the service is asked, because the Displayed callback may come on
// another thread and its report reads the stored value.
void MaxAdsMediation::ShowInterstitial(const std::string& placement) {
    SetCurrentInterPlacement(placement);
    if (service_) {
        service_->ShowAd(MediationAdFormat::Interstitial, MaxInterstitialAdUnit(), placement, "");
    }
}

void MaxAdsMediation::LoadRewardedAds() {
    if (service_) service_->LoadAd(MediationAdFormat::Rewarded, MaxRewardedAdUnit());
}

void MaxAdsMediation::ShowRewardedAds(const std::string& placement) {
    SetCurrentRewardedPlacement(placement);
    // The placement stays local: the service is asked with none.
    if (service_) service_->ShowAd(MediationAdFormat::Rewarded, MaxRewardedAdUnit(), "", "");
}

void MaxAdsMediation::ShowBanner(BannerPosition position, bool /*needReload*/) {
    ShowBanner(position);
}

// Creates the view on the first call, rebuilds it when the requested position changes, and
// otherwise just shows it again. For example, Bottom, Bottom, Top creates a view, reuses it, then
// destroys it and creates another.
void MaxAdsMediation::ShowBanner(BannerPosition position) {
    if (!service_) return;
    if (!_isBannerLoaded) {
        CreateBanner(position);
    } else if (position != _currentBannerPosition) {
        // The old view has to go first, since both views would share the same format and unit.
        service_->DestroyView(MediationAdFormat::Banner, MaxBannerAdUnit());
        CreateBanner(position);
    }
    service_->ShowView(MediationAdFormat::Banner, MaxBannerAdUnit());
}

// The caller must have checked `service_`. _isBannerLoaded becomes true as soon as the view is
// created, not when an advert arrives; it tells ShowBanner that a view exists.
void MaxAdsMediation::CreateBanner(BannerPosition position) {
    const std::string unit = MaxBannerAdUnit();
    _currentBannerPosition = position;
    service_->CreateView(MediationAdFormat::Banner, unit, BannerAnchor(position));
    service_->SetViewWidth(MediationAdFormat::Banner, unit, 320.0f);
    // All four channels are zero, alpha included, so the area behind the banner stays transparent.
    service_->SetViewBackgroundColor(MediationAdFormat::Banner, unit, engine::Color{0, 0, 0, 0});
    _isBannerLoaded = true;
}

// The view is kept, so a later ShowBanner at the same position shows it without creating it again.
void MaxAdsMediation::HideBanner() {
    if (service_) service_->HideView(MediationAdFormat::Banner, MaxBannerAdUnit());
}

// Clearing the flag makes the next ShowBanner create a new view, even at the unchanged position.
void MaxAdsMediation::DestroyBanner() {
    if (service_) service_->DestroyView(MediationAdFormat::Banner, MaxBannerAdUnit());
    _isBannerLoaded = false;
}

// Follows the same create, rebuild or reuse steps as ShowBanner, with its own flag and position,
// so moving one view leaves the other untouched.
void MaxAdsMediation::ShowMrec(BannerPosition position) {
    if (!service_) return;
    if (!_isMrecLoaded) {
        CreateMrec(position);
    } else if (position != _currentMrecPosition) {
        service_->DestroyView(MediationAdFormat::Mrec, MaxMrecAdUnit());
        CreateMrec(position);
    }
    service_->ShowView(MediationAdFormat::Mrec, MaxMrecAdUnit());
}

void MaxAdsMediation::CreateMrec(BannerPosition position) {
    const std::string unit = MaxMrecAdUnit();
    _currentMrecPosition = position;
    const MediationViewAnchor anchor = ConvertFromBannerPosition(position);
    service_->CreateView(MediationAdFormat::Mrec, unit, anchor);
    service_->SetViewAnchor(MediationAdFormat::Mrec, unit, anchor);
    _isMrecLoaded = true;
}

void MaxAdsMediation::HideMrec() {
    if (service_) service_->HideView(MediationAdFormat::Mrec, MaxMrecAdUnit());
}

// Runs on whatever thread the service calls on, and so do the handlers and the events they raise.
void MaxAdsMediation::OnMediationCallback(MediationCallback callback, MediationAdFormat format,
                                          const platform::MediationAdInfo& info) {
    if (AnsweredWhileClosing(platform::MediationCallbackName(callback))) return;
    switch (format) {
        case MediationAdFormat::Interstitial:
            OnInterstitialCallback(callback, info);
            return;
        case MediationAdFormat::Rewarded:
            OnRewardedCallback(callback, info);
            return;
        case MediationAdFormat::Banner:
            OnBannerCallback(callback, info);
            return;
        case MediationAdFormat::Mrec:
            OnMrecCallback(callback, info);
            return;
        case MediationAdFormat::AppOpen:
            // The game's app-open adverts come from the ad network; it loads none here.
            return;
    }
}

void MaxAdsMediation::OnInterstitialCallback(MediationCallback callback,
                                             const platform::MediationAdInfo& info) {
    switch (callback) {
        case MediationCallback::Loaded:
            InvokeOnInterstitialLoaded(info.networkName);
            return;
        case MediationCallback::LoadFailed:
            InvokeOnInterstitialLoadFailed();
            return;
        case MediationCallback::DisplayFailed:
            InvokeOnInterstitialDisplayFailed();
            return;
        // An interstitial counts as shown once it is on screen. The report uses the placement
        // stored by ShowInterstitial, not the one in `info`.
        case MediationCallback::Displayed:
            LogInterShowSuccessEvent();
            return;
        case MediationCallback::Hidden:
            InvokeOnInterstitialClosed();
            return;
        case MediationCallback::RevenuePaid:
            OnAdRevenuePaidEvent(info);
            return;
        case MediationCallback::RewardReceived:
        case MediationCallback::Clicked:
            return;
    }
}

void MaxAdsMediation::OnRewardedCallback(MediationCallback callback,
                                         const platform::MediationAdInfo& info) {
    switch (callback) {
        case MediationCallback::Loaded:
            InvokeOnRewardedLoaded(info.networkName);
            return;
        case MediationCallback::LoadFailed:
            InvokeOnRewardedLoadFailed();
            return;
        case MediationCallback::DisplayFailed:
            InvokeOnRewardedDisplayFailed();
            return;
        // Being on screen is not yet a success for a rewarded advert; that report waits for the
        // reward, so an advert closed without one is not counted.
        case MediationCallback::Displayed:
            return;
        case MediationCallback::RewardReceived:
            // The report comes first, so it reads the stored placement before any listener hears
            // of the reward and can ask for another show.
            LogRewardedShowSuccessEvent();
            InvokeOnRewardedSuccess();
            return;
        case MediationCallback::Hidden:
            InvokeOnRewardedClosed();
            return;
        case MediationCallback::RevenuePaid:
            OnAdRevenuePaidEvent(info);
            return;
        case MediationCallback::Clicked:
            return;
    }
}

void MaxAdsMediation::OnBannerCallback(MediationCallback callback,
                                       const platform::MediationAdInfo& info) {
    switch (callback) {
        case MediationCallback::Loaded:
            InvokeOnBannerLoaded();
            return;
        case MediationCallback::LoadFailed:
            InvokeOnBannerLoadFailed();
            return;
        // The paid callback stands for a banner impression here: each one sends a show-success
        // report as well as the revenue, while Loaded only raises the event.
        case MediationCallback::RevenuePaid:
            LogBannerShowSuccessEvent();
            OnAdRevenuePaidEvent(info);
            return;
        default:
            return;
    }
}

// A failed MREC load raises no event, as the base class has none for it; it ends in the default
// branch.
void MaxAdsMediation::OnMrecCallback(MediationCallback callback,
                                     const platform::MediationAdInfo& info) {
    switch (callback) {
        case MediationCallback::Loaded:
            InvokeOnMrecLoaded();
            return;
        case MediationCallback::RevenuePaid:
            LogMrecShowSuccessEvent();
            OnAdRevenuePaidEvent(info);
            return;
        default:
            return;
    }
}

// Reports one paid impression twice over: to the measurement partner when one is installed, and to
// analytics in any case.
void MaxAdsMediation::OnAdRevenuePaidEvent(const platform::MediationAdInfo& info) {
    const std::string impression = ImpressionEvent(info.formatName);
    const platform::IMeasurementService::Values additional{{"af_quantity", "1"}};
    if (auto* partner = platform::InstalledService<platform::IMeasurementService>::Get()) {
        partner->LogAdRevenue(info.networkName, platform::MediationNetwork::AppLovinMax,
                              info.revenue, "USD", additional);
        // Formats without a partner event, such as an MREC, still have their revenue logged above;
        // only this extra event is skipped.
        if (!impression.empty()) partner->SendEvent(impression, additional);
    }
    // The placement sent here is the one the service gives in `info`, whereas the show-success
    // reports use the base class's stored one, so the two can differ for the same advert.
    FirebaseAdsRevenueLogger::LogAdsRevenueEvent({
        {"ad_platform", "AppLovin"},
        {"ad_source", info.networkName},
        {"ad_unit_name", info.adUnitIdentifier},
        {"ad_format", info.formatName},
        {"value", info.revenue},
        {"currency", "USD"},
        {"placement", info.placement},
    });
}
