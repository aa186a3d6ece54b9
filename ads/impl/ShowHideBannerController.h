#pragma once

#include "ads/impl/BaseShowHideBannerController.h"

// The game's banner component: a scene object carrying it shows the banner while enabled.
class ShowHideBannerController : public BaseShowHideBannerController {
public:
    bool ShouldShowBanner() const override { return true; }

    const char* typeName() const override { return "ShowHideBannerController"; }
};
