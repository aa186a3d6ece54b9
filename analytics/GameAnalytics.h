#pragma once

#include <string>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"
#include "tools/Debug.h"

// The game's whole analytics vocabulary: one operation per kind of event, each building the
// event's parameters in their fixed order and types and sending it through FirebaseManager.
// The rest of the game reports through these and never names an event itself. Main thread.
class GameAnalytics {
public:
    GameAnalytics() = delete;

    static void LogEventFirebase(const std::string& eventName,
                                 std::vector<platform::AnalyticsParameter> parameters);
    // Any value, in its own text form (integers in decimal, booleans "True"/"False").
    template <class T>
    static void LogFirebaseUserProperty(const std::string& userProperty, const T& value) {
        SetUserProperty(userProperty, Debug::ToText(value));
    }

    static void LogLevelStart(int level, bool isRestart);
    static void LogLevelPassed(int level);
    static void LogLevelFailed(int level);
    static void LogLevelBonusStart(int level, bool isRestart);
    static void LogLevelBonusPassed(int level);
    static void LogLevelBonusFailed(int level);

    static void ShowInterstitialAds(bool internet_available, const std::string& placement);
    static void InterstitialAdsSuccess(const std::string& placement);
    static void ShowRewardedAds(bool internet_available, const std::string& placement);
    static void RewardedAdsSuccess(const std::string& placement);

    static void LogButtonClick(const std::string& screenName, const std::string& buttonName);

    // User properties "total_interstitial_ads" and "total_rewarded_ads".
    static void TotalInterAds(int value);
    static void TotalRewardedAds(int value);

private:
    static void SetUserProperty(const std::string& name, const std::string& value);
};
