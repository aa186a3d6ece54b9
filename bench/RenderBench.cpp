/*
 * Measures how long the software backend takes to draw one frame of a crowded scene. The scene
 * class fills an engine with sprites, tiles, a line, particles and skeletons in its constructor,
 * and Step then moves virtual time and the engine on together until the effects are under way. The
 * benchmark advances the scene only before the timing, so the timed passes all draw the same
 * state. DrawFrame is not handed the scene, so the scene object has to stay alive while drawing
 * goes on.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualTimeSource.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"

namespace {

using namespace engine;

// A busy level as the game shows it: two background layers, ground tiles, four cars with
// their wheels, a 500-point drawn line, smoke, dust and confetti, the goal flag, a stick
// figure and an explosion.
class RenderBenchScene {
public:
    RenderBenchScene() : time_(LocalDateTime{2026, 12, 23, 9, 0, 0, 0}), engine_(time_, 7) {
        auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera2D>();
        camera->backgroundColor = Color::Hex(0x9fd9f2);
        Sprite("bg_meadow_l1", {0, 0}, -20);
        Sprite("bg_meadow_l2", {0, 0}, -19);
        Ground();
        Car("car_0", "wheel_0", {-3.2f, -4.95f}, 0.0f);
        Car("car_2", "wheel_2", {1.0f, -1.2f}, -12.0f);
        Car("car_green", "wheel_1", {3.4f, -4.95f}, 0.0f, true);
        Car("car_4", "wheel_0", {-1.5f, 2.6f}, 18.0f);
        Line();
        Effects();
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame, by the same sixtieth of a second that Frame is
            // given, so the two agree; 30 frames make half a second.
            time_.Advance(1.0 / 60.0);
            engine_.Frame(1.0f / 60.0f);
        }
    }

    int particleCount() const {
        int n = 0;
        for (auto* p : particles_)
            n += p->particleCount();
        return n;
    }

private:
    SpriteRenderer* Sprite(const char* name, Vec2 at, int order, Transform* parent = nullptr) {
        auto* r = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
        r->SetSprite(name);
        r->sortingOrder = order;
        // A child is placed relative to its parent, so its offset holds wherever the parent
        // stands; a root object is placed in the world.
        if (parent) {
            r->transform().SetLocalPosition(at);
        } else {
            r->transform().SetPosition(at);
        }
        return r;
    }

    void Ground() {
        auto* map = GameObject::Create("Ground")->AddComponent<Tilemap>();
        map->SetTileSet(TileSet::Ground("grass"));
        map->sortingOrder = -5;
        const TileSet& set = *map->tileSet();
        // Both ends are included: 12 columns of one surface tile over two fill tiles, with edge
        // tiles at x = -6 and x = 5.
        for (int x = -6; x <= 5; ++x) {
            const char* top = x == -6 ? "left" : x == 5 ? "right" : "top";
            const char* fill = x == -6 ? "fill_left" : x == 5 ? "fill_right" : "fill";
            map->SetTile({x, -6}, set.IndexOf(top));
            map->SetTile({x, -7}, set.IndexOf(fill));
            map->SetTile({x, -8}, set.IndexOf(fill));
        }
        for (int x = 0; x <= 3; ++x)
            map->SetTile({x, -3}, set.IndexOf(x == 0 ? "left" : x == 3 ? "right" : "top"));
    }

    void Car(const char* body, const char* wheel, Vec2 at, float degrees, bool reverted = false) {
        SpriteRenderer* car = Sprite(body, at, 10);
        car->flipX = reverted;
        car->transform().SetRotation(degrees);
        // The wheels are children of the body, so they tilt with the car, and their offsets come
        // from named points of the body's sprite.
        for (const char* key : {"wheelFront", "wheelBack"}) {
            Vec2 offset = car->sprite.Point(key);
            // flipX is set on the body's renderer alone, so the wheel's offset has to be mirrored
            // here: an x of 0.8 becomes -0.8.
            if (reverted) offset.x = -offset.x;
            Sprite(wheel, offset, 11, &car->transform())->transform().SetLocalRotation(37.0f);
        }
    }

    void Line() {
        auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line->SetWidth(0.3f, 0.3f);
        line->SetColors(Color::Hex(0x2b2340), Color::Hex(0x4a3a7a));
        line->numCapVertices = 6;
        line->numCornerVertices = 3;
        line->sortingOrder = 5;
        for (int i = 0; i < 500; ++i) {
            // Dividing by 499 makes the last of the 500 points reach t = 1, so x runs from -4.6 to
            // 4.6; y starts at -2.0 and ends near 1.16.
            float t = i / 499.0f;
            line->AddPosition({-4.6f + 9.2f * t, -2.0f + 1.6f * std::sin(t * 9.0f) + 2.5f * t * t});
        }
    }

    void Effects() {
        // Creates a system with its settings, keeps it in particles_ for the later count and
        // returns it, so that the caller can start it with Play.
        auto add = [this](const char* name, ParticleSettings s, Vec2 at) {
            auto* p = GameObject::Create(name)->AddComponent<ParticleSystem>(s);
            p->sortingOrder = 12;
            p->transform().SetPosition(at);
            particles_.push_back(p);
            return p;
        };
        add("Smoke", ParticleSettings::SmokeTrail(), {-4.3f, -4.9f});
        add("Dust", ParticleSettings::RoadDust(), {-2.6f, -5.95f});
        add("Dust2", ParticleSettings::RoadDust(), {2.8f, -5.95f});
        add("Confetti", ParticleSettings::Confetti(), {2.2f, 4.0f})->Play();
        // The shipped confetti pictures, as a level's goal may use them.
        ParticleSettings pieces = ParticleSettings::Confetti();
        pieces.look = ParticleLook::Sprite;
        pieces.sprites = {"confetti_0", "confetti_1", "confetti_2",
                          "confetti_3", "confetti_4", "confetti_5"};
        pieces.bursts = {{0.0f, 90, 1, 0.0f}};
        pieces.startColors = {Color::White()};  // the pictures have their own colours
        add("Confetti2", pieces, {-2.5f, 6.0f})->Play();
        add("Sparks", ParticleSettings::Sparks(), {3.9f, 1.5f})->Play();

        // The name serves both as the object's name and as the skeleton to initialise, which
        // happens before an animation is chosen.
        auto skeleton = [](const char* name, const char* anim, bool loop, Vec2 at) {
            auto* s = GameObject::Create(name)->AddComponent<SkeletonAnimation>();
            s->Initialize(name);
            s->SetAnimation(0, anim, loop);
            s->sortingOrder = 8;
            s->transform().SetPosition(at);
            return s;
        };
        Sprite("goal_base", {2.2f, -3.0f}, 7);
        // The position is the goal base's plus an offset, giving (3.14, -2.58), so it has to
        // change along with the base above.
        skeleton("flag", "xoay", true, {2.2f + 0.94f, -3.0f + 0.42f});
        skeleton("stickman", "idle", true, {-0.2f, -5.95f});
        skeleton("explosion", "exp", false, {3.9f, 1.5f});
    }

    VirtualTimeSource time_;
    Engine engine_;
    std::vector<ParticleSystem*> particles_;
};

// One frame of the busy scene drawn by the software backend at 1080 x 1920 (textures cached
// after the first frame, as in a running game).
void BM_SoftwareFrame1080x1920(benchmark::State& state) {
    RenderBenchScene scene;
    scene.Step(30);  // smoke and confetti under way, the explosion at its smoke
    SoftwareRenderBackend backend;
    NullRenderBackend none;
    Renderer2D renderer(none);
    // One untimed draw comes first, so that loading textures does not count towards the measured
    // frames.
    renderer.DrawFrame(backend);
    for (auto _ : state) {
        renderer.DrawFrame(backend);
    }
    state.counters["particles"] = scene.particleCount();
    state.counters["vertices"] = static_cast<double>(renderer.lastFrame().vertices);
    state.counters["drawCalls"] = static_cast<double>(renderer.lastFrame().drawCalls);
}
BENCHMARK(BM_SoftwareFrame1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace
