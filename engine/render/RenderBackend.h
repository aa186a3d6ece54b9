#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Rect.h"
#include "engine/render/Vertex.h"

namespace engine {

class Image;

// A texture made by one backend; 0 is "no texture" (vertex colours only).
using TextureId = uint32_t;
inline constexpr TextureId kNoTexture = 0;

// What draws a frame. Every coordinate given to a backend is in reference-canvas pixels
// (1080 x 1920, origin top left, y down); the backend letterboxes the canvas in its output
// with bars in a neutral dark colour. Textures belong to the backend that made them.
class RenderBackend {
public:
    // The colour of the bars around the canvas.
    static constexpr Color kLetterboxColor{0.09f, 0.095f, 0.11f, 1.0f};

    RenderBackend();
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // Starts a frame: bars in the letterbox colour, the canvas in `clear`.
    virtual void BeginFrame(Color clear) = 0;
    // Starts a frame that redraws only `canvasArea` (canvas pixels) over the frame on show and
    // leaves the rest as it is: drawing outside it is discarded. False (and nothing started)
    // where the backend cannot keep its last frame; BeginFrame is then the way.
    virtual bool BeginFrameIn(Color clear, Rect canvasArea) {
        (void)clear;
        (void)canvasArea;
        return false;
    }
    // Shows the frame (a window presents; offscreen backends keep it for ReadPixels).
    virtual void EndFrame() = 0;

    // RGBA8 straight-alpha pixels, rows top to bottom, tightly packed; null pixels make a
    // transparent texture. Returns kNoTexture (with a logged error) when the backend cannot.
    virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    // Replaces all pixels of a texture (same size as created). False for an unknown id.
    virtual bool UpdateTexture(TextureId texture, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    // Every pixel of the texture is fully opaque (false when unknown).
    virtual bool textureOpaque(TextureId texture) const {
        (void)texture;
        return false;
    }

    // The one drawing primitive: triangles (three indices each) over `vertices`, textured by
    // `texture` (or plain vertex colours with kNoTexture).
    virtual void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                              std::span<const int> indices, BlendMode blend = BlendMode::Alpha) = 0;
    // An axis-aligned quad over `canvasRect`, showing `uv` of the texture tinted by `tint`.
    void DrawQuad(TextureId texture, Rect canvasRect, Color tint = Color::White(),
                  Rect uv = Rect::Unit(), BlendMode blend = BlendMode::Alpha);
    // A quad with free corners (top-left, top-right, bottom-right, bottom-left).
    void DrawQuad(TextureId texture, const Vec2 (&corners)[4], Color tint = Color::White(),
                  Rect uv = Rect::Unit(), BlendMode blend = BlendMode::Alpha);

    // Drawing outside the rectangle (canvas pixels) is discarded until cleared.
    virtual void SetClipRect(Rect canvasRect) = 0;
    virtual void ClearClipRect() = 0;

    // The last finished frame, the whole output (bars included), RGBA8 rows top to bottom.
    // False when the backend keeps no pixels.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // ReadPixels written as a PNG file. False, with a logged error naming the path, on failure.
    bool SavePng(const std::string& path);

    // False for a backend that shows nothing (headless runs): Renderer2D then skips its
    // per-frame drawing, so no art is rasterised for nobody. DrawFrame still draws on it.
    virtual bool drawsAnything() const { return true; }

    // True while the last presented frame is still what is on show and nothing spoilt it (a
    // window that was not uncovered or resized since, no screenshot waiting): Renderer2D then
    // neither draws nor presents a frame identical to it, which is what keeps a still scene
    // cheap. Offscreen backends always draw, since they are read back.
    virtual bool keepsShownFrame() const { return false; }

    // Art should be rasterised at exactly the size it is drawn (true for software renderers,
    // whose scaled copies cost several times an unscaled one), rather than at a size bucket
    // that a GPU scales for free.
    virtual bool exactRasterSizes() const { return false; }

    // Where the canvas sits in the output and the window.
    virtual Letterbox letterbox() const = 0;
    // Output pixels per canvas pixel (high-DPI included): rasterise art at size x this.
    float pixelScale() const { return letterbox().scale(); }
    Vec2 WindowToCanvas(Vec2 windowPoint) const { return letterbox().WindowToCanvas(windowPoint); }
    Vec2 CanvasToWindow(Vec2 canvasPoint) const { return letterbox().CanvasToWindow(canvasPoint); }

    // The texture of an in-memory image on this backend: uploaded on first use and when the
    // image's version changed; dropped after it has not been asked for during a few hundred
    // frames, or by ForgetImage. kNoTexture for an empty image.
    TextureId TextureFor(const Image& image);
    void ForgetImage(uint64_t imageId);
    size_t cachedImageTextures() const;

    // Counts since construction, for tests and the frame statistics.
    int64_t frameCount() const { return frameCount_; }
    int64_t drawCallCount() const { return drawCalls_; }
    int64_t textureUploadCount() const { return uploads_; }

protected:
    // Subclasses call these from BeginFrame / DrawGeometry / CreateTexture and UpdateTexture.
    void CountFrame();
    void CountDrawCall() { ++drawCalls_; }
    void CountUpload() { ++uploads_; }

private:
    struct ImageCache;
    std::unique_ptr<ImageCache> images_;
    int64_t frameCount_ = 0;
    int64_t drawCalls_ = 0;
    int64_t uploads_ = 0;
};

}  // namespace engine
