#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where a development build asks the consent service to place the device.
enum class ConsentDebugGeography { Disabled, EEA, NotEEA };

// Settings for testing the form on listed devices.
struct ConsentDebugSettings {
    // The region the listed devices are treated as being in.
    ConsentDebugGeography geography = ConsentDebugGeography::Disabled;
    // Hashed ids of the test devices the debug geography applies to.
    std::vector<std::string> testDeviceHashedIds;
};

// What a consent-information update carries.
struct ConsentRequestParameters {
    // The user is under the age of consent. This game always sends false.
    bool tagForUnderAgeOfConsent = false;
    // Only in test mode.
    std::optional<ConsentDebugSettings> debugSettings;
};

}  // namespace platform
