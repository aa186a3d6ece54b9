/*
 * Drives particle systems through the engine fixture and checks particle counts, liveness and
 * motion against simulated time. A test usually starts from quiet settings, changes the few fields
 * it is about, attaches a system to a new object and then plays it through engine frames, emits by
 * hand or steps it directly. Several tests go on editing the same settings object for a second
 * system and expect the first to keep the behaviour it was added with.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
protected:
    ParticleSystem* Add(const ParticleSettings& s, Vec2 at = {}) {
        auto* p = GameObject::Create("fx")->AddComponent<ParticleSystem>(s);
        p->transform().SetPosition(at);
        return p;
    }
    // With awake play and the emission rate off, particles come only from bursts or Emit calls
    // until a test turns more on. Zero start speed leaves gravity or a changed speed as the source
    // of motion, and the one-second lifetime is what the expiry waits are measured against.
    static ParticleSettings Quiet() {
        ParticleSettings s;
        s.playOnAwake = false;
        s.rateOverTime = 0.0f;
        s.startLifetime = 1.0f;
        s.startSpeed = 0.0f;
        return s;
    }
};

TEST_F(ParticleSystemTest, RateEmitsAboutRateTimesSecondsAndCapsAtMaxParticles) {
    ParticleSettings s = Quiet();
    s.playOnAwake = true;
    s.rateOverTime = 30.0f;
    s.startLifetime = 10.0f;
    s.duration = 100.0f;
    ParticleSystem* p = Add(s);
    Seconds(1.0);
    // 30 per second for one second gives 30, and the 10-second lifetime keeps any from expiring
    // meanwhile. The tolerance of one allows for rounding at frame boundaries. The capped system
    // has the same rate, so 12 can only come from its limit.
    EXPECT_NEAR(p->particleCount(), 30, 1);
    s.maxParticles = 12;
    ParticleSystem* capped = Add(s);
    Seconds(1.0);
    EXPECT_EQ(capped->particleCount(), 12);
}

TEST_F(ParticleSystemTest, BurstsFireOnTheirCycleTimeAndRepeat) {
    ParticleSettings s = Quiet();
    s.duration = 1.0f;
    s.looping = false;
    s.startLifetime = 5.0f;
    // Ten particles come at the start, then three at 0.5 s and three more 0.2 s later. The counts
    // below follow this: 10 after one frame, 13 after about 0.55 s and 16 after about 0.85 s.
    s.bursts = {{0.0f, 10, 1, 0.0f}, {0.5f, 3, 2, 0.2f}};
    ParticleSystem* p = Add(s);
    p->Play();
    Frames(1);
    EXPECT_EQ(p->particleCount(), 10);
    Seconds(0.55);
    EXPECT_EQ(p->particleCount(), 13);
    Seconds(0.3);
    EXPECT_EQ(p->particleCount(), 16);
    // This passes the end of the one-second cycle. A second cycle would add ten more at once,
    // while the five-second lifetime keeps the 16 alive although emission has ended.
    Seconds(0.5);
    EXPECT_EQ(p->particleCount(), 16) << "not looping: the cycle ran once";
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishUnlessCleared) {
    ParticleSettings s = Quiet();
    ParticleSystem* p = Add(s);
    p->Play();
    p->Emit(5);
    p->Stop();
    EXPECT_TRUE(p->IsAlive());
    // Just over the one-second lifetime, so the five particles run out by themselves after the
    // plain Stop.
    Seconds(1.1);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_EQ(p->particleCount(), 0);

    p->Play();
    p->Emit(5);
    p->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, GravityAndSimulationSpace) {
    ParticleSettings s = Quiet();
    s.gravity = {0.0f, -10.0f};
    s.shape = EmitterShape::Point;
    ParticleSystem* world = Add(s, {1, 1});
    s.simulationSpace = SimulationSpace::Local;
    ParticleSystem* local = Add(s, {1, 1});
    world->Emit(1);
    local->Emit(1);
    world->Simulate(0.5f);
    local->Simulate(0.5f);
    // A fall under acceleration 10 for 0.5 s is about 1.25, which takes the particle from y = 1 to
    // below 0.
    EXPECT_LT(world->particles()[0].position.y, 1.0f - 1.0f);
    EXPECT_NEAR(world->particles()[0].position.x, 1.0f, 1e-4f);
    // Local particles ride with their emitter.
    EXPECT_NEAR(local->particles()[0].position.x, 0.0f, 1e-4f);
    // Moving the emitters after the step shows that a world-space particle keeps its own position
    // instead of following.
    world->transform().SetPosition({5, 5});
    local->transform().SetPosition({5, 5});
    EXPECT_NEAR(world->particles()[0].position.x, 1.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    ParticleSystem* p = Add(ParticleSettings::Confetti());
    // Both runs share one system and the engine's random generator, so each reseeds and clears
    // before playing. Particles or generator state left from the first run would otherwise change
    // the second, and the floats are compared exactly.
    auto run = [&] {
        engine_.random().Seed(1234);
        p->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
        p->Play();
        Seconds(0.5);
        std::vector<float> out;
        for (auto& q : p->particles())
            out.insert(out.end(), {q.position.x, q.position.y, q.color.r});
        return out;
    };
    std::vector<float> first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, PresetsBehaveAsTheirNamesSay) {
    ParticleSettings s;
    ASSERT_TRUE(ParticleSettings::Preset("Confetti", s));
    ParticleSystem* confetti = Add(s, {0, 0});
    EXPECT_FALSE(confetti->isPlaying()) << "confetti waits to be fired";
    confetti->Play();
    Frames(1);
    const int pieces = confetti->particleCount();
    EXPECT_GE(pieces, 50);
    Seconds(0.3);
    float highest = -1e9f;
    for (auto& q : confetti->particles())
        highest = std::max(highest, q.position.y);
    EXPECT_GT(highest, 1.0f) << "bursts up";
    Seconds(1.7);
    // With no particles left the loop adds nothing and the mean stays 0, which fails the check
    // below, so this also demands that some are still in the air after about two seconds.
    float mean = 0;
    for (auto& q : confetti->particles())
        mean += q.velocity.y / confetti->particleCount();
    EXPECT_LT(mean, 0.0f) << "and flutters down";
    Seconds(2.0);
    EXPECT_FALSE(confetti->IsAlive());

    ASSERT_TRUE(ParticleSettings::Preset("SmokeTrail", s));
    ParticleSystem* smoke = Add(s);
    Seconds(3.0);
    EXPECT_TRUE(smoke->isEmitting()) << "smoke loops";
    EXPECT_GT(smoke->particleCount(), 5);
    EXPECT_TRUE(ParticleSettings::Preset("RoadDust", s));
    EXPECT_TRUE(ParticleSettings::Preset("Sparks", s));
    EXPECT_FALSE(ParticleSettings::Preset("Fireworks", s));
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesUnlessUnscaled) {
    ParticleSettings s = Quiet();
    s.startSpeed = 1.0f;
    s.shape = EmitterShape::Point;
    ParticleSystem* scaled = Add(s);
    s.useUnscaledTime = true;
    ParticleSystem* unscaled = Add(s);
    scaled->Emit(1);
    unscaled->Emit(1);
    engine_.clock().SetTimeScale(0.0f);
    Seconds(0.5);
    // No scaled time passes, so the age must be exactly 0. The unscaled one only has to pass 0.4
    // of the 0.5 s, which leaves room for frame rounding.
    EXPECT_FLOAT_EQ(scaled->particles()[0].age, 0.0f);
    EXPECT_GT(unscaled->particles()[0].age, 0.4f);
}

}  // namespace
}  // namespace engine
