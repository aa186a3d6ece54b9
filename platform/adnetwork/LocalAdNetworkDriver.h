#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// The headless driver's view of the local ad network: the "app_open" part of the "ads" command
// and the ad network's entries of the "ads" query.

namespace platform {

class LocalAdNetworkService;

// {"cmd":"ads","config":{"app_open":{"fill":B,"load_seconds":S,"network_error":B,
// "display_fails":B,"watch_seconds":S,"revenue":R,...}}}: applies the "app_open" entry when
// there is one (the other formats belong to the mediation stand-in). Fields not given keep their
// value; "network" and the reward fields are accepted and mean nothing for app-open adverts.
// False with `error` set, and nothing changed, when a field is unknown or of the wrong kind.
bool ApplyAppOpenAdsConfig(LocalAdNetworkService& service, const nlohmann::json& request,
                           nlohmann::json& answer, std::string& error);
// Whether ApplyAppOpenAdsConfig would take the request; changes nothing.
bool CheckAppOpenAdsConfig(const LocalAdNetworkService& service, const nlohmann::json& request,
                           std::string& error);

// Appends to the array `ads` every record of the service, in order: {"t","service","op",
// "format","unit","placement"} (+ "orientation" for loads) for requests and {"t","service",
// "callback","format","unit"} (+ "code" for failures) for answers.
void AppendAdNetworkRecords(const LocalAdNetworkService& service, nlohmann::json& ads);

}  // namespace platform
