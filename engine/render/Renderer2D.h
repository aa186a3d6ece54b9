#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RedrawRegion.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class RenderBackend;
class Renderer;
class SpriteLibrary;

// What the last frame drew.
struct RenderStats {
    int renderers = 0;
    size_t items = 0;
    size_t vertices = 0;
    int64_t drawCalls = 0;
    // False when the frame was the same as the one on show, which was then kept (neither
    // drawn nor presented again).
    bool presented = false;
    // Drawn only where it differs from the frame before, over that frame.
    bool partial = false;
    // How many rectangles a partial frame drew.
    int areas = 0;
    // Renderers whose items were left out, being beneath a canvas covered whole by an opaque
    // picture.
    int hidden = 0;
};

// Draws the scene each frame: every active world renderer through the main camera, sorted by
// layer and order, then the canvas renderers (UI) on top. One instance, made by the app with
// the backend it chose, registered with the engine by the app as well.
class Renderer2D : public EngineSystem {
public:
    explicit Renderer2D(RenderBackend& backend);
    Renderer2D(RenderBackend& backend, SpriteLibrary& sprites);
    ~Renderer2D() override;
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // The living instance, or null.
    static Renderer2D* Instance();

    RenderBackend& backend() { return *backend_; }
    SpriteLibrary& sprites() { return *sprites_; }

    // EngineSystem: draws the frame on the instance's backend and presents it (nothing on a
    // backend that draws nothing).
    void Render() override;
    // Draws the current scene on any backend (a software one for a screenshot) and finishes
    // the frame there.
    void DrawFrame(RenderBackend& target);

    const RenderStats& lastFrame() const { return stats_; }

private:
    void DrawFrame(RenderBackend& target, bool mayKeepShown);
    // The frame on show can be compared with: same backend state, background and placement.
    bool ComparableWithShown(const RenderBackend& target, Color clear) const;
    // Where this frame differs from the one on show (canvas pixels), into `changed_`; false
    // when it must be drawn whole.
    bool FindChangedAreas();

    static Renderer2D* instance_;
    RenderBackend* backend_;
    SpriteLibrary* sprites_;
    RenderQueue queue_;
    RenderQueue canvasQueue_;
    RenderStats stats_;
    std::vector<Renderer*> world_;
    std::vector<Renderer*> canvases_;
    // What each canvas submitted, and what renderers beneath a cover submitted (left out).
    std::vector<RenderQueue> canvasParts_;
    RenderQueue hiddenQueue_;
    std::vector<Rect> itemAreas_;
    RedrawRegion changed_;
    // What the instance's backend shows now: its draw lists, background, placement, and the
    // texture uploads counted when it was drawn (an upload may have changed a texture's pixels).
    bool shown_ = false;
    RenderQueue shownWorld_;
    RenderQueue shownCanvas_;
    Color shownClear_;
    Letterbox shownBox_;
    int64_t shownUploads_ = 0;
};

}  // namespace engine
