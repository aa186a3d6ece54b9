#pragma once

#include <string>

namespace platform {

// Why an ad network could not load or present an advert.
struct AdError {
    // The network's code for a failed connection: retrying other ad units is pointless then.
    static constexpr int kNetworkError = 2;
    // No advert was available for the unit.
    static constexpr int kNoFill = 3;
    // The loaded advert could not be put on screen.
    static constexpr int kPresentationFailed = 4;

    // One of the codes above (or another code of the network).
    int code = 0;
    // A human-readable reason, for the log.
    std::string message;
};

}  // namespace platform
