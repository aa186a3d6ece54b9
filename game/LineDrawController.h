#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"

namespace engine {
class Camera2D;
class Prefab;
}  // namespace engine
class LineScript;

// Reads the primary pointer and turns one stroke per attempt into a line body: a press in
// WAITDRAW begins a line, every frame adds the pointer's world position to it, and lifting the
// finger (or running into an area where drawing is not allowed) finishes it and starts play.
class LineDrawController : public engine::Component {
public:
    // The template each line is made from (a LineScript with its renderer, edge collider and
    // rigid body). When none is given the shipped line template is used.
    std::shared_ptr<const engine::Prefab> linePrefab;
    // The physics layers of areas a line may not go into.
    uint32_t noDrawLayer = 1u << 8;  // "NoDraw"
    // The smallest distance between two successive points, world units.
    float linePointMinDistance = 0.1f;
    // The width of every line, world units.
    float lineWidth = 0.2f;
    // Turns pointer positions into world positions; the main camera when empty.
    engine::Ref<engine::Camera2D> cam;

    // The line being drawn, and the finished line of this attempt.
    engine::Ref<LineScript> currentDrawLine;
    engine::Ref<LineScript> lineDrawed;
    bool isDrawing = false;
    // The index of the layer named "NoDraw", set on the first frame.
    int cantDrawOverLayerIndex = -1;

    void BeginDraw();
    void Draw();
    void EndDraw();
    // Destroys the finished line of this attempt, and a stroke still being drawn.
    void ClearDrawedLine();
    // Drops the stroke being drawn, if any; the state stays as it is.
    void CancelDraw();

    // How near the ground or a wall the middle of a line may come, as a fraction of the line's
    // width: a line may rest against them, sunk by a quarter of its width at most, which the
    // physics settles without a jolt.
    static constexpr float kSceneryReach = 0.25f;
    // How far from the camera's centre a line may reach, world units: ten views and more, so
    // no level needs it; beyond, only a pointer far outside the window could be, and the
    // physics loses the precision to give a body made of such points a rotational inertia.
    static constexpr float kMaxReach = 100.0f;

    // The template shipped with the game.
    static constexpr const char* kDefaultLinePrefab = "prefabs/templates/line.json";

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "LineDrawController"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    LineScript* CreateLine();
    // Whether the circle touches the level's fixed, solid colliders (ground, walls).
    bool TouchesSolidScenery(engine::Vec2 center, float radius) const;
    void ReportLevelStart();
};
