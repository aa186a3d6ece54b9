/*
 * Supplies the fallback settings and forwards typed reads by key to FirebaseManager, keeping no
 * copy of its own.
 */
#include "analytics/RemoteConfigManager.h"

#include "analytics/FirebaseManager.h"

void RemoteConfigManager::InitializeRemoteConfig() {
    platform::RemoteConfigValues defaults;
    // The explicit int64_t keeps the number at the width GetLong returns; a bare 60 would be an
    // int.
    defaults["show_interstitial_ads_interval"] = int64_t{60};
    defaults["alert_text_show_time"] = int64_t{3};
    defaults["duration_sleep_game"] = int64_t{10};
    defaults["min_time_view_rewarded_ads"] = int64_t{4};
    defaults["show_app_open_ads_at_startup"] = false;
    FirebaseManager::Instance().InitializeFirebaseRemoteConfig(std::move(defaults));
}

int64_t RemoteConfigManager::GetLong(const std::string& key) {
    return FirebaseManager::Instance().GetRCLongValue(key);
}

bool RemoteConfigManager::GetBool(const std::string& key) {
    return FirebaseManager::Instance().GetRCBoolValue(key);
}

// Unlike the other two reads, this one can report that there is no value.
std::optional<std::string> RemoteConfigManager::GetString(const std::string& key) {
    return FirebaseManager::Instance().GetRCStringValue(key);
}
