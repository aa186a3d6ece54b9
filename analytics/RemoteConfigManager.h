#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The game's remote-configuration defaults and its typed reads (through FirebaseManager).
class RemoteConfigManager {
public:
    RemoteConfigManager() = delete;

    // Builds the game's defaults and gives them to FirebaseManager. Called once at start-up,
    // before the analytics service is started.
    static void InitializeRemoteConfig();

    static int64_t GetLong(const std::string& key);
    static bool GetBool(const std::string& key);
    static std::optional<std::string> GetString(const std::string& key);
};
