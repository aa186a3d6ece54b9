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
    if (backend_->drawsAnything()) DrawFrame(*backend_);
}

void Renderer2D::DrawFrame(RenderBackend& target) {
    sprites_->BeginFrame();
    Camera2D* camera = Camera2D::main();
    RenderContext ctx{target, *sprites_, queue_, camera ? camera->view() : CameraView{}, {}};
    target.BeginFrame(camera ? camera->backgroundColor : kNoCameraColor);
    const int64_t callsBefore = target.drawCallCount();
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
    stats_.items = queue_.itemCount();
    stats_.vertices = queue_.vertexCount();
    queue_.Flush(target);

    // The UI lies over the whole world; each canvas keeps its own hierarchy's order.
    std::stable_sort(canvas.begin(), canvas.end(), [](const Renderer* a, const Renderer* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    ctx.key = {};
    for (Renderer* r : canvas) {
        r->Draw(ctx);
        ++stats_.renderers;
    }
    stats_.items += queue_.itemCount();
    stats_.vertices += queue_.vertexCount();
    queue_.Flush(target, false);

    target.EndFrame();
    stats_.drawCalls = target.drawCallCount() - callsBefore;
}

}  // namespace engine
