#pragma once

#include <string>

namespace platform {

// What the service tells about the advert a callback is about.
struct MediationAdInfo {
    // The ad network that filled the advert.
    std::string networkName;
    // The ad unit the advert belongs to.
    std::string adUnitIdentifier;
    // The service's own format name ("INTER", "REWARDED", "BANNER", "MREC").
    std::string formatName;
    // What the impression earned, in US dollars (revenue callbacks only).
    double revenue = 0.0;
    // The placement the advert was shown with, as the service knows it (may be empty).
    std::string placement;
};

}  // namespace platform
