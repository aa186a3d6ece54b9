/*
 * Turns a callback kind into a constant string, which the local mediation service puts in its
 * records; callers have nothing to free.
 */
#include "platform/mediation/IMediationListener.h"

namespace platform {

const char* MediationCallbackName(MediationCallback callback) {
    switch (callback) {
        case MediationCallback::Loaded:
            return "loaded";
        case MediationCallback::LoadFailed:
            return "load_failed";
        case MediationCallback::Displayed:
            return "displayed";
        case MediationCallback::DisplayFailed:
            return "display_failed";
        case MediationCallback::Hidden:
            return "hidden";
        case MediationCallback::RevenuePaid:
            return "revenue_paid";
        case MediationCallback::RewardReceived:
            return "reward_received";
        case MediationCallback::Clicked:
            return "clicked";
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn about
    // an enumerator that lacks a case.
    return "unknown";
}

}  // namespace platform
