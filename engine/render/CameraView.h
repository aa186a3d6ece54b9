#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/Letterbox.h"

namespace engine {

// An orthographic view of the world onto the reference canvas: the camera's centre sits at the
// canvas centre and `orthographicSize` world units fill half the canvas height. World y points
// up, canvas y down.
struct CameraView {
    // The world point at the canvas centre.
    Vec2 center{};
    // Half the visible height, in world units.
    float orthographicSize = 9.6f;

    // Canvas pixels per world unit (100 with the default size).
    float pixelsPerUnit() const { return Letterbox::kCanvasHeight * 0.5f / orthographicSize; }
    // The visible world size (10.8 x 19.2 with the default size).
    Vec2 worldSize() const {
        return {Letterbox::kCanvasWidth / pixelsPerUnit(), orthographicSize * 2.0f};
    }

    Vec2 WorldToScreen(Vec2 world) const {
        float ppu = pixelsPerUnit();
        return {Letterbox::kCanvasWidth * 0.5f + (world.x - center.x) * ppu,
                Letterbox::kCanvasHeight * 0.5f - (world.y - center.y) * ppu};
    }
    Vec2 ScreenToWorld(Vec2 canvas) const {
        float ppu = pixelsPerUnit();
        return {center.x + (canvas.x - Letterbox::kCanvasWidth * 0.5f) / ppu,
                center.y - (canvas.y - Letterbox::kCanvasHeight * 0.5f) / ppu};
    }
};

}  // namespace engine
