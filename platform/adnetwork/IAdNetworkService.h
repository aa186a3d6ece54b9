#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adnetwork/AdError.h"
#include "platform/adnetwork/AdRequest.h"
#include "platform/adnetwork/IAppOpenAd.h"
#include "platform/adnetwork/IBannerView.h"
#include "platform/adnetwork/ScreenOrientation.h"

namespace platform {

// An ad network loaded directly, outside the mediation service: its app-open adverts, and the
// service kit's collapsible banner. Loads may be requested from any thread (a retry goes out from
// the answer to the last); answers may arrive on the network's own thread.
class IAdNetworkService {
public:
    virtual ~IAdNetworkService() = default;

    // Exactly one of the two is set: the loaded advert, or why none was loaded.
    using AppOpenLoadCallback =
        std::function<void(std::shared_ptr<IAppOpenAd> ad, std::optional<AdError> error)>;

    // Asks for one app-open advert for `adUnitId`; `onLoaded` answers once.
    virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               ScreenOrientation orientation, AppOpenLoadCallback onLoaded) = 0;

    // Starts the network; `done` runs once, on any thread. A network that needs no start-up
    // answers at once.
    virtual void Initialize(std::function<void()> done) {
        if (done) done();
    }
    // A new banner view for `adUnitId` at the bottom of the screen, in the standard banner size,
    // not loaded yet; null from a network that serves no banners.
    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& /*adUnitId*/) {
        return nullptr;
    }
};

}  // namespace platform
