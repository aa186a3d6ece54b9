#pragma once

namespace platform {

// The advert formats the mediation service serves.
enum class MediationAdFormat { Interstitial, Rewarded, Banner, Mrec };

// "interstitial", "rewarded", "banner", "mrec": the names of the driver and the ads log.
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
