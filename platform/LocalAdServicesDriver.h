#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// The headless driver's "ads" command and query over the three local advert-side stand-ins
// together: the ad mediation service, the ad network (app-open adverts) and the consent service.

namespace platform {

class LocalAdNetworkService;
class LocalConsentService;
class LocalMediationService;

// {"cmd":"ads","config":{...}}: "app_open" goes to the ad network, the other formats to the
// mediation service. The whole request is checked against both first, so a bad field anywhere
// changes nothing anywhere (false with `error` set).
bool ApplyAdServicesCommand(LocalMediationService& mediation, LocalAdNetworkService& adNetwork,
                            const nlohmann::json& request, nlohmann::json& answer,
                            std::string& error);

// {"cmd":"query","what":"ads"}: "ads", the records of all three services on one timeline,
// sorted by "t" (records of equal time keep their service's order, mediation first, then the
// ad network, then consent), each naming its "service".
bool QueryAdServices(const LocalMediationService& mediation, const LocalAdNetworkService& adNetwork,
                     const LocalConsentService& consent, const nlohmann::json& request,
                     nlohmann::json& answer, std::string& error);

}  // namespace platform
