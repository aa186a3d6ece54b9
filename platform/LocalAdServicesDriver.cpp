/*
 * Joins the ad services behind one command and one query. A command is checked against both of its
 * targets before either is applied; a query gathers the records into one array and sorts it by
 * time.
 */
#include "platform/LocalAdServicesDriver.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/adnetwork/LocalAdNetworkDriver.h"
#include "platform/consent/LocalConsentDriver.h"
#include "platform/mediation/LocalMediationDriver.h"

namespace platform {

using nlohmann::json;

bool ApplyAdServicesCommand(LocalMediationService& mediation, LocalAdNetworkService& adNetwork,
                            const json& request, json& answer, std::string& error) {
    if (!CheckAdsCommand(mediation, request, error) ||
        !CheckAppOpenAdsConfig(adNetwork, request, error)) {
        return false;
    }
    return ApplyAdsCommand(mediation, request, answer, error) &&
           ApplyAppOpenAdsConfig(adNetwork, request, answer, error);
}

bool QueryAdServices(const LocalMediationService& mediation, const LocalAdNetworkService& adNetwork,
                     const LocalConsentService& consent, const json& request, json& answer,
                     std::string& error) {
    if (!QueryAds(mediation, request, answer, error)) return false;
    // A reference into the answer, so the records are appended and sorted in place.
    json& ads = answer["ads"];
    AppendAdNetworkRecords(adNetwork, ads);
    AppendConsentRecords(consent, ads);
    // Mediation at 2.0, ad network at 1.5 and consent at 2.0 come out as ad network, mediation,
    // consent. Each record needs a numeric "t".
    std::stable_sort(ads.begin(), ads.end(), [](const json& a, const json& b) {
        return a["t"].get<double>() < b["t"].get<double>();
    });
    return true;
}

}  // namespace platform
