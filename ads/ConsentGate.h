#pragma once

#include <functional>
#include <memory>

// The consent gate the ads mediation controller runs at the end of the loading screen: asks the
// consent service whether the privacy form is needed, shows it when it is, and lets start-up go
// on. A pass that ends without error is remembered (ZarvoData::PopupConsentShowed), so later
// starts skip the service. Once the form step has answered, the user's choice goes on to the
// analytics service. The service answers on the main thread.
//
// AdsMediationController owns one and forwards its StartConsentProgress to it.
class ConsentGate {
public:
    ConsentGate();
    ~ConsentGate();
    ConsentGate(const ConsentGate&) = delete;
    ConsentGate& operator=(const ConsentGate&) = delete;

    // Runs the gate; `onConsentFinished` (may be empty) runs exactly once when it is over,
    // whatever the outcome. Main thread.
    void StartConsentProgress(std::function<void()> onConsentFinished);

private:
    void OnConsentInfoUpdated();
    void OnConsentFormDone();
    void ReportConsentToAnalytics();
    void FinishConsent();

    std::function<void()> _onConsentFinished;
    // Answers still on their way when the gate goes find it expired and do nothing.
    std::shared_ptr<ConsentGate*> alive_;
};
