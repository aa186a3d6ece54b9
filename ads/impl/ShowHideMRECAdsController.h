#pragma once

#include "ads/impl/BaseShowHideMrecController.h"

// The game's MREC component: a scene object carrying it shows the MREC while enabled.
class ShowHideMRECAdsController : public BaseShowHideMrecController {
public:
    bool ShouldShowMrec() const override { return true; }

    const char* typeName() const override { return "ShowHideMRECAdsController"; }
};
