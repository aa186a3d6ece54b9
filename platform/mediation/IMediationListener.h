#pragma once

#include "platform/mediation/MediationAdFormat.h"
#include "platform/mediation/MediationAdInfo.h"

namespace platform {

// What the service calls back about.
enum class MediationCallback {
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Hidden,
    RevenuePaid,
    RewardReceived,
    // The user tapped the advert (a full-screen advert on screen, or a shown view).
    Clicked,
};

// "loaded", "load_failed", "displayed", "display_failed", "hidden", "revenue_paid",
// "reward_received", "clicked": the names of the ads log.
const char* MediationCallbackName(MediationCallback callback);

// Receives the service's callbacks, on whatever thread the service delivers them.
class IMediationListener {
public:
    virtual ~IMediationListener() = default;

    // Initialize has finished.
    virtual void OnMediationInitialized() = 0;
    virtual void OnMediationCallback(MediationCallback callback, MediationAdFormat format,
                                     const MediationAdInfo& info) = 0;
};

}  // namespace platform
