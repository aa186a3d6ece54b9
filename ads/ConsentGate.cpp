#include "ads/ConsentGate.h"

#include <utility>

#include "analytics/FirebaseManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/InstalledService.h"
#include "platform/consent/IConsentService.h"
#include "startup/ZarvoData.h"
#include "startup/ZarvoMainThreadDispatcher.h"

using ZarvoFoundation::ZarvoData;

namespace {

// Wraps a member step so that it runs only while the gate lives.
template <class Step>
platform::IConsentService::Completion WhileAlive(const std::shared_ptr<ConsentGate*>& alive,
                                                 Step step) {
    return [weak = std::weak_ptr<ConsentGate*>(alive),
            step](std::optional<platform::ConsentError> error) {
        // The consent service stops before the game closes; an answer after that would find
        // the gate being destroyed on the main thread.
        if (engine::Engine::ShuttingDown()) {
            engine::Log::Error(
                "ConsentGate: the consent service answered while the game closes; "
                "ignored");
            return;
        }
        if (auto gate = weak.lock()) step(**gate, error);
    };
}

}  // namespace

ConsentGate::ConsentGate() : alive_(std::make_shared<ConsentGate*>(this)) {}

ConsentGate::~ConsentGate() = default;

void ConsentGate::StartConsentProgress(std::function<void()> onConsentFinished) {
    _onConsentFinished = std::move(onConsentFinished);
    if (ZarvoData::PopupConsentShowed() || !ZarvoData::EligibleToShowAds()) {
        FinishConsent();
        return;
    }
    platform::IConsentService* consent =
        platform::InstalledService<platform::IConsentService>::Get();
    if (!consent) {
        // Nothing to ask: start-up must not wait for a service that is not there.
        engine::Log::Error("No consent service is installed; start-up goes on without consent");
        FinishConsent();
        return;
    }
    platform::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    consent->RequestConsentInfoUpdate(
        request,
        WhileAlive(alive_, [](ConsentGate& gate, std::optional<platform::ConsentError> error) {
            if (error) {
                engine::Log::Error(error->ToText());
                gate.FinishConsent();
                return;
            }
            gate.OnConsentInfoUpdated();
        }));
}

void ConsentGate::OnConsentInfoUpdated() {
    platform::IConsentService* consent =
        platform::InstalledService<platform::IConsentService>::Get();
    if (!consent) {
        FinishConsent();
        return;
    }
    consent->LoadAndShowConsentFormIfRequired(
        WhileAlive(alive_, [](ConsentGate& gate, std::optional<platform::ConsentError> error) {
            if (error) {
                engine::Log::Error(error->ToText());
            } else {
                gate.OnConsentFormDone();
            }
            gate.ReportConsentToAnalytics();
            gate.FinishConsent();
        }));
}

void ConsentGate::OnConsentFormDone() {
    // Stored in a later frame, after the continuation has already run.
    if (auto* dispatcher = ZarvoFoundation::ZarvoMainThreadDispatcher::Instance()) {
        dispatcher->Enqueue([] { ZarvoData::SetPopupConsentShowed(true); });
    }
}

void ConsentGate::ReportConsentToAnalytics() {
    platform::IConsentService* consent =
        platform::InstalledService<platform::IConsentService>::Get();
    if (!consent) return;
    // Without an answer the service keeps what it was told on an earlier start.
    const platform::DataUseConsent choice = consent->GetDataUseConsent();
    if (choice == platform::DataUseConsent::Unknown) return;
    FirebaseManager::Instance().SetConsent(
        platform::AnalyticsConsent::All(choice == platform::DataUseConsent::Granted));
}

void ConsentGate::FinishConsent() {
    // Taken out, so that the continuation runs once even if a stray answer arrives.
    if (auto finished = std::exchange(_onConsentFinished, nullptr)) finished();
}
