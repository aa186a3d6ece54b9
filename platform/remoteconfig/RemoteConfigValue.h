#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

// One remote-configuration value as the game gives it (defaults) or the service serves it.
// Built from a literal it takes the literal's kind: true -> bool, 60 -> int64_t, 1.5 -> double,
// "text" -> std::string.
using RemoteConfigValue = std::variant<bool, int64_t, double, std::string>;

// Remote-configuration values by key.
using RemoteConfigValues = std::map<std::string, RemoteConfigValue>;

}  // namespace platform
