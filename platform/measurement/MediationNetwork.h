#pragma once

namespace platform {

// Which mediation layer earned an advert revenue reported to the measurement partner.
enum class MediationNetwork { AppLovinMax, GoogleAdMob };

// "AppLovinMax", "GoogleAdMob": the names the measurement files use.
const char* MediationNetworkName(MediationNetwork network);

}  // namespace platform
