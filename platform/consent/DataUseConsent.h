#pragma once

namespace platform {

// What the consent service knows of the user's choice about the use of their data for analytics
// and adverts.
enum class DataUseConsent {
    // No consent information yet this run (no successful update).
    Unknown,
    // No form is required where the device is, or the user gave consent on the form.
    Granted,
    // The user refused on the form, or a required form has not been answered.
    Denied,
};

}  // namespace platform
