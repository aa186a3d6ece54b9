#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

namespace engine {

// The world camera: orthographic, looking at its object's position (rotation is not used).
// "Screen" below means reference-canvas pixels (origin top left, y down); a window position
// becomes one through RenderBackend::WindowToCanvas.
class Camera2D : public Component {
public:
    // Half the visible height in world units; 9.6 shows 10.8 m x 19.2 m, 100 canvas px per metre.
    float orthographicSize = 9.6f;
    // The canvas colour behind the world.
    Color backgroundColor = Color::Hex(0x9fd9f2);
    // Among several cameras the lowest depth is the main one.
    int depth = 0;

    // The main camera: the enabled camera with the lowest depth (the first created on a tie),
    // or null.
    static Camera2D* main();

    CameraView view() const;
    Vec2 ScreenToWorld(Vec2 canvasPixels) const { return view().ScreenToWorld(canvasPixels); }
    Vec2 WorldToScreen(Vec2 world) const { return view().WorldToScreen(world); }
    float pixelsPerUnit() const { return view().pixelsPerUnit(); }

    const char* typeName() const override { return "Camera2D"; }
};

}  // namespace engine
