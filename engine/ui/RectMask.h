#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the object's descendants to its rectangle (its screen bounds when turned), for drawing
// and for presses alike. The object's own graphic is not clipped.
class RectMask : public Component {
public:
    const char* typeName() const override { return "RectMask"; }
};

}  // namespace engine
