#pragma once

namespace platform {

// The advert formats the mediation service serves. App-open adverts are full-screen adverts
// shown at launch or on return to the foreground; only the service kit loads them from the
// mediation service (the game's own app-open adverts come from the ad network).
enum class MediationAdFormat { Interstitial, Rewarded, Banner, Mrec, AppOpen };

// "interstitial", "rewarded", "banner", "mrec", "max_app_open": the names of the driver and the
// ads log (the ad network's own app-open adverts are "app_open").
const char* MediationAdFormatName(MediationAdFormat format);

// Where the service anchors a banner or MREC view on the screen.
enum class MediationViewAnchor {
    TopCenter,
    BottomCenter,
    Centered,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    CenterLeft,
    CenterRight,
};

// "top_center", "bottom_center", ...: the names of the ads log.
const char* MediationViewAnchorName(MediationViewAnchor anchor);

}  // namespace platform
