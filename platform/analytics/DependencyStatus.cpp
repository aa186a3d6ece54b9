/*
 * Converts dependency statuses to their names and back through one shared table, so both
 * directions agree.
 */
#include "platform/analytics/DependencyStatus.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// The size must match the rows: a spare entry would hold a null name, which ParseDependencyStatus
// would then compare.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& [value, name] : kNames) {
        if (value == status) return name;
    }
    return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    // The match is exact, case included: "available" gives nothing, which callers can tell apart
    // from a parsed "UnavailableOther".
    for (const auto& [value, text] : kNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace platform
