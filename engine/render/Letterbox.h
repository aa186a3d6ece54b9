#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {

// Where the 1080 x 1920 reference canvas sits in a window: scaled uniformly to fit and
// centred, with bars on the two spare sides. Output pixels are the renderer's real pixels;
// window points are what the OS reports pointer positions in (they differ on high-DPI).
class Letterbox {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;

    Letterbox() : Letterbox({kCanvasWidth, kCanvasHeight}, {kCanvasWidth, kCanvasHeight}) {}
    Letterbox(Vec2 outputPixels, Vec2 windowPoints);

    // Output pixels per canvas pixel.
    float scale() const { return scale_; }
    Vec2 outputSize() const { return output_; }
    Vec2 windowSize() const { return window_; }
    // The canvas in output pixels.
    Rect canvasRect() const {
        return {offset_.x, offset_.y, kCanvasWidth * scale_, kCanvasHeight * scale_};
    }

    Vec2 CanvasToOutput(Vec2 canvas) const { return offset_ + canvas * scale_; }
    Vec2 OutputToCanvas(Vec2 output) const { return (output - offset_) / scale_; }
    Vec2 WindowToCanvas(Vec2 window) const;
    Vec2 CanvasToWindow(Vec2 canvas) const;
    bool ContainsCanvasPoint(Vec2 canvas) const {
        return canvas.x >= 0 && canvas.y >= 0 && canvas.x <= kCanvasWidth &&
               canvas.y <= kCanvasHeight;
    }

private:
    Vec2 output_;
    Vec2 window_;
    Vec2 offset_;
    float scale_ = 1.0f;
};

}  // namespace engine
