/*
 * Gives typed reads of two kinds of setting: saved flags, which go through SDKPlayerPrefs, and
 * remote values, which are asked of FirebaseManager on each call. Nothing is cached here, so a
 * changed flag shows at the next read, and a remote answer may differ between two calls.
 */
#include "startup/ZarvoData.h"

#include "analytics/FirebaseManager.h"
#include "startup/SDKPlayerPrefs.h"
#include "startup/ZarvoGameConstants.h"

namespace ZarvoFoundation {
namespace {

// Only 1 reads as true: a flag is never anything but 1 or 0 unless the save was tampered with.
bool ReadFlag(const char* key, bool whenAbsent) {
    // Reads with GetInt because GetBoolean would save the default for a missing key; this way an
    // unset flag stays unset, and a later change of the default still takes effect.
    return SDKPlayerPrefs::GetInt(key, whenAbsent ? 1 : 0) == 1;
}

}  // namespace

bool ZarvoData::EligibleToShowAds() {
    return ReadFlag(ZarvoGameConstants::PREF_ZARVO_ELIGIBLE_TO_SHOW_ADS, true);
}

void ZarvoData::SetEligibleToShowAds(bool value) {
    SDKPlayerPrefs::SetBoolean(ZarvoGameConstants::PREF_ZARVO_ELIGIBLE_TO_SHOW_ADS, value);
}

bool ZarvoData::PopupConsentShowed() {
    return ReadFlag(ZarvoGameConstants::PREF_ZARVO_CONSENT_POPUP_SHOWED, false);
}

void ZarvoData::SetPopupConsentShowed(bool value) {
    SDKPlayerPrefs::SetBoolean(ZarvoGameConstants::PREF_ZARVO_CONSENT_POPUP_SHOWED, value);
}

bool ZarvoData::CollapsibleBannerEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(
        ZarvoGameConstants::RC_COLLAPSIBLE_BANNER_ENABLED);
}

bool ZarvoData::CollapsibelBannerFallbackEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(
        ZarvoGameConstants::RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED);
}

bool ZarvoData::MrecEnabled() {
    return FirebaseManager::Instance().GetRCBoolValue(ZarvoGameConstants::RC_MREC_ENABLED);
}

int64_t ZarvoData::CollapsibleBannerInterval() {
    return FirebaseManager::Instance().GetRCLongValue(
        ZarvoGameConstants::RC_COLLAPSIBLE_BANNER_INTERVAL);
}

// The result may hold no value, so check it before use.
std::optional<std::string> ZarvoData::LatestVersion() {
    return FirebaseManager::Instance().GetRCStringValue(
        ZarvoGameConstants::RC_ZARVO_LATEST_VERSION);
}

}  // namespace ZarvoFoundation
