/*
 * Builds the parameter lists of the two "will show" advert events and sends each to both services.
 * The fixed parameters come first and the caller's extras after them. Both events pass through one
 * helper, so a change there affects interstitial and rewarded reports alike.
 */
#include "analytics/BuiltinAnalytics.h"

#include "analytics/FirebaseManager.h"
#include "analytics/MMPManager.h"
#include "engine/app/Application.h"
#include "tools/Debug.h"

namespace {

using Parameters = std::vector<platform::AnalyticsParameter>;

// Any reachability other than NotReachable counts as having internet.
std::string HasInternet() {
    return Debug::ToText(engine::Application::internetReachability() !=
                         engine::NetworkReachability::NotReachable);
}

// Only the analytics service receives the parameters; the measurement partner gets the bare event
// name.
void Send(const char* eventName, Parameters parameters, const Parameters& extras) {
    parameters.insert(parameters.end(), extras.begin(), extras.end());
    FirebaseManager::Instance().LogFirebaseEvent(eventName, std::move(parameters));
    MMPManager::Instance().LogEvent(eventName);
}

}  // namespace

void BuiltinAnalytics::LogWillShowInterstitialAds(bool shouldShow, bool hasAds,
                                                  const std::string& network,
                                                  const std::string& placement,
                                                  const Parameters& extras) {
    Parameters parameters;
    // Room for the five fixed parameters and the extras that Send appends: two extras make 7, so
    // the list does not grow again. Keep the number in step with the lines below.
    parameters.reserve(5 + extras.size());
    parameters.emplace_back("should_show", Debug::ToText(shouldShow));
    parameters.emplace_back("has_ads", Debug::ToText(hasAds));
    parameters.emplace_back("network", network);
    parameters.emplace_back("placement", placement);
    parameters.emplace_back("has_internet", HasInternet());
    Send(EVENT_WILL_SHOW_INTERSTITIALS, std::move(parameters), extras);
}

void BuiltinAnalytics::LogWillShowRewardedAds(bool hasAds, const std::string& network,
                                              const std::string& placement,
                                              const Parameters& extras) {
    Parameters parameters;
    // Four here, because a rewarded report has no "should_show".
    parameters.reserve(4 + extras.size());
    parameters.emplace_back("has_ads", Debug::ToText(hasAds));
    parameters.emplace_back("network", network);
    parameters.emplace_back("placement", placement);
    parameters.emplace_back("has_internet", HasInternet());
    Send(EVENT_WILL_SHOW_REWARDED, std::move(parameters), extras);
}
