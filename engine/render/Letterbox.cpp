/*
 * Fits the canvas into the output and converts points between window and canvas by way of output
 * pixels.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

namespace engine {

// Sizes are at least 1, so no later division meets zero.
Letterbox::Letterbox(Vec2 outputPixels, Vec2 windowPoints)
    : output_{std::max(outputPixels.x, 1.0f), std::max(outputPixels.y, 1.0f)},
      window_{std::max(windowPoints.x, 1.0f), std::max(windowPoints.y, 1.0f)} {
    // The smaller ratio fits both sides: a 1080 x 2400 output gives scale 1 and offset (0, 240).
    scale_ = std::min(output_.x / kCanvasWidth, output_.y / kCanvasHeight);
    offset_ = {(output_.x - kCanvasWidth * scale_) * 0.5f,
               (output_.y - kCanvasHeight * scale_) * 0.5f};
}

Vec2 Letterbox::WindowToCanvas(Vec2 window) const {
    Vec2 output{window.x * output_.x / window_.x, window.y * output_.y / window_.y};
    return OutputToCanvas(output);
}

Vec2 Letterbox::CanvasToWindow(Vec2 canvas) const {
    Vec2 output = CanvasToOutput(canvas);
    return {output.x * window_.x / output_.x, output.y * window_.y / output_.y};
}

}  // namespace engine
