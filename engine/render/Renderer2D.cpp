#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {
namespace {

// What the canvas shows when no camera is in the scene.
constexpr Color kNoCameraColor = Color::Hex(0x202428);

}  // namespace

Renderer2D* Renderer2D::instance_ = nullptr;

Renderer2D::Renderer2D(RenderBackend& backend) : Renderer2D(backend, SpriteLibrary::Shared()) {}

Renderer2D::Renderer2D(RenderBackend& backend, SpriteLibrary& sprites)
    : backend_(&backend), sprites_(&sprites) {
    assert(instance_ == nullptr && "one Renderer2D at a time");
    instance_ = this;
}

Renderer2D::~Renderer2D() {
    if (instance_ == this) instance_ = nullptr;
}

Renderer2D* Renderer2D::Instance() {
    return instance_;
}

void Renderer2D::Render() {
    if (backend_->drawsAnything()) DrawFrame(*backend_, true);
}

void Renderer2D::DrawFrame(RenderBackend& target) {
    DrawFrame(target, false);
}

bool Renderer2D::ComparableWithShown(const RenderBackend& target, Color clear) const {
    const Letterbox box = target.letterbox();
    return shown_ && target.keepsShownFrame() && clear == shownClear_ &&
           box.outputSize() == shownBox_.outputSize() &&
           box.windowSize() == shownBox_.windowSize() &&
           target.textureUploadCount() == shownUploads_;
}

bool Renderer2D::FindChangedAreas() {
    changed_.Clear();
    itemAreas_.clear();
    if (!queue_.ChangedAreas(shownWorld_, itemAreas_) ||
        !canvasQueue_.ChangedAreas(shownCanvas_, itemAreas_)) {
        return false;
    }
    // Filtering and the rounding to output pixels reach a little past the geometry.
    constexpr float kMargin = 3.0f;
    for (const Rect& r : itemAreas_) {
        changed_.Add({r.x - kMargin, r.y - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin});
    }
    return !changed_.empty();
}

void Renderer2D::DrawFrame(RenderBackend& target, bool mayKeepShown) {
    sprites_->BeginFrame();
    Camera2D* camera = Camera2D::main();
    const Color clear = camera ? camera->backgroundColor : kNoCameraColor;
    RenderContext ctx{target, *sprites_, queue_, camera ? camera->view() : CameraView{}, {}};
    stats_ = {};

    std::vector<Renderer*> canvas;
    if (Engine::TryGet()) {
        // By index: a renderer may create objects while it draws (they wait for next frame).
        const auto& components = SceneManager::Current().components();
        const size_t count = components.size();
        for (size_t i = 0; i < count; ++i) {
            auto* r = dynamic_cast<Renderer*>(components[i]);
            if (!r || !r->isActiveAndEnabled()) continue;
            const RenderSpace space = r->space();
            if (space == RenderSpace::InCanvas) continue;
            if (space == RenderSpace::Canvas) {
                canvas.push_back(r);
                continue;
            }
            ctx.key = {r->sortingLayer, r->sortingOrder};
            r->Draw(ctx);
            ++stats_.renderers;
        }
    }
    // The UI lies over the whole world; each canvas keeps its own hierarchy's order.
    std::stable_sort(canvas.begin(), canvas.end(), [](const Renderer* a, const Renderer* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    RenderContext canvasCtx{target, *sprites_, canvasQueue_, ctx.view, {}};
    for (Renderer* r : canvas) {
        r->Draw(canvasCtx);
        ++stats_.renderers;
    }
    stats_.items = queue_.itemCount() + canvasQueue_.itemCount();
    stats_.vertices = queue_.vertexCount() + canvasQueue_.vertexCount();

    // Everything is collected before anything is drawn, so a still scene costs no drawing.
    // Only what changed is drawn again, over the frame on show.
    const bool comparable = mayKeepShown && ComparableWithShown(target, clear);
    if (comparable && queue_.SameAs(shownWorld_) && canvasQueue_.SameAs(shownCanvas_)) {
        queue_.Clear();
        canvasQueue_.Clear();
        return;
    }
    const bool changed = comparable && FindChangedAreas();
    if (mayKeepShown) {
        shownWorld_ = queue_;
        shownCanvas_ = canvasQueue_;
        shownClear_ = clear;
        shownBox_ = target.letterbox();
    }
    const std::vector<Rect>& areas = changed_.rects();
    stats_.partial = changed && target.BeginFrameIn(clear, areas.front());
    if (!stats_.partial) target.BeginFrame(clear);
    const int64_t callsBefore = target.drawCallCount();
    queue_.Sort();
    if (!stats_.partial) {
        queue_.Draw(target);
        canvasQueue_.Draw(target);
    } else {
        // Items are looked for a little beyond each area: its edges are rounded outwards to
        // whole output pixels, and an item's pixels reach half a pixel past its geometry.
        const float scale = std::max(target.letterbox().scale(), 0.01f);
        const float reach = 2.0f / scale + 2.0f;
        for (size_t i = 0; i < areas.size(); ++i) {
            if (i > 0) target.BeginFrameIn(clear, areas[i]);
            const Rect near{areas[i].x - reach, areas[i].y - reach, areas[i].width + 2 * reach,
                            areas[i].height + 2 * reach};
            queue_.Draw(target, &near);
            canvasQueue_.Draw(target, &near);
        }
        stats_.areas = static_cast<int>(areas.size());
    }
    queue_.Clear();
    canvasQueue_.Clear();
    target.EndFrame();
    stats_.drawCalls = target.drawCallCount() - callsBefore;
    stats_.presented = true;
    if (mayKeepShown) {
        shownUploads_ = target.textureUploadCount();
        shown_ = true;
    }
}

}  // namespace engine
