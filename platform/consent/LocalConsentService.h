#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/HistoryRing.h"
#include "platform/LocalServiceThread.h"
#include "platform/MainThreadQueue.h"
#include "platform/consent/IConsentService.h"

namespace platform {

class LocalServices;

// The local stand-in for the consent service. It works on its own thread and answers on the
// main thread (through its queue, which LocalServices drains each frame). The user's answer to
// the form is kept for the run only, as a fresh device would have it.
//
// A form on screen can be seen from any thread (the on-screen dialog draws it) and answered
// there; unless told to wait for that, it also answers by itself after `formSeconds`, and
// whichever answer comes first is the only one.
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
        // The form answers by itself (with consent) after `formSeconds`; false: it waits for
        // the user's answer (AnswerForm).
        bool formAnswersItself = true;
        // This device's hashed id, matched against a request's test-device ids.
        std::string deviceHashedId = "LOCAL-TEST-DEVICE";
    };

    // One request ("op": "update", "load_and_show_form" or "answer_form": the user answered)
    // or answer ("callback": "update_done", "update_failed", "form_not_required", "form_shown",
    // "form_answered" or "form_failed"), in the order they happened.
    struct Record {
        // Service clock, seconds.
        double t = 0.0;
        std::string op;
        std::string callback;
        // Updates: whether the request asked for the debug geography of the EEA.
        bool debugEea = false;
        // Failed answers: the error code; 0 otherwise.
        int errorCode = 0;
        // "form_answered": "consent" or "no_consent"; empty otherwise.
        std::string answer;
    };

    LocalConsentService(const engine::TimeSource& time, LocalServiceThread::Mode mode);
    ~LocalConsentService() override;
    LocalConsentService(const LocalConsentService&) = delete;
    LocalConsentService& operator=(const LocalConsentService&) = delete;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  Completion onDone) override;
    void LoadAndShowConsentFormIfRequired(Completion onDone) override;
    bool CanRequestAds() const override;
    DataUseConsent GetDataUseConsent() const override;

    void SetOutcome(const Outcome& outcome);
    Outcome outcome() const;
    std::vector<Record> Records() const;
    // How many forms were put on screen.
    int formsShown() const;
    // A form is on screen, waiting for its answer.
    bool FormShowing() const;
    // The user answers the form on screen: `consent` true gives consent, false refuses it.
    // Every form step waiting for it then answers (without error) on the main thread. False
    // when no form is up.
    bool AnswerForm(bool consent);

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread() { return thread_; }

private:
    // Answers form `id` unless it was answered already (the timed answer and the user's race
    // for it).
    bool Answer(uint64_t id, bool consent);
    void Add(Record record);
    // Runs `onDone(error)` on the main thread at the next drain.
    void AnswerOnMainThread(Completion onDone, std::optional<ConsentError> error);

    mutable std::mutex mutex_;
    Outcome outcome_;
    engine::HistoryRing<Record> records_;
    // From the last successful update: whether this device counts as in the EEA.
    std::optional<bool> inEea_;
    bool consentObtained_ = false;
    // The user's answer on the form this run: true for consent.
    std::optional<bool> answeredConsent_;
    int formsShown_ = 0;
    // The forms on screen (more than one only when form steps overlap) by number, with the
    // answers their callers wait for.
    std::map<uint64_t, Completion> pendingForms_;
    uint64_t lastFormId_ = 0;
    MainThreadQueue answers_;
    LocalServiceThread thread_;  // last: stopped first
};

}  // namespace platform
