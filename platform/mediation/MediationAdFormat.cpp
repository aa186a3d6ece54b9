/*
 * Turns advert formats and view anchors into fixed lowercase names, each through a switch that
 * returns a string literal, so the pointer stays valid for the whole run and callers must not free
 * it.
 */
#include "platform/mediation/MediationAdFormat.h"

namespace platform {

const char* MediationAdFormatName(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Interstitial:
            return "interstitial";
        case MediationAdFormat::Rewarded:
            return "rewarded";
        case MediationAdFormat::Banner:
            return "banner";
        case MediationAdFormat::Mrec:
            return "mrec";
        case MediationAdFormat::AppOpen:
            return "max_app_open";
    }
    // Reached only by a value that is no enumerator, such as a cast from 5; with no default label,
    // a compiler can warn when a new format lacks its case.
    return "unknown";
}

const char* MediationViewAnchorName(MediationViewAnchor anchor) {
    switch (anchor) {
        case MediationViewAnchor::TopCenter:
            return "top_center";
        case MediationViewAnchor::BottomCenter:
            return "bottom_center";
        case MediationViewAnchor::Centered:
            return "centered";
        case MediationViewAnchor::TopLeft:
            return "top_left";
        case MediationViewAnchor::TopRight:
            return "top_right";
        case MediationViewAnchor::BottomLeft:
            return "bottom_left";
        case MediationViewAnchor::BottomRight:
            return "bottom_right";
        case MediationViewAnchor::CenterLeft:
            return "center_left";
        case MediationViewAnchor::CenterRight:
            return "center_right";
    }
    return "unknown";
}

}  // namespace platform
