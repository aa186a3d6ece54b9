/*
 * Plays the consent service locally: it decides whether the device counts as being in the EEA,
 * shows a pretend form when an answer is needed, and derives from both whether adverts and data
 * use are allowed. An update must succeed before a form can be required. Requests are recorded at
 * once, worked out in jobs on the service thread, and completed through a main-thread queue. The
 * region, the answers and the pending forms are shared between threads under one mutex.
 */
#include "platform/consent/LocalConsentService.h"

#include <algorithm>
#include <utility>

#include "engine/app/Application.h"
#include "platform/LocalServices.h"

namespace platform {
namespace {

// Whether the request's debug settings place this device in the EEA, or out of it.
std::optional<bool> DebugRegion(const ConsentRequestParameters& parameters,
                                const std::string& deviceId) {
    // An empty result means the debug settings don't apply, and the configured outcome then
    // decides the region. That covers absent settings, a device id not in the list and a Disabled
    // geography.
    if (!parameters.debugSettings) return std::nullopt;
    const ConsentDebugSettings& debug = *parameters.debugSettings;
    const auto& ids = debug.testDeviceHashedIds;
    if (std::find(ids.begin(), ids.end(), deviceId) == ids.end()) return std::nullopt;
    switch (debug.geography) {
        case ConsentDebugGeography::EEA:
            return true;
        case ConsentDebugGeography::NotEEA:
            return false;
        case ConsentDebugGeography::Disabled:
            break;
    }
    return std::nullopt;
}

}  // namespace

LocalConsentService::LocalConsentService(const engine::TimeSource& time,
                                         LocalServiceThread::Mode mode)
    : thread_(kServiceName, time, mode) {}

LocalConsentService::~LocalConsentService() = default;

void LocalConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                   Completion onDone) {
    const Outcome outcome = this->outcome();
    const std::optional<bool> debugRegion = DebugRegion(parameters, outcome.deviceHashedId);
    Record request;
    request.op = "update";
    // Notes what the request asked for, even if this device is not among the listed ids and the
    // setting therefore has no effect.
    request.debugEea = parameters.debugSettings &&
                       parameters.debugSettings->geography == ConsentDebugGeography::EEA;
    Add(std::move(request));
    // Connectivity, the delay and the debug region are taken at the request; whether the service
    // fails and its default region are read when the job runs.
    const bool offline =
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
    thread_.PostAfter(outcome.updateSeconds, [this, onDone, offline, debugRegion] {
        const Outcome now = this->outcome();
        std::optional<ConsentError> error;
        // Being offline outranks a configured failure: with both set, the answer carries code 2,
        // not 1.
        if (offline) {
            error = ConsentError{ConsentError::kNetworkError, "Network error."};
        } else if (now.fails) {
            error = ConsentError{ConsentError::kInternalError, "Consent information unavailable."};
        }
        Record answer;
        answer.callback = error ? "update_failed" : "update_done";
        answer.errorCode = error ? error->code : 0;
        Add(std::move(answer));
        // A failed update keeps the region from an earlier success. The region is stored before
        // the completion is queued, so a completion that goes on to load the form sees it.
        if (!error) {
            std::lock_guard lock(mutex_);
            // A debug region wins over the configured one: NotEEA on a listed device gives false
            // even when eea is true, so no form is required.
            inEea_ = debugRegion.value_or(now.eea);
        }
        AnswerOnMainThread(onDone, error);
    });
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(Completion onDone) {
    Record request;
    request.op = "load_and_show_form";
    Add(std::move(request));
    thread_.Post([this, onDone] {
        const Outcome now = this->outcome();
        bool required = false;
        {
            std::lock_guard lock(mutex_);
            // Without a successful update the region is empty and counts as not requiring a form,
            // so the caller gets success, not an error.
            required = inEea_.value_or(false) && !consentObtained_;
        }
        Record answer;
        if (!required) {
            answer.callback = "form_not_required";
            Add(std::move(answer));
            AnswerOnMainThread(onDone, std::nullopt);
            return;
        }
        if (now.formFails) {
            answer.callback = "form_failed";
            answer.errorCode = ConsentError::kInternalError;
            Add(std::move(answer));
            AnswerOnMainThread(
                onDone, ConsentError{ConsentError::kInternalError, "The form failed to load."});
            return;
        }
        answer.callback = "form_shown";
        Add(std::move(answer));
        uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            ++formsShown_;
            id = ++lastFormId_;
            // The completion is parked under a fresh id until Answer takes it out, so several
            // forms can wait at the same time, each with its own completion.
            pendingForms_[id] = onDone;
        }
        if (now.formAnswersItself) {
            // The timer always consents. Its delay was read when the form was shown, so later
            // outcome changes don't move it, and it does nothing if AnswerForm got there first.
            thread_.PostAfter(now.formSeconds, [this, id] { Answer(id, true); });
        }
    });
}

bool LocalConsentService::FormShowing() const {
    std::lock_guard lock(mutex_);
    return !pendingForms_.empty();
}

bool LocalConsentService::AnswerForm(bool consent) {
    std::vector<uint64_t> ids;
    {
        std::lock_guard lock(mutex_);
        // The ids are copied out first because Answer locks the mutex itself and erases from this
        // map.
        for (const auto& [id, onDone] : pendingForms_)
            ids.push_back(id);
    }
    if (ids.empty()) return false;
    Record request;
    request.op = "answer_form";
    Add(std::move(request));
    // One dialog on screen answers every step waiting for it; a form whose timer answered it
    // meanwhile is skipped.
    for (uint64_t id : ids)
        Answer(id, consent);
    // True means a form was pending when the call began, even if its timer answered it before the
    // loop reached it.
    return true;
}

bool LocalConsentService::Answer(uint64_t id, bool consent) {
    Completion onDone;
    {
        std::lock_guard lock(mutex_);
        auto it = pendingForms_.find(id);
        // Whoever removes the entry first, the timer or AnswerForm, delivers the answer; the other
        // finds nothing and leaves, so a completion is queued only once.
        if (it == pendingForms_.end()) return false;
        onDone = std::move(it->second);
        pendingForms_.erase(it);
        // Either answer is a choice made: the form is not required again this run.
        consentObtained_ = true;
        answeredConsent_ = consent;
    }
    Record answered;
    answered.callback = "form_answered";
    answered.answer = consent ? "consent" : "no_consent";
    // Called outside the locked block, as Add takes the same mutex.
    Add(std::move(answered));
    AnswerOnMainThread(onDone, std::nullopt);
    return true;
}

bool LocalConsentService::CanRequestAds() const {
    std::lock_guard lock(mutex_);
    // Any answer on the form opens this, a refusal included; data use is judged separately in
    // GetDataUseConsent. Without an answer, only a known region outside the EEA does.
    return consentObtained_ || (inEea_.has_value() && !*inEea_);
}

DataUseConsent LocalConsentService::GetDataUseConsent() const {
    std::lock_guard lock(mutex_);
    // An answer outranks the region: after a refusal, a later update that places the device
    // outside the EEA still leaves this Denied.
    if (answeredConsent_)
        return *answeredConsent_ ? DataUseConsent::Granted : DataUseConsent::Denied;
    if (!inEea_) return DataUseConsent::Unknown;
    // In the EEA nothing may be used until the form is answered.
    return *inEea_ ? DataUseConsent::Denied : DataUseConsent::Granted;
}

void LocalConsentService::SetOutcome(const Outcome& outcome) {
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
}

LocalConsentService::Outcome LocalConsentService::outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

std::vector<LocalConsentService::Record> LocalConsentService::Records() const {
    std::lock_guard lock(mutex_);
    return records_.ToVector();
}

int LocalConsentService::formsShown() const {
    std::lock_guard lock(mutex_);
    return formsShown_;
}

void LocalConsentService::AttachTo(LocalServices& services) {
    services.Attach(thread_);
    services.Attach(answers_);
}

void LocalConsentService::DetachFrom(LocalServices& services) {
    services.Detach(answers_);
    services.Detach(thread_);
}

void LocalConsentService::Add(Record record) {
    // Stamps the time here, so callers leave it unset.
    record.t = thread_.Now();
    std::lock_guard lock(mutex_);
    records_.Push(std::move(record));
}

void LocalConsentService::AnswerOnMainThread(Completion onDone, std::optional<ConsentError> error) {
    // The completion runs without the mutex held, so it may call the service again. An empty one
    // is skipped.
    answers_.Post([onDone = std::move(onDone), error] {
        if (onDone) onDone(error);
    });
}

}  // namespace platform
