#pragma once

namespace ZarvoFoundation {

// The SDK's fixed names: where its resources live, the app settings asset, impression event
// names, its saved keys and its remote-configuration keys. Saved and remote keys are part of
// the saved and served formats: renaming one loses what is stored under the old name.
class ZarvoGameConstants {
public:
    ZarvoGameConstants() = delete;

    static constexpr const char* ZARVOGAME_RESOURCES_PATH = "Assets/ZarvoFoundation/Resources";
    static constexpr const char* ZARVOGAME_APP_SETTINGS_NAME = "ZarvoGameAppSettings";

    static constexpr const char* AD_NETWORK_NAME_NONE = "none";

    static constexpr const char* BANNER_AD_IMPRESSION_EVENT_NAME = "banner_impressions";
    static constexpr const char* INTERSTITIAL_AD_IMPRESSION_EVENT_NAME = "interstitial_impressions";
    static constexpr const char* REWARDED_AD_IMPRESSION_EVENT_NAME = "rewarded_impressions";
    static constexpr const char* APP_OPEN_AD_IMPRESSION_EVENT_NAME = "app_open_impressions";
    static constexpr const char* NATIVE_IMPRESSION_EVENT_NAME = "native_impressions";

    static constexpr const char* PREF_ZARVO_ELIGIBLE_TO_SHOW_ADS = "zarvo_eligible_to_show_ads";
    static constexpr const char* PREF_ZARVO_CONSENT_POPUP_SHOWED = "zarvo_consent_popup_showed";

    static constexpr const char* RC_COLLAPSIBLE_BANNER_ENABLED = "collapsible_banner_enabled";
    static constexpr const char* RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED =
        "collapsible_banner_fallback_enabled";
    static constexpr const char* RC_MREC_ENABLED = "mrec_enabled";
    static constexpr const char* RC_COLLAPSIBLE_BANNER_INTERVAL = "collapsible_banner_interval";
    static constexpr const char* RC_ZARVO_LATEST_VERSION = "zarvo_latest_version";
};

}  // namespace ZarvoFoundation
