#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Sits on the win panel and keeps the banner advert to the time the panel is on screen: the
// banner object is switched on once the panel has grown, and off whenever the panel goes away.
class WinPopupController : public engine::Component {
public:
    void EnableShowHideBannerController();

    // Carries the banner component: the banner shows while this object is active. Held weakly:
    // when the scene goes, the banner object may be removed before this panel hears OnDisable.
    engine::Ref<engine::GameObject> _objShowHideBanner;

    const char* typeName() const override { return "WinPopupController"; }

protected:
    void OnDisable() override;
};
