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

std::optional<Rect> Renderer2D::ChangedArea() const {
    const std::optional<Rect> world = queue_.ChangedArea(shownWorld_);
    const std::optional<Rect> canvas = canvasQueue_.ChangedArea(shownCanvas_);
    if (!world || !canvas) return std::nullopt;
    std::optional<Rect> area;
    for (const Rect& r : {*world, *canvas}) {
        if (r == Rect{}) continue;
        if (!area) {
            area = r;
            continue;
        }
        const float x0 = std::min(area->x, r.x), y0 = std::min(area->y, r.y);
        const float x1 = std::max(area->right(), r.right());
        const float y1 = std::max(area->bottom(), r.bottom());
        area = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    if (!area) return std::nullopt;
    // Filtering and the rounding to output pixels reach a little past the geometry.
    constexpr float kMargin = 3.0f;
    return Rect{area->x - kMargin, area->y - kMargin, area->width + 2 * kMargin,
                area->height + 2 * kMargin};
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
    const std::optional<Rect> changed = comparable ? ChangedArea() : std::nullopt;
    if (mayKeepShown) {
        shownWorld_ = queue_;
        shownCanvas_ = canvasQueue_;
        shownClear_ = clear;
        shownBox_ = target.letterbox();
    }
    stats_.partial = changed && target.BeginFrameIn(clear, *changed);
    if (!stats_.partial) target.BeginFrame(clear);
    const int64_t callsBefore = target.drawCallCount();
    queue_.Flush(target);
    canvasQueue_.Flush(target, false);
    target.EndFrame();
    stats_.drawCalls = target.drawCallCount() - callsBefore;
    stats_.presented = true;
    if (mayKeepShown) {
        shownUploads_ = target.textureUploadCount();
        shown_ = true;
    }
}

}  // namespace engine
