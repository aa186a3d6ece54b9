#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/LocalServiceThread.h"
#include "platform/MainThreadQueue.h"
#include "platform/consent/IConsentService.h"

namespace platform {

class LocalServices;

// The local stand-in for the consent service. It works on its own thread and answers on the
// main thread (through its queue, which LocalServices drains each frame). The user's answer to
// the form is kept for the run only, as a fresh device would have it.
class LocalConsentService : public IConsentService {
public:
    // The name the records carry in "service" and "format".
    static constexpr const char* kServiceName = "consent";

    // How the service answers from now on.
    struct Outcome {
        // The device is in the European Economic Area, where the form is required.
        bool eea = false;
        // Updates fail with ConsentError::kInternalError (they also fail, with
        // ConsentError::kNetworkError, while the internet is unreachable).
        bool fails = false;
        // The form fails to load.
        bool formFails = false;
        // Seconds of real time from an update request to its answer.
        double updateSeconds = 0.5;
        // Seconds the user takes to answer the form.
        double formSeconds = 2.0;
        // This device's hashed id, matched against a request's test-device ids.
        std::string deviceHashedId = "LOCAL-TEST-DEVICE";
    };

    // One request ("op": "update" or "load_and_show_form") or answer ("callback":
    // "update_done", "update_failed", "form_not_required", "form_shown", "form_answered" or
    // "form_failed"), in the order they happened.
    struct Record {
        // Service clock, seconds.
        double t = 0.0;
        std::string op;
        std::string callback;
        // Updates: whether the request asked for the debug geography of the EEA.
        bool debugEea = false;
        // Failed answers: the error code; 0 otherwise.
        int errorCode = 0;
    };

    LocalConsentService(const engine::TimeSource& time, LocalServiceThread::Mode mode);
    ~LocalConsentService() override;
    LocalConsentService(const LocalConsentService&) = delete;
    LocalConsentService& operator=(const LocalConsentService&) = delete;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  Completion onDone) override;
    void LoadAndShowConsentFormIfRequired(Completion onDone) override;
    bool CanRequestAds() const override;

    void SetOutcome(const Outcome& outcome);
    Outcome outcome() const;
    std::vector<Record> Records() const;
    // How many forms were put on screen.
    int formsShown() const;

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread() { return thread_; }

private:
    void Add(Record record);
    // Runs `onDone(error)` on the main thread at the next drain.
    void AnswerOnMainThread(Completion onDone, std::optional<ConsentError> error);

    mutable std::mutex mutex_;
    Outcome outcome_;
    std::vector<Record> records_;
    // From the last successful update: whether this device counts as in the EEA.
    std::optional<bool> inEea_;
    bool consentObtained_ = false;
    int formsShown_ = 0;
    MainThreadQueue answers_;
    LocalServiceThread thread_;  // last: stopped first
};

}  // namespace platform
