#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adnetwork/AdError.h"
#include "platform/adnetwork/AdRequest.h"
#include "platform/adnetwork/IAppOpenAd.h"
#include "platform/adnetwork/ScreenOrientation.h"

namespace platform {

// An ad network loaded directly, outside the mediation service: in this game only its app-open
// adverts. Loads may be requested from any thread (a retry goes out from the answer to the
// last); answers may arrive on the network's own thread.
class IAdNetworkService {
public:
    virtual ~IAdNetworkService() = default;

    // Exactly one of the two is set: the loaded advert, or why none was loaded.
    using AppOpenLoadCallback =
        std::function<void(std::shared_ptr<IAppOpenAd> ad, std::optional<AdError> error)>;

    // Asks for one app-open advert for `adUnitId`; `onLoaded` answers once.
    virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               ScreenOrientation orientation, AppOpenLoadCallback onLoaded) = 0;
};

}  // namespace platform
