#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"

namespace engine {

// A value drawn uniformly between min and max when a particle is born.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// Particles move with the world once emitted, or with the emitter's object.
enum class SimulationSpace { Local, World };

// Where particles are born, around the emitter's position and up axis.
enum class EmitterShape { Point, Circle, Cone, Box };

// How one particle looks: a soft round puff, a hard disc, a paper piece (a small rectangle
// that flips as it spins), a spark (a streak along its velocity), or a sprite.
enum class ParticleLook { SoftDisc, Disc, Paper, Spark, Sprite };

// Particles emitted at once at a time of the emitter's cycle.
struct ParticleBurst {
    // Seconds after the cycle starts.
    float time = 0.0f;
    // Particles per burst.
    int count = 10;
    // Times the burst repeats (1: once), `interval` seconds apart.
    int cycles = 1;
    float interval = 0.01f;
};

// Everything an emitter does; the presets are factories of this.
struct ParticleSettings {
    // Seconds of one emission cycle.
    float duration = 1.0f;
    // Start the cycle again when it ends.
    bool looping = true;
    // Start emitting when the component is first enabled.
    bool playOnAwake = true;
    // Simulate with unscaled time (keeps moving while the game clock is stopped).
    bool useUnscaledTime = false;
    // Seconds a particle lives.
    FloatRange startLifetime{1.0f};
    // Initial speed in world units per second along the emission direction.
    FloatRange startSpeed{2.0f};
    // Initial size (edge or diameter) in world units.
    FloatRange startSize{0.2f};
    // Initial rotation in degrees, and turning speed in degrees per second.
    FloatRange startRotation{0.0f};
    FloatRange angularVelocity{0.0f};
    // Colours a particle may start with: uniformly one of the list, or between the two when
    // `blendStartColors` is true.
    std::vector<Color> startColors{Color::White()};
    bool blendStartColors = false;
    // Acceleration in world units per second squared.
    Vec2 gravity{0.0f, 0.0f};
    // Fraction of velocity lost per second (0: none).
    float drag = 0.0f;
    // Paper pieces: how fast they flip, in turns per second, and how far they sway sideways
    // (world units per second of side speed).
    FloatRange flutterFrequency{0.0f};
    float flutterSway = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::World;
    // Live particles at most; emission beyond is dropped.
    int maxParticles = 200;

    // Particles per second, and per world unit the emitter moves.
    float rateOverTime = 10.0f;
    float rateOverDistance = 0.0f;
    std::vector<ParticleBurst> bursts;

    EmitterShape shape = EmitterShape::Cone;
    // Emission direction in the emitter's local space (its up axis by default).
    Vec2 direction{0.0f, 1.0f};
    // Cone: half the opening angle in degrees. Circle: radius. Box: size.
    float angle = 25.0f;
    float radius = 0.0f;
    Vec2 boxSize{1.0f, 1.0f};

    // Multipliers over each particle's life (0 at birth, 1 at death).
    Gradient colorOverLifetime;
    AnimationCurve sizeOverLifetime;

    ParticleLook look = ParticleLook::SoftDisc;
    // ParticleLook::Sprite: manifest names, one picked at random for each particle. Sprite
    // particles flip like paper when they have a flutter frequency.
    std::vector<std::string> sprites;
    bool additive = false;

    // Presets. Confetti: colourful paper pieces bursting up, fluttering and spinning down.
    static ParticleSettings Confetti();
    // Soft grey puffs growing and fading behind a moving car.
    static ParticleSettings SmokeTrail();
    // Brownish puffs kicked up where the wheels touch the road.
    static ParticleSettings RoadDust();
    // Bright short-lived streaks flying out and falling.
    static ParticleSettings Sparks();
    // A preset by name ("Confetti", "SmokeTrail", "RoadDust", "Sparks"); false when unknown.
    static bool Preset(const std::string& name, ParticleSettings& out);
};

}  // namespace engine
