/*
 * Shapes what the game reports into an event name with a parameter list, or a user property as
 * text, and passes both on at once with nothing kept here. Four file-local helpers hold the shapes
 * shared by ordinary and bonus levels and by interstitial and rewarded adverts, so the public
 * methods mostly just choose names. Events leave through LogEventFirebase and properties through
 * SetUserProperty, the two places that reach FirebaseManager.
 */
#include "analytics/GameAnalytics.h"

#include "analytics/FirebaseManager.h"

namespace {

using platform::AnalyticsParameter;

// A level event: the level number, then the restart flag for the start events.
void LevelEvent(const char* eventName, const char* levelName, int level) {
    // levelName is the parameter's key, not a title: LogLevelBonusPassed(7) sends
    // level_bonus_passed with level_bonus = 7.
    GameAnalytics::LogEventFirebase(eventName, {AnalyticsParameter(levelName, level)});
}

void StartEvent(const char* eventName, const char* levelName, int level, bool isRestart) {
    // Set before the event is logged. Bonus starts write the same property, so bonus level 3
    // leaves "3" just as ordinary level 3 does.
    GameAnalytics::LogFirebaseUserProperty("last_level", level);
    // The level stays an integer while the flag travels as the text "True" or "False".
    GameAnalytics::LogEventFirebase(eventName,
                                    {AnalyticsParameter(levelName, level),
                                     AnalyticsParameter("restart", Debug::ToText(isRestart))});
}

void AdRequestEvent(const char* eventName, bool internetAvailable, const std::string& placement) {
    GameAnalytics::LogEventFirebase(
        eventName, {AnalyticsParameter("internet_available", Debug::ToText(internetAvailable)),
                    AnalyticsParameter("placement", placement)});
}

void AdSuccessEvent(const char* eventName, const std::string& placement) {
    // Both advert kinds share this property, so it holds whichever placement succeeded last.
    GameAnalytics::LogFirebaseUserProperty("last_placement", placement);
    GameAnalytics::LogEventFirebase(eventName, {AnalyticsParameter("placement", placement)});
}

}  // namespace

void GameAnalytics::LogEventFirebase(const std::string& eventName,
                                     std::vector<platform::AnalyticsParameter> parameters) {
    // The list was taken by value, so it can be moved on without another copy.
    FirebaseManager::Instance().LogFirebaseEvent(eventName, std::move(parameters));
}

void GameAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    FirebaseManager::Instance().SetFirebaseProperty(name, value);
}

void GameAnalytics::LogLevelStart(int level, bool isRestart) {
    StartEvent("level_start", "level", level, isRestart);
}

void GameAnalytics::LogLevelPassed(int level) {
    LevelEvent("level_passed", "level", level);
}

void GameAnalytics::LogLevelFailed(int level) {
    LevelEvent("level_failed", "level", level);
}

void GameAnalytics::LogLevelBonusStart(int level, bool isRestart) {
    StartEvent("level_bonus_start", "level_bonus", level, isRestart);
}

void GameAnalytics::LogLevelBonusPassed(int level) {
    LevelEvent("level_bonus_passed", "level_bonus", level);
}

void GameAnalytics::LogLevelBonusFailed(int level) {
    LevelEvent("level_bonus_failed", "level_bonus", level);
}

void GameAnalytics::ShowInterstitialAds(bool internet_available, const std::string& placement) {
    AdRequestEvent("show_interstitial_ads", internet_available, placement);
}

void GameAnalytics::InterstitialAdsSuccess(const std::string& placement) {
    AdSuccessEvent("interstitial_ads_success", placement);
}

void GameAnalytics::ShowRewardedAds(bool internet_available, const std::string& placement) {
    AdRequestEvent("show_rewarded_ads", internet_available, placement);
}

void GameAnalytics::RewardedAdsSuccess(const std::string& placement) {
    AdSuccessEvent("rewarded_ads_success", placement);
}

void GameAnalytics::LogButtonClick(const std::string& screenName, const std::string& buttonName) {
    LogEventFirebase("button_click", {AnalyticsParameter("screen_name", screenName),
                                      AnalyticsParameter("name", buttonName)});
}

// The caller supplies the total; nothing is counted here.
void GameAnalytics::TotalInterAds(int value) {
    LogFirebaseUserProperty("total_interstitial_ads", value);
}

void GameAnalytics::TotalRewardedAds(int value) {
    LogFirebaseUserProperty("total_rewarded_ads", value);
}
