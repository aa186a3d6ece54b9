#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Image;
class RenderBackend;
class Sprite;
class SpriteLibrary;

// What a renderer component gets while the frame is collected: the target backend (for
// textures), the art, the queue, and the world-to-canvas mapping of the main camera.
// Submit* use `key`, which Renderer2D sets to the current renderer's sorting values.
struct RenderContext {
    RenderBackend& backend;
    SpriteLibrary& sprites;
    RenderQueue& queue;
    CameraView view;
    RenderKey key;

    // Output pixels per canvas pixel.
    float pixelScale() const;
    // Output pixels per world unit: what art drawn in the world is rasterised at.
    float outputPixelsPerUnit() const { return view.pixelsPerUnit() * pixelScale(); }
    // The world length of one output pixel (the width of antialiasing fringes).
    float worldPixel() const { return 1.0f / outputPixelsPerUnit(); }

    // The texture of a sprite drawn with its longer edge `outputPixels` long on this backend.
    TextureId SpriteTexture(const Sprite& sprite, float outputPixels);
    TextureId ImageTexture(const Image& image);

    // Geometry in world units: moved to canvas pixels here, then queued under `key`.
    void SubmitWorld(TextureId texture, std::vector<Vertex>& worldVertices,
                     std::span<const int> indices, BlendMode blend = BlendMode::Alpha);
    // Geometry already in canvas pixels (UI), optionally clipped.
    void SubmitCanvas(TextureId texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, BlendMode blend = BlendMode::Alpha,
                      std::optional<Rect> clip = std::nullopt);
    // A sprite quad in the world: `corners` are world points (top-left, top-right,
    // bottom-right, bottom-left of the picture), `uv` the part of the picture.
    void SubmitWorldQuad(TextureId texture, const Vec2 (&corners)[4], Color tint,
                         Rect uv = Rect::Unit(), BlendMode blend = BlendMode::Alpha);
};

}  // namespace engine
