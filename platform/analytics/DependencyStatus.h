#pragma once

#include <optional>
#include <string_view>

namespace platform {

// What the analytics service's dependency check found on the device. Only Available lets the
// service come up.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// The value's name as written in code ("UnavailableMissing"); logs and the driver use it.
const char* DependencyStatusName(DependencyStatus status);
// The value a name gives; nothing for an unknown name.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

}  // namespace platform
