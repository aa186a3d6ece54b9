/*
 * Keeps the placement named by the latest interstitial and rewarded show requests and attaches it
 * to the show-success reports. An adapter's show operation stores the placement through a setter
 * first; when the service later says the advert was shown, the matching report copies it out,
 * pairs it with AdPlatform() and hands both to FirebaseAdsRevenueLogger. Banner and MREC have no
 * setter, so their reports carry the initial "default".
 */
#include "ads/BaseAdsMediation.h"

#include "ads/FirebaseAdsRevenueLogger.h"

BaseAdsMediation::Parameters BaseAdsMediation::GatherAdShowParameters(
    const std::string& placement) const {
    return {{"ad_platform", AdPlatform()}, {"placement", placement}};
}

// `field` must be one of the placement members: the caller passes only a reference, and the text
// is read under the lock. Returning a copy lets the reports go out after the lock is released.
std::string BaseAdsMediation::Placement(const std::string& field) const {
    std::lock_guard lock(placementMutex_);
    return field;
}

std::string BaseAdsMediation::currentInterPlacement() const {
    return Placement(_currentInterPlacement);
}

std::string BaseAdsMediation::currentRewardedPlacement() const {
    return Placement(_currentRewardedPlacement);
}

void BaseAdsMediation::SetCurrentInterPlacement(const std::string& placement) {
    std::lock_guard lock(placementMutex_);
    _currentInterPlacement = placement;
}

void BaseAdsMediation::SetCurrentRewardedPlacement(const std::string& placement) {
    std::lock_guard lock(placementMutex_);
    _currentRewardedPlacement = placement;
}

void BaseAdsMediation::SetCurrentRewardedInterPlacement(const std::string& placement) {
    std::lock_guard lock(placementMutex_);
    _currentRewardedInterPlacement = placement;
}

void BaseAdsMediation::LogBannerShowSuccessEvent() {
    FirebaseAdsRevenueLogger::LogBannerShowSuccess(
        GatherAdShowParameters(Placement(_currentBannerPlacement)));
}

void BaseAdsMediation::LogMrecShowSuccessEvent() {
    FirebaseAdsRevenueLogger::LogMrecShowSuccess(
        GatherAdShowParameters(Placement(_currentMrecPlacement)));
}

void BaseAdsMediation::LogInterShowSuccessEvent() {
    FirebaseAdsRevenueLogger::LogInterShowSuccess(
        GatherAdShowParameters(Placement(_currentInterPlacement)));
}

void BaseAdsMediation::LogRewardedShowSuccessEvent() {
    FirebaseAdsRevenueLogger::LogRewardedShowSuccess(
        GatherAdShowParameters(Placement(_currentRewardedPlacement)));
}

void BaseAdsMediation::LogRewardedInterShowSuccessEvent() {
    FirebaseAdsRevenueLogger::LogRewardedInterShowSuccess(
        GatherAdShowParameters(Placement(_currentRewardedInterPlacement)));
}
