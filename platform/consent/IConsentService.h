#pragma once

#include <functional>
#include <optional>

#include "platform/consent/ConsentError.h"
#include "platform/consent/ConsentRequestParameters.h"
#include "platform/consent/DataUseConsent.h"

namespace platform {

// The consent-management service: whether the user must answer the privacy form, the form
// itself, and whether adverts may be requested. Calls and answers are on the main thread.
class IConsentService {
public:
    virtual ~IConsentService() = default;

    // Empty on success.
    using Completion = std::function<void(std::optional<ConsentError> error)>;

    // Refreshes the consent information for this device; `onDone` answers once.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          Completion onDone) = 0;
    // Loads and shows the form when the last update found one required; answers once, when
    // the form was answered or at once when none was needed.
    virtual void LoadAndShowConsentFormIfRequired(Completion onDone) = 0;
    // Whether adverts may be requested with the consent given so far.
    virtual bool CanRequestAds() const = 0;
    // The user's choice about the use of their data, as far as this run's updates and form
    // answers tell it.
    virtual DataUseConsent GetDataUseConsent() const = 0;
};

}  // namespace platform
