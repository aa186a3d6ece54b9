#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ZarvoFoundation {

// The SDK's two saved flags (saved as 1 and 0; reading an absent one stores nothing) and its
// typed reads of remote values, which give the defaults until fetched values are activated.
class ZarvoData {
public:
    ZarvoData() = delete;

    // Whether adverts may be shown; true when nothing is saved.
    static bool EligibleToShowAds();
    static void SetEligibleToShowAds(bool value);
    // Whether the consent popup has been shown; false when nothing is saved.
    static bool PopupConsentShowed();
    static void SetPopupConsentShowed(bool value);

    static bool CollapsibleBannerEnabled();
    static bool CollapsibelBannerFallbackEnabled();
    static bool MrecEnabled();
    // Seconds.
    static int64_t CollapsibleBannerInterval();
    // The newest version of the app in the store, as version text.
    static std::optional<std::string> LatestVersion();
};

}  // namespace ZarvoFoundation
