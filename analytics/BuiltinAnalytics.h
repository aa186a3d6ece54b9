#pragma once

#include <string>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"

// Ready-made advert events that go to the analytics service and to the measurement partner.
class BuiltinAnalytics {
public:
    BuiltinAnalytics() = delete;

    static constexpr const char* EVENT_WILL_SHOW_INTERSTITIALS = "will_show_interstitial";
    static constexpr const char* EVENT_WILL_SHOW_REWARDED = "will_show_rewarded";

    // An interstitial placement was reached: whether it should show, whether an advert is
    // loaded, the network holding it, the placement; "has_internet" is taken now; `extras`
    // follow in their own order.
    static void LogWillShowInterstitialAds(
        bool shouldShow, bool hasAds, const std::string& network, const std::string& placement,
        const std::vector<platform::AnalyticsParameter>& extras = {});
    // The same for a rewarded placement, without `shouldShow`.
    static void LogWillShowRewardedAds(
        bool hasAds, const std::string& network, const std::string& placement,
        const std::vector<platform::AnalyticsParameter>& extras = {});
};
