/*
 * Shows a ParticleSystem inside the UI. Awake takes the system over by disabling it, Update then
 * steps it by hand, and DrawGraphic turns its particles into rotated quads and submits them to the
 * canvas. Sizes and positions become canvas pixels through pixelsPerUnit. Without a source,
 * nothing is stepped or drawn.
 */
#include "engine/ui/UiParticles.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void UiParticles::Awake() {
    raycastTarget = false;
    if (!source) source = gameObject().GetComponent<ParticleSystem>();
    if (!source) return;
    // Drawn and stepped here only: the world pass must not draw it at its canvas position.
    source->SetEnabled(false);
    source->Play();
}

void UiParticles::Update() {
    // Unscaled time keeps the effect at its own speed whatever the game's time scale is.
    if (source) source->Simulate(Engine::Get().clock().unscaledDeltaTime());
}

void UiParticles::DrawGraphic(RenderContext& ctx, const UiDrawState& state) {
    if (!source || source->particles().empty()) return;
    const ParticleSettings& s = source->settings;
    const Color tint = VertexColor(state);
    const Vec2 origin = source->transform().position();
    const bool world = s.simulationSpace == SimulationSpace::World;
    // A batch has one texture, so sprite particles take one pass for each sprite in the settings;
    // any other look uses a single image and a single pass.
    const int passes = s.look == ParticleLook::Sprite ? static_cast<int>(s.sprites.size()) : 1;
    for (int k = 0; k < passes; ++k) {
        vertices_.clear();
        indices_.clear();
        Sprite sprite;
        TextureId texture = kNoTexture;
        float largest = 0.0f;
        for (const auto& p : source->particles()) {
            if (s.look == ParticleLook::Sprite && p.sprite != k) continue;
            const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const float size = p.size * s.sizeOverLifetime.Evaluate(life) * pixelsPerUnit;
            Color c = Multiply(Multiply(p.color, s.colorOverLifetime.Evaluate(life)), tint);
            if (size <= 0.0f || c.a <= 0.0f) continue;
            largest = std::max(largest, size);
            // World particles are first made relative to the system. At 100 px per unit, one that
            // is 0.5 to its right lands at x 50; drift is not scaled, so a drift of 10 at age 2
            // adds 20.
            const Vec2 at =
                (world ? p.position - origin : p.position) * pixelsPerUnit + drift * p.age;
            const Vec2 ax = Vec2{size * 0.5f, 0.0f}.Rotated(p.rotation);
            const Vec2 ay = Vec2{0.0f, size * 0.5f}.Rotated(p.rotation);
            const int base = static_cast<int>(vertices_.size());
            vertices_.push_back({at - ax + ay, c, {0.0f, 0.0f}});
            vertices_.push_back({at + ax + ay, c, {1.0f, 0.0f}});
            vertices_.push_back({at + ax - ay, c, {1.0f, 1.0f}});
            vertices_.push_back({at - ax - ay, c, {0.0f, 1.0f}});
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        if (vertices_.empty()) continue;
        if (s.look == ParticleLook::Sprite) {
            sprite = ctx.sprites.Find(s.sprites[k]);
            // Sized after the largest particle of the pass, since all of its quads share this
            // texture.
            texture = ctx.SpriteTexture(sprite, largest * ctx.pixelScale());
        } else {
            texture = ctx.ImageTexture(ParticleSystem::LookImage(s.look));
        }
        const UiMatrix toCanvas = rectTransform().localToCanvas();
        // The quads were built around the widget's own origin, so its matrix must be applied
        // before the step from canvas to screen.
        for (Vertex& v : vertices_)
            v.position = RectTransform::CanvasToScreen(toCanvas.Apply(v.position));
        ctx.SubmitCanvas(texture, vertices_, indices_,
                         s.additive ? BlendMode::Additive : BlendMode::Alpha, state.clip);
    }
}

}  // namespace engine
