#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/analytics/AnalyticsParameter.h"

// A ready-made base for a button that shows an interstitial, paced by an interval of its own
// form that all such buttons share. The form decides the interval and what happens around the
// show; `_onFinished` runs once per Show, whatever the outcome.
class BaseShowInterstitialController : public engine::Component {
public:
    using Parameters = std::vector<platform::AnalyticsParameter>;

    void Show();
    void OnInterstitialFinished(bool success);
    void InvokeOnAdFinished();
    void LogWillShowInterstitialAds(bool shouldShow, bool hasAds);

    const std::string& Placement() const { return _placement; }
    void SetPlacement(std::string placement) { _placement = std::move(placement); }

    // Unix seconds when an interstitial of any of these buttons last closed after showing.
    static int64_t s_lastShown;

    // Runs when the show is over, or at once when nothing is shown.
    engine::Event<> _onFinished;
    // The placement sent to analytics and to the mediation service.
    std::string _placement;

    void ReadFields(const engine::FieldReader& fields) override;

protected:
    // More seconds than MinShowIntervalInSeconds have passed since s_lastShown.
    virtual bool ShouldShowInterstitial() const;
    virtual int64_t MinShowIntervalInSeconds() const = 0;
    // Parameters appended to the "will show" report; none by default.
    virtual Parameters GetWillShowInterstitialAdsExtrasParameters() const { return {}; }
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnCannotShowAd() {}
};
