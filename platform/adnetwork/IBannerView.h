#pragma once

#include <functional>
#include <string>

#include "platform/adnetwork/AdError.h"
#include "platform/adnetwork/AdRequest.h"
#include "platform/adnetwork/AdValue.h"

namespace platform {

// A banner view of the ad network, loaded directly (outside the mediation service). It sits at
// the bottom of the screen in the network's standard banner size. Its events may arrive on the
// network's own thread.
class IBannerView {
public:
    virtual ~IBannerView() = default;

    // What the view reports; any handler may be empty.
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failedToLoad;
        std::function<void()> impression;
        std::function<void()> clicked;
        // A collapsible banner expanded over the screen (its full-screen content opened).
        std::function<void()> opened;
        // It collapsed back (its full-screen content closed).
        std::function<void()> closed;
        std::function<void(const AdValue&)> paid;
    };

    // Replaces the handlers; set them before LoadAd.
    virtual void SetHandlers(Handlers handlers) = 0;
    // Loads an advert into the view; a loaded view is shown at once.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes the view off the screen for good; its events stop.
    virtual void Destroy() = 0;
    virtual const std::string& adUnitId() const = 0;
};

}  // namespace platform
