#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/measurement/MediationNetwork.h"

namespace platform {

// The mobile measurement partner as the game sees it: start-up, the purchase connector, the
// ad-revenue module, named events and advert revenue. Calls may come from any thread (the ad
// services report revenue from theirs). Nothing answers back.
class IMeasurementService {
public:
    virtual ~IMeasurementService() = default;

    using Values = std::map<std::string, std::string>;

    // What the purchase connector logs by itself.
    struct PurchaseConnectorOptions {
        // Revenue of auto-renewable subscriptions.
        bool autoLogSubscriptions = false;
        // Revenue of in-app purchases.
        bool autoLogInAppPurchases = false;
        // Reports the store's validation of each purchase revenue.
        bool purchaseRevenueValidation = false;
    };

    // Starts the partner's library with the dev key and the app id; no conversion-data or
    // deep-link listener.
    virtual void Start(const std::string& devKey, const std::string& appId) = 0;
    // Builds the purchase connector with `options` and starts it observing store transactions.
    virtual void StartPurchaseConnector(const PurchaseConnectorOptions& options) = 0;
    virtual void StartTracking() = 0;
    // Starts the ad-revenue module for these kinds of ad revenue (possibly none).
    virtual void StartAdRevenue(const std::vector<std::string>& kinds) = 0;

    virtual void SendEvent(const std::string& name, const Values& values) = 0;
    // Advert revenue in `currency` earned through `network` (the filling ad network's name).
    virtual void LogAdRevenue(const std::string& network, MediationNetwork mediation,
                              double revenue, const std::string& currency,
                              const Values& additionalParameters) = 0;
};

}  // namespace platform
