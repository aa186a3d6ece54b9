#pragma once

namespace platform {

// What the user allowed the analytics service to do with their data, one switch per kind of
// use the service distinguishes. The service keeps the last setting it was given.
struct AnalyticsConsent {
    // Storing and reading analytics identifiers on the device.
    bool analyticsStorage = false;
    // Storing and reading advertising identifiers on the device.
    bool adStorage = false;
    // Sending the user's data to the advertising services.
    bool adUserData = false;
    // Using it to choose the adverts shown.
    bool adPersonalization = false;

    // Every kind granted, or every kind denied: the one choice the privacy form offers.
    static AnalyticsConsent All(bool granted) { return {granted, granted, granted, granted}; }

    bool operator==(const AnalyticsConsent&) const = default;
};

}  // namespace platform
