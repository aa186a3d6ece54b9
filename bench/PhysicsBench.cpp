/*
 * Times fixed physics steps over one layout of bodies in two ways, through the engine's components
 * and through Box2D called directly, so that the results can be compared. Scene() gives both the
 * same pieces; each scene type turns them into bodies in its constructor, and its benchmark then
 * only steps them. The timed loops rebuild the scene with the clock paused, so construction stays
 * out of the figures.
 */
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// One piece of the benchmark scene: 10 static pieces (ground, ramps, pegs) and 50 dynamic
// boxes and discs dropped onto them in a loose grid.
struct Piece {
    bool dynamic;
    bool circle;
    engine::Vec2 position;
    float angle;        // degrees
    engine::Vec2 size;  // box size; x is the diameter of a disc
};

std::vector<Piece> Scene() {
    std::vector<Piece> pieces;
    pieces.push_back({false, false, {0, -0.5f}, 0, {40, 1}});
    for (int i = 0; i < 4; ++i) {
        pieces.push_back(
            {false, false, {-9.0f + 6.0f * i, 2.0f}, i % 2 ? 20.0f : -20.0f, {3, 0.3f}});
    }
    for (int i = 0; i < 5; ++i)
        pieces.push_back({false, true, {-8.0f + 4.0f * i, 5.0f}, 0, {0.6f, 0}});
    for (int i = 0; i < 50; ++i) {
        // Twenty pieces fill a row, and each row starts 0.1 further right and 1.2 higher: i = 25
        // lands in column 5 of row 1, at x = -9 + 4.5 + 0.1 = -4.4 and y = 9.2. Odd numbers become
        // discs, even ones boxes turned by 7 degrees per index.
        engine::Vec2 p{-9.0f + 0.9f * (i % 20) + 0.1f * (i / 20), 8.0f + 1.2f * (i / 20)};
        if (i % 2) {
            pieces.push_back({true, true, p, 0, {0.6f, 0}});
        } else {
            pieces.push_back({true, false, p, 7.0f * i, {0.6f, 0.4f}});
        }
    }
    return pieces;
}

// Steps a scene for a while, then builds it afresh (outside the timing), so the benchmark
// measures falling, colliding and settling rather than a pile asleep.
constexpr int kStepsPerScene = 250;
constexpr float kStep = 0.02f;

// Counts what a body hears, so contact delivery reaches real components.
class ContactCounter : public engine::Component {
public:
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        // Keeps the compiler from dropping this otherwise unused read of the contact data.
        benchmark::DoNotOptimize(c.relativeVelocity);
        ++enters;
    }
    void OnCollisionExit2D(const engine::Collision2D&) override { ++exits; }
    int enters = 0;
    int exits = 0;
};

struct EngineScene {
    EngineScene() : time(engine::LocalDateTime{2026, 1, 1, 0, 0, 0, 0}), engine(time), world() {
        for (const Piece& p : Scene()) {
            engine::GameObject* go = engine::GameObject::Create(p.dynamic ? "piece" : "static");
            go->transform().SetPosition(p.position);
            go->transform().SetRotation(p.angle);
            if (p.dynamic) {
                go->AddComponent<engine::Rigidbody2D>();
                go->AddComponent<ContactCounter>();
            }
            if (p.circle) {
                go->AddComponent<engine::CircleCollider2D>()->SetRadius(p.size.x * 0.5f);
            } else {
                go->AddComponent<engine::BoxCollider2D>()->SetSize(p.size);
            }
        }
        world.SyncTransforms();
    }
    // The order matters: engine is built from time, and all three members are in place before the
    // constructor body creates objects. Destruction runs the other way round.
    engine::VirtualTimeSource time;
    engine::Engine engine;
    engine::PhysicsWorld2D world;
};

void BM_PhysicsStepEngine(benchmark::State& state) {
    auto scene = std::make_unique<EngineScene>();
    int steps = 0;
    for (auto _ : state) {
        // The old count is compared, so one scene gets exactly 250 steps; the 251st iteration
        // rebuilds and sets the count to 1, since the step below is already the new scene's first.
        if (steps++ == kStepsPerScene) {
            state.PauseTiming();
            // Freed first, because make_unique would otherwise build the new scene while the old
            // one still lives.
            scene.reset();
            scene = std::make_unique<EngineScene>();
            steps = 1;
            state.ResumeTiming();
        }
        scene->world.FixedStep(kStep);
    }
    state.counters["bodies"] = scene->world.bodyCount();
}
BENCHMARK(BM_PhysicsStepEngine);

// The same scene made directly in Box2D, with the settings the engine gives it.
struct RawScene {
    RawScene() : world(b2Vec2(0.0f, -9.81f)) {
        for (const Piece& p : Scene()) {
            b2BodyDef def;
            def.type = p.dynamic ? b2_dynamicBody : b2_staticBody;
            def.position.Set(p.position.x, p.position.y);
            // Box2D takes radians: a ramp's 20 degrees become about 0.349.
            def.angle = p.angle * b2_pi / 180.0f;
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            // Both shapes are declared out here because fixture.shape only points at one of them,
            // and that one must live until CreateFixture clones it.
            b2CircleShape circle;
            b2PolygonShape box;
            if (p.circle) {
                circle.m_radius = p.size.x * 0.5f;
                fixture.shape = &circle;
            } else {
                // SetAsBox takes half extents: the 40 by 1 ground passes 20 and 0.5, which puts
                // its top at y = 0.
                box.SetAsBox(p.size.x * 0.5f, p.size.y * 0.5f);
                fixture.shape = &box;
            }
            body->CreateFixture(&fixture);
        }
    }
    b2World world;
};

void BM_PhysicsStepRawBox2D(benchmark::State& state) {
    auto scene = std::make_unique<RawScene>();
    int steps = 0;
    for (auto _ : state) {
        if (steps++ == kStepsPerScene) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<RawScene>();
            steps = 1;
            state.ResumeTiming();
        }
        scene->world.Step(kStep, 8, 3);
    }
    state.counters["bodies"] = scene->world.GetBodyCount();
}
BENCHMARK(BM_PhysicsStepRawBox2D);

}  // namespace
