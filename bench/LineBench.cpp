#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/LineDrawController.h"
#include "game/LineScript.h"
#include "game/RegisterVehicleComponents.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A running engine with a physics world and the shipped line template: the line the player
// draws, as the drawing controller makes it.
class LineScene {
public:
    LineScene() : time_(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}), engine_(time_, 7) {
        engine::RegisterEngineComponents();
        RegisterVehicleComponents();
        world_ = std::make_unique<engine::PhysicsWorld2D>();
        const std::string path = LineDrawController::kDefaultLinePrefab;
        prefab_ = engine::DataPrefab::Load(engine::DataPrefab::assetDirectory() + "/" + path, path);
    }
    ~LineScene() {
        engine_.scenes().DestroyAll();
        world_.reset();
    }

    // A fresh line of `n` points in the simulation, built in one go. With `asleep`, steps follow
    // until its body sleeps, as that of a line drawn point by point over many frames has.
    void NewLine(int n, bool asleep = false) {
        if (line_) engine::GameObject::Destroy(&line_->gameObject());
        engine_.Frame(0.0f);  // removes the old line at the end of the frame
        line_ = engine::GameObject::Instantiate(*prefab_)->GetComponent<LineScript>();
        line_->UsePhysics(false);
        line_->SetLineWidth(0.2f);
        next_ = 0;
        for (int i = 0; i < n; ++i)
            line_->AddPoint(Next());
        Step();
        for (int i = 0; asleep && line_->rigidBody->isAwake() && i < 100; ++i)
            Step();
    }
    // Removes the line at the end of a frame, with the physics step after it.
    void DestroyLine() {
        engine::GameObject::Destroy(&line_->gameObject());
        line_ = nullptr;
        engine_.Frame(0.0f);
        Step();
    }
    // Points 0.12 apart along a gentle wave, as a finger drags.
    engine::Vec2 Next() {
        float t = static_cast<float>(next_++) * 0.12f;
        return {t, std::sin(t * 0.7f) * 1.5f};
    }
    // One physics step, as the game runs one for about every frame drawn.
    void Step() { world_->FixedStep(0.02f); }
    LineScript& line() { return *line_; }

private:
    engine::VirtualTimeSource time_;
    engine::Engine engine_;
    std::unique_ptr<engine::PhysicsWorld2D> world_;
    std::shared_ptr<const engine::DataPrefab> prefab_;
    LineScript* line_ = nullptr;
    int next_ = 0;
};

// A line goes back to its starting length after this many added points, so every measured
// point lands on a line of about N points.
constexpr int kPointsPerLine = 32;

// The cost of adding one point to a line of N points: everything LineScript::AddPoint does
// (renderer and crayon strokes, the point's circle collider, the edge's new end). The physics is
// brought up to date after every point so each point really enters the simulation: its circle
// and one new edge piece (BM_AddPointResendingAllPoints shows what the edge would cost
// otherwise). The counter "inSimulation" is the point with that update, in seconds; the update
// looks only at what changed (BM_SyncLineUnchanged).
//
// "asleep": the line's body sleeps, as it does soon after a stroke starts (Box2D lets a body at
// rest sleep after half a second; new fixtures do not wake it). Awake, every step touches every
// fixture of the line (Box2D's own work, outside the measure) and the next point finds less of
// what it needs in the caches: what remains of a difference between the lengths then is memory.
void BM_AddPointToLine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool asleep = state.range(1) != 0;
    LineScene scene;
    scene.NewLine(n, asleep);
    int added = 0;
    double inSimulation = 0.0;
    for (auto _ : state) {
        if (added == kPointsPerLine) {
            scene.NewLine(n, asleep);
            added = 0;
        }
        auto start = Clock::now();
        scene.line().AddPoint(scene.Next());
        auto addedAt = Clock::now();
        engine::Physics2D::SyncTransforms();
        inSimulation += Seconds(start, Clock::now());
        state.SetIterationTime(Seconds(start, addedAt));
        if (++added % 2 == 0) scene.Step();
    }
    state.counters["inSimulation"] =
        benchmark::Counter(inSimulation, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AddPointToLine)
    ->ArgNames({"points", "asleep"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(4096);

// One line that keeps growing from N points, as a long stroke does, its body kept awake: per
// point everything LineScript::AddPoint does and the physics update, with a step every other
// point outside the measure ("step" gives the step alone, per point).
void BM_GrowLine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LineScene scene;
    scene.NewLine(n);
    int added = 0;
    double stepping = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        scene.line().AddPoint(scene.Next());
        engine::Physics2D::SyncTransforms();
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (++added % 2 == 0) {
            scene.line().rigidBody->WakeUp();
            auto stepStart = Clock::now();
            scene.Step();
            stepping += Seconds(stepStart, Clock::now());
        }
    }
    state.counters["step"] = benchmark::Counter(stepping, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GrowLine)->ArgName("points")->Arg(100)->Arg(10000)->UseManualTime()->Iterations(4096);

// The same line in Box2D alone: one kinematic body that gets, for each point, the circle and
// the capsule the line's colliders make (same shapes, material and step cadence). The floor
// under BM_AddPointToLine: Box2D's own cost of a fixture grows with the broad-phase tree.
class RawLine {
public:
    explicit RawLine(int n) : world_(b2Vec2(0.0f, -9.81f)) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        body_ = world_.CreateBody(&def);
        for (int i = 0; i < n; ++i)
            Add();
        Step();
    }
    void Add() {
        b2Vec2 p = Point(next_);
        b2FixtureDef def;
        def.density = 2.0f;
        def.friction = 0.9f;
        b2CircleShape circle;
        circle.m_p = p;
        circle.m_radius = kRadius;
        def.shape = &circle;
        body_->CreateFixture(&def);
        if (next_ > 0) {
            b2Vec2 q = Point(next_ - 1);
            b2Vec2 along = p - q;
            along.Normalize();
            b2Vec2 side(-along.y * kCore, along.x * kCore);
            b2Vec2 box[4] = {q - side, p - side, p + side, q + side};
            b2PolygonShape capsule;
            capsule.Set(box, 4);
            capsule.m_radius = b2_polygonRadius + kRadius - kCore;
            def.shape = &capsule;
            body_->CreateFixture(&def);
        }
        ++next_;
    }
    void Step() { world_.Step(0.02f, 8, 3); }
    // Released: the body falls, as a finished line does.
    void Release() {
        body_->SetType(b2_dynamicBody);
        Step();
    }
    void Destroy() {
        world_.DestroyBody(body_);
        body_ = nullptr;
    }

private:
    static constexpr float kRadius = 0.1f;  // half the line width
    static constexpr float kCore = 0.005f;
    static b2Vec2 Point(int i) {
        float t = static_cast<float>(i) * 0.12f;
        return {t, std::sin(t * 0.7f) * 1.5f};
    }
    b2World world_;
    b2Body* body_ = nullptr;
    int next_ = 0;
};

void BM_AddPointRawBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto line = std::make_unique<RawLine>(n);
    int added = 0;
    for (auto _ : state) {
        if (added == kPointsPerLine) {
            line = std::make_unique<RawLine>(n);
            added = 0;
        }
        auto start = Clock::now();
        line->Add();
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (++added % 2 == 0) line->Step();
    }
}
BENCHMARK(BM_AddPointRawBox2D)
    ->ArgName("points")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(4096);

// A point added with the edge collider given the whole list again (as a plain SetPoints
// would), including the update that rebuilds the edge: what the incremental append saves.
void BM_AddPointResendingAllPoints(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LineScene scene;
    scene.NewLine(n);
    int added = 0;
    for (auto _ : state) {
        if (added == kPointsPerLine) {
            scene.NewLine(n);
            added = 0;
        }
        auto start = Clock::now();
        scene.line().AddPoint(scene.Next());
        scene.line().edgeCollider->SetPoints(scene.line().points);
        engine::Physics2D::SyncTransforms();
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (++added % 2 == 0) scene.Step();
    }
}
BENCHMARK(BM_AddPointResendingAllPoints)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(64);

// Bringing the physics up to date when nothing changed, as every step and query does: it looks
// at what changed only, so a long line lying still costs nothing here.
void BM_SyncLineUnchanged(benchmark::State& state) {
    LineScene scene;
    scene.NewLine(static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine::Physics2D::SyncTransforms();
}
BENCHMARK(BM_SyncLineUnchanged)->Arg(100)->Arg(1000)->Arg(5000);

// Removing a line of N points (N + 1 colliders on one body) at the end of a frame: its object,
// its components and everything it has in the simulation. A finished line (dynamic, as a
// restart or the next stroke removes it) or one still being drawn (kinematic).
void BM_DestroyLine(benchmark::State& state) {
    LineScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.NewLine(static_cast<int>(state.range(0)));
        scene.line().UsePhysics(state.range(1) != 0);
        scene.Step();
        state.ResumeTiming();
        scene.DestroyLine();
    }
}
BENCHMARK(BM_DestroyLine)
    ->ArgNames({"points", "finished"})
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Box2D alone removing the same finished line: the floor under BM_DestroyLine.
void BM_DestroyLineRawBox2D(benchmark::State& state) {
    std::unique_ptr<RawLine> line;
    for (auto _ : state) {
        state.PauseTiming();
        line = std::make_unique<RawLine>(static_cast<int>(state.range(0)));
        line->Release();
        state.ResumeTiming();
        line->Destroy();
    }
}
BENCHMARK(BM_DestroyLineRawBox2D)
    ->ArgName("points")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
