#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// The headless driver's command and query about the local ad mediation stand-in. Each takes the
// request (the whole command object) and fills `answer` with the fields beside "ok", or returns
// false with `error` set and changes nothing.

namespace platform {

class LocalMediationService;

// {"cmd":"ads","config":{"interstitial":{"fill":false,"load_seconds":2,...},...}}: per format
// ("interstitial", "rewarded", "banner", "mrec"), any of "fill", "display_fails", "reward",
// "reward_after_close" (booleans), "load_seconds", "watch_seconds", "revenue" (numbers, not
// negative) and "network" (text). "app_open" is accepted and left to the ad network's stand-in.
bool ApplyAdsCommand(LocalMediationService& service, const nlohmann::json& request,
                     nlohmann::json& answer, std::string& error);
// Whether ApplyAdsCommand would take the request; changes nothing.
bool CheckAdsCommand(const LocalMediationService& service, const nlohmann::json& request,
                     std::string& error);

// {"cmd":"query","what":"ads"}: "ads", in order, {"t","service","op","format","unit",
// "placement"} for each request (with "detail" where it applies: an anchor, a width, a colour)
// and {"t","service","callback","format"} for each callback.
bool QueryAds(const LocalMediationService& service, const nlohmann::json& request,
              nlohmann::json& answer, std::string& error);

}  // namespace platform
