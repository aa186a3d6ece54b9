#pragma once

#include <functional>
#include <string>

#include "platform/adnetwork/AdError.h"
#include "platform/adnetwork/AdValue.h"

namespace platform {

// One loaded app-open advert of the ad network. It can be shown once. Its events may arrive on
// the network's own thread.
class IAppOpenAd {
public:
    virtual ~IAppOpenAd() = default;

    // What the advert reports while it is shown; any handler may be empty.
    struct Handlers {
        // The user closed the advert.
        std::function<void()> dismissed;
        // The advert could not be put on screen.
        std::function<void(const AdError&)> failedToPresent;
        // The advert is on screen.
        std::function<void()> presented;
        // The network counted the impression.
        std::function<void()> impression;
        // The impression earned this much.
        std::function<void(const AdValue&)> paid;
    };

    // Replaces the handlers; set them before Show.
    virtual void SetHandlers(Handlers handlers) = 0;
    // Puts the advert on screen. Main thread.
    virtual void Show() = 0;
    // The ad unit it was loaded for.
    virtual const std::string& adUnitId() const = 0;
};

}  // namespace platform
