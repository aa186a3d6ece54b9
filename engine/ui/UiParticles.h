#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Vertex.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;

// Shows the particle system on the same object as part of a UI hierarchy (a smoke trail on a
// shop button, say). The system stops drawing itself in the world and is stepped here in real
// time, so it keeps moving while the game is paused under a panel. Particles are drawn about
// the emitter, `pixelsPerUnit` canvas px to a world unit, and stream off with `drift` as if the
// emitter drove along.
class UiParticles : public Graphic {
public:
    ParticleSystem* source = nullptr;  // the system on this object when not set
    float pixelsPerUnit = 100.0f;      // canvas px per world unit of the particles
    Vec2 drift{-160.0f, 0.0f};         // canvas px per second of a particle's age

    void DrawGraphic(RenderContext& ctx, const UiDrawState& state) override;
    const char* typeName() const override { return "UiParticles"; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
