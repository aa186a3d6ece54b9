/*
 * Builds four ready-made emitter setups and finds them by name. Each factory starts from a default
 * ParticleSettings and overrides what its effect needs, so a field it does not set keeps the
 * default from the struct, and changing a default there changes the presets too. The results are
 * plain values that the caller may adjust further.
 */
#include "engine/render/ParticleSettings.h"

namespace engine {
namespace {

// Repeats the colour at holdUntil so it stays constant up to there, then takes only the alpha to
// zero. Confetti passes 0.8, so a piece that lives 3 s starts fading at 2.4 s.
Gradient FadeOut(Color c, float holdUntil) {
    return Gradient::FromKeys({{0.0f, c}, {holdUntil, c}, {1.0f, c.WithAlpha(0.0f)}});
}

}  // namespace

ParticleSettings ParticleSettings::Confetti() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = false;
    s.playOnAwake = false;
    s.startLifetime = {2.5f, 3.5f};
    s.startSpeed = {7.0f, 11.0f};
    s.startSize = {0.16f, 0.24f};
    s.startRotation = {0.0f, 360.0f};
    s.angularVelocity = {-300.0f, 300.0f};
    s.startColors = {Color::Hex(0xff4f6d), Color::Hex(0xffc93c), Color::Hex(0x3cc7ff),
                     Color::Hex(0x6ee06a), Color::Hex(0xb57bff), Color::Hex(0xff8f3c)};
    s.gravity = {0.0f, -7.0f};
    // Paper meets a lot of air: it soon stops rising and drifts down slowly.
    s.drag = 1.6f;
    s.flutterFrequency = {1.2f, 2.6f};
    s.flutterSway = 1.0f;
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 300;
    s.rateOverTime = 0.0f;
    // The one source of particles here, as both rates are zero. Four bursts (280) fit under the
    // cap of 300 at once; a fifth would be cut to 20.
    s.bursts = {{0.0f, 70, 1, 0.0f}};
    s.shape = EmitterShape::Cone;
    s.direction = {0.0f, 1.0f};
    s.angle = 32.0f;
    s.radius = 0.2f;
    s.colorOverLifetime = FadeOut(Color::White(), 0.8f);
    s.look = ParticleLook::Paper;
    return s;
}

ParticleSettings ParticleSettings::SmokeTrail() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.playOnAwake = true;
    s.startLifetime = {0.8f, 1.2f};
    s.startSpeed = {0.4f, 0.8f};
    s.startSize = {0.22f, 0.32f};
    s.startRotation = {0.0f, 360.0f};
    s.angularVelocity = {-40.0f, 40.0f};
    s.startColors = {Color::Hex(0xe4e6ea), Color::Hex(0xc9ccd2)};
    s.blendStartColors = true;
    s.gravity = {0.0f, 0.5f};  // warm exhaust rises a little
    s.drag = 0.8f;
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 120;
    s.rateOverTime = 16.0f;
    // Adds to the rate over time. With a mean life of 1 s about 16 puffs are alive at rest and 66
    // at 10 units per second; the cap of 120 is met near 21.
    s.rateOverDistance = 5.0f;
    s.shape = EmitterShape::Cone;
    s.direction = {-1.0f, 0.15f};  // out of the exhaust, behind the car
    s.angle = 14.0f;
    s.radius = 0.05f;
    s.colorOverLifetime = Gradient::FromKeys({{0.0f, Color{1, 1, 1, 0.75f}},
                                              {0.5f, Color{1, 1, 1, 0.45f}},
                                              {1.0f, Color{1, 1, 1, 0.0f}}});
    // Multiplies the start size: a 0.3 puff grows from 0.18 to 0.72.
    s.sizeOverLifetime = AnimationCurve::Linear(0.6f, 2.4f);
    s.look = ParticleLook::SoftDisc;
    return s;
}

ParticleSettings ParticleSettings::RoadDust() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.playOnAwake = true;
    s.startLifetime = {0.4f, 0.7f};
    s.startSpeed = {0.6f, 1.4f};
    s.startSize = {0.14f, 0.26f};
    s.startRotation = {0.0f, 360.0f};
    // Blending stays off so that all three browns are used; a blend takes just the first two.
    s.startColors = {Color::Hex(0x9c7a54), Color::Hex(0xbf9b6c), Color::Hex(0x8a6a47)};
    s.gravity = {0.0f, -0.6f};
    s.drag = 1.8f;
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 80;
    s.rateOverTime = 24.0f;
    s.shape = EmitterShape::Cone;
    s.direction = {-0.7f, 0.7f};
    s.angle = 35.0f;
    s.radius = 0.1f;
    s.colorOverLifetime = FadeOut(Color{1, 1, 1, 0.8f}, 0.3f);
    s.sizeOverLifetime = AnimationCurve::Linear(0.7f, 1.9f);
    s.look = ParticleLook::SoftDisc;
    return s;
}

ParticleSettings ParticleSettings::Sparks() {
    ParticleSettings s;
    // Play() during this half second finds the emitter still emitting and fires no second burst.
    s.duration = 0.5f;
    s.looping = false;
    s.playOnAwake = false;
    s.startLifetime = {0.25f, 0.6f};
    s.startSpeed = {4.0f, 9.0f};
    s.startSize = {0.06f, 0.1f};
    s.startColors = {Color::Hex(0xfff3a0), Color::Hex(0xffc640)};
    s.blendStartColors = true;
    s.gravity = {0.0f, -9.81f};
    s.drag = 0.6f;
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 100;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 30, 1, 0.0f}};
    s.shape = EmitterShape::Circle;
    s.radius = 0.05f;
    s.colorOverLifetime = Gradient::FromKeys({{0.0f, Color::White()},
                                              {0.6f, Color::Hex(0xff9a3c)},
                                              {1.0f, Color::Hex(0xd8401a).WithAlpha(0.0f)}});
    s.look = ParticleLook::Spark;
    s.additive = true;
    return s;
}

// The match is exact, including case. A match replaces the whole of `out`; an unknown name leaves
// it untouched.
bool ParticleSettings::Preset(const std::string& name, ParticleSettings& out) {
    if (name == "Confetti") {
        out = Confetti();
    } else if (name == "SmokeTrail") {
        out = SmokeTrail();
    } else if (name == "RoadDust") {
        out = RoadDust();
    } else if (name == "Sparks") {
        out = Sparks();
    } else {
        return false;
    }
    return true;
}

}  // namespace engine
