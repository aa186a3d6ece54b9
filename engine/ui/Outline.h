#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace engine {

// Draws the graphic on the same object four more times behind itself, shifted by
// (±x, ±y) of effectDistance and painted in effectColor: an outline around text or a picture.
class Outline : public Component {
public:
    // The colour of the copies (a text's outline takes the glyph shapes only).
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // The shift of the copies in the graphic's own units (canvas px before scaling), y up.
    Vec2 effectDistance{1.0f, -1.0f};
    // The copies fade with the graphic (and its groups) when true.
    bool useGraphicAlpha = true;

    const char* typeName() const override { return "Outline"; }
};

}  // namespace engine
