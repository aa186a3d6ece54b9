#pragma once

#include <string>
#include <vector>

#include "ads/impl/OnRewardedClosedEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/analytics/AnalyticsParameter.h"

// A ready-made base for a button that shows a rewarded advert. Exactly one of the events
// "not available", "failed to show" and "closed" ends each Show (the last only if the service
// reports the close); the form decides what happens around the show and without a network.
class BaseShowRewardedController : public engine::Component {
public:
    using Parameters = std::vector<platform::AnalyticsParameter>;

    virtual void Show();
    virtual void InvokeOnRewardedAdsNotAvailable();
    virtual void InvokenOnRewardedAdsClosed(bool success);
    void InvokeOnRewardedAdsStart();
    void InvokeOnRewaredAdsFailedToShow();
    void LogWillShowRewarededAds(bool hasAds);

    const std::string& Placement() const { return _placement; }
    void SetPlacement(std::string placement) { _placement = std::move(placement); }

    // The placement sent to analytics and to the mediation service.
    std::string _placement;
    // No advert could be shown (none loaded, or no network).
    engine::Event<> _onRewardedAdsNotAvailable;
    // The advert is about to show.
    engine::Event<> _onRewardedAdsStart;
    engine::Event<> _onRewardedAdsFailedToShow;
    // The advert closed; true when its reward was earned.
    OnRewardedClosedEvent _onRewardedAdsClosed;

    void ReadFields(const engine::FieldReader& fields) override;

protected:
    // Parameters appended to the "will show" report; none by default.
    virtual Parameters GetWillShowRewardedAdsExtrasParameters() const { return {}; }
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnNoInternetConnection() = 0;
};
