/*
 * Turns a mediation network into its fixed text; a value outside the enum falls back to
 * "AppLovinMax".
 */
#include "platform/measurement/MediationNetwork.h"

namespace platform {

const char* MediationNetworkName(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::AppLovinMax:
            return "AppLovinMax";
        case MediationNetwork::GoogleAdMob:
            return "GoogleAdMob";
    }
    return "AppLovinMax";
}

}  // namespace platform
