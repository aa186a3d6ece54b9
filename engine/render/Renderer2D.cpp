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
    const CameraView view = camera ? camera->view() : CameraView{};
    stats_ = {};

    world_.clear();
    canvases_.clear();
    if (Engine::TryGet()) {
        // A snapshot: a renderer may create objects while it draws (they wait for next frame).
        for (Component* c : SceneManager::Current().components()) {
            auto* r = dynamic_cast<Renderer*>(c);
            if (!r || !r->isActiveAndEnabled()) continue;
            const RenderSpace space = r->space();
            if (space == RenderSpace::World) world_.push_back(r);
            if (space == RenderSpace::Canvas) canvases_.push_back(r);
        }
    }
    // The UI lies over the whole world; each canvas keeps its own hierarchy's order.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Renderer* a, const Renderer* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    // Canvases from the top down, until one is covered whole by an opaque picture (a loading
    // screen, a panel's backdrop): nothing beneath it shows, so it is not drawn. Its renderers
    // are still asked for their items, which keeps their art rasterised for when the cover goes,
    // but not before a first frame is on show, which then comes sooner.
    if (canvasParts_.size() < canvases_.size()) canvasParts_.resize(canvases_.size());
    size_t top = canvases_.size();
    size_t firstShownItem = 0;
    bool covered = false;
    while (top > 0 && !covered) {
        --top;
        RenderQueue& part = canvasParts_[top];
        part.Clear();
        RenderContext canvasCtx{target, *sprites_, part, view, {}};
        canvases_[top]->Draw(canvasCtx);
        ++stats_.renderers;
        if (const std::optional<size_t> cover = part.LastCover(target)) {
            covered = true;
            firstShownItem = *cover;
        }
    }
    RenderContext ctx{target, *sprites_, covered ? hiddenQueue_ : queue_, view, {}};
    if (covered) {
        stats_.hidden = static_cast<int>(top + world_.size());
        if (shown_) {
            RenderContext hiddenCtx{target, *sprites_, hiddenQueue_, view, {}};
            for (size_t i = 0; i < top; ++i)
                canvases_[i]->Draw(hiddenCtx);
        }
    }
    if (!covered || shown_) {
        for (Renderer* r : world_) {
            ctx.key = {r->sortingLayer, r->sortingOrder};
            r->Draw(ctx);
            if (!covered) ++stats_.renderers;
        }
    }
    hiddenQueue_.Clear();
    for (size_t i = top; i < canvases_.size(); ++i) {
        canvasQueue_.AppendFrom(canvasParts_[i], i == top ? firstShownItem : 0);
        canvasParts_[i].Clear();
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
