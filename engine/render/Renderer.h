#pragma once

#include "engine/core/Component.h"

namespace engine {

struct RenderContext;

// Which pass a renderer draws in: the world through the main camera, the UI canvas
// (reference-canvas pixels) after the whole world, or inside a canvas's hierarchy, drawn by
// that canvas in its place among the UI (an effect shown on a panel).
enum class RenderSpace { World, Canvas, InCanvas };

// Base of every component that draws. Renderer2D finds the active, enabled ones each frame and
// asks each to submit its geometry; a disabled renderer draws nothing.
class Renderer : public Component {
public:
    // Draw order in the world pass: layer, then order, then creation. Canvas renderers are
    // ordered by sortingOrder, then creation, and draw their own hierarchies in order.
    int sortingLayer = 0;
    int sortingOrder = 0;

    virtual RenderSpace space() const { return RenderSpace::World; }
    // Queue this frame's geometry (ctx.key is already this renderer's).
    virtual void Draw(RenderContext& ctx) = 0;
};

}  // namespace engine
