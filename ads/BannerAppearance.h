#pragma once

#include "ads/BannerPosition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// One scene object's wish to show or hide the banner (or the MREC) while it is on top of the
// controller's stack.
class BannerAppearance {
public:
    BannerAppearance(engine::GameObject* ownerObject, BannerPosition pos, bool show,
                     bool showCollapsibleBanner)
        : ownerObject(ownerObject),
          position(pos),
          isShown(show),
          showCollapsibleBanner(showCollapsibleBanner) {}

    // Who asked; its entry is removed again by this key. Empties when the object is destroyed.
    engine::Ref<engine::GameObject> ownerObject;
    // Where the ad is wanted.
    BannerPosition position;
    // The owner wants the ad visible (false: hidden while this entry is on top).
    bool isShown;
    // The owner asks for a collapsible banner (always false for MREC entries).
    bool showCollapsibleBanner;
};
