#pragma once

#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Vertex.h"

namespace engine {

// An emitter and its particles. Simulates in Update (game time unless the settings say
// otherwise), also in headless runs, so IsAlive and counts are the same with or without a
// window. Randomness comes from the engine's seeded Random.
class ParticleSystem : public Renderer {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleSettings& s) : settings(s) {}

    ParticleSettings settings;

    // Starts (or resumes) emitting from the beginning of a cycle.
    void Play();
    // Stops emitting; live particles finish their lives unless cleared.
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Emitting, or particles still alive.
    bool IsAlive() const;
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Advances by `dt` seconds (Update calls it with the frame's time).
    void Simulate(float dt);

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
        float flutterPhase = 0.0f;
        float flutterFrequency = 0.0f;
        int sprite = 0;  // index into settings.sprites
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // Under a UI object the system is drawn by its canvas, in canvas pixels: one world unit
    // shows as 100 canvas px times the UI's scale around the emitter, so a trail made for the
    // world looks the same on a panel (and grows and shrinks with it).
    RenderSpace space() const override;
    void Draw(RenderContext& ctx) override;
    const char* typeName() const override { return "ParticleSystem"; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void DrawWorld(RenderContext& ctx);
    void Spawn(int count);
    // Queues the particles showing sprite `spriteIndex` (-1: all) with this texture.
    void DrawPass(RenderContext& ctx, uint32_t texture, const Sprite& sprite, int spriteIndex);
    Vec2 EmitterPosition() const;
    bool InCanvas() const;
    // The view that maps this system's world units onto the canvas around its emitter; false
    // while the UI above it has no size (a panel scaled to 0).
    bool CanvasView(const RenderContext& ctx, CameraView& out) const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool autoPlayed_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    float distanceCarry_ = 0.0f;
    Vec2 lastEmitterPosition_{};
    bool hasLastPosition_ = false;
    std::vector<int> burstsFired_;
    std::vector<Vertex> scratch_;
    std::vector<int> scratchIndices_;
};

}  // namespace engine
