#pragma once

#include <string>

#include "engine/core/Color.h"
#include "platform/mediation/IMediationListener.h"
#include "platform/mediation/MediationAdFormat.h"

namespace platform {

// The ad mediation service as the game sees it: full-screen adverts (interstitial, rewarded)
// loaded and shown per ad unit, and banner / MREC views. Calls may come from any thread; each
// load request ends in exactly one Loaded or LoadFailed callback, each show request in
// DisplayFailed or, once the advert was up, Hidden.
class IMediationService {
public:
    virtual ~IMediationService() = default;

    // At most one listener; nullptr removes it. Returns once no callback to the previous
    // listener is running any more, so the listener may die right after.
    virtual void SetListener(IMediationListener* listener) = 0;

    virtual void Initialize() = 0;

    // Full-screen formats only (interstitial, rewarded, app-open).
    virtual void LoadAd(MediationAdFormat format, const std::string& adUnit) = 0;
    virtual bool IsAdReady(MediationAdFormat format, const std::string& adUnit) = 0;
    // `placement` and `customData` may be empty.
    virtual void ShowAd(MediationAdFormat format, const std::string& adUnit,
                        const std::string& placement, const std::string& customData) = 0;

    // View formats only (banner, MREC). A view loads an advert as soon as it is created.
    virtual void CreateView(MediationAdFormat format, const std::string& adUnit,
                            MediationViewAnchor anchor) = 0;
    virtual void SetViewAnchor(MediationAdFormat format, const std::string& adUnit,
                               MediationViewAnchor anchor) = 0;
    // In the service's layout units.
    virtual void SetViewWidth(MediationAdFormat format, const std::string& adUnit, float width) = 0;
    virtual void SetViewBackgroundColor(MediationAdFormat format, const std::string& adUnit,
                                        engine::Color color) = 0;
    virtual void ShowView(MediationAdFormat format, const std::string& adUnit) = 0;
    virtual void HideView(MediationAdFormat format, const std::string& adUnit) = 0;
    virtual void DestroyView(MediationAdFormat format, const std::string& adUnit) = 0;
};

}  // namespace platform
