#pragma once

#include <string>

#include "engine/core/Color.h"
#include "platform/mediation/MediationAdFormat.h"

namespace platform {

// A banner or MREC view of the mediation stand-in as it is now, for drawing it.
struct MediationViewState {
    MediationAdFormat format = MediationAdFormat::Banner;
    std::string unit;
    // Where it sits on the screen.
    MediationViewAnchor anchor = MediationViewAnchor::BottomCenter;
    // The width asked for, in the service's layout units; 0 when none was (the format's own).
    float width = 0.0f;
    // What fills the view around (and before) its advert.
    engine::Color backgroundColor = engine::Color::Clear();
    // An advert has loaded into it.
    bool loaded = false;
    // It is shown.
    bool visible = false;
};

}  // namespace platform
