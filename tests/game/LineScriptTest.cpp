/*
 * Builds lines from the shipped template and checks that each accepted point reaches every part of
 * the line: the point list, a circle collider, the edge collider, the main renderer and the crayon
 * strokes. NewLine makes a line that physics does not move yet, DrawIn adds points with a
 * simulation sync after each, and UsePhysics(true) then lets the line fall as one body. Points are
 * in the line's own space, so they match world positions only until the body moves.
 */
#include "game/LineScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/LineDrawController.h"
#include "game/RegisterVehicleComponents.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Lines made from the shipped template, as the drawing controller makes them.
class LineScriptTest : public testing_support::EngineFixture {
protected:
    LineScriptTest() {
        // The component types have to be registered and the layer names resolvable before the
        // template is loaded and instantiated, since its data refers to them by name.
        engine::RegisterEngineComponents();
        RegisterVehicleComponents();
        engine::DataPrefab::SetLayerResolver(
            [](const std::string& name) { return engine::PhysicsLayers::NameToLayer(name); });
        const std::string path = LineDrawController::kDefaultLinePrefab;
        prefab_ = engine::DataPrefab::Load(engine::DataPrefab::assetDirectory() + "/" + path, path);
    }

    ~LineScriptTest() override { engine::DataPrefab::SetLayerResolver(nullptr); }

    LineScript* NewLine(float width = 0.2f) {
        GameObject* go = GameObject::Instantiate(*prefab_);
        auto* line = go->GetComponent<LineScript>();
        // Physics is off while points are added, which keeps the body Kinematic: it would
        // otherwise fall between two points. The width is set before the first point, so the
        // colliders get their radius from it.
        line->UsePhysics(false);
        line->SetLineWidth(width);
        return line;
    }
    // A zigzag with points 0.5 apart, each pushed into the simulation before the next comes,
    // as happens while the player draws.
    static std::vector<Vec2> Zigzag(int n) {
        std::vector<Vec2> points;
        for (int i = 0; i < n; ++i) {
            // Each step is 0.4 across and 0.3 up or down, and the root of 0.16 + 0.09 is 0.5.
            points.push_back({0.4f * static_cast<float>(i), (i % 2) ? 0.3f : 0.0f});
        }
        return points;
    }
    static void DrawIn(LineScript& line, const std::vector<Vec2>& points) {
        for (Vec2 p : points) {
            line.AddPoint(p);
            engine::Physics2D::SyncTransforms();
        }
    }

    engine::PhysicsWorld2D world_;
    std::shared_ptr<const engine::DataPrefab> prefab_;
};

TEST_F(LineScriptTest, TheTemplateIsATaggedLineWithItsPartsAndCrayonStrokes) {
    ASSERT_TRUE(prefab_);
    LineScript* line = NewLine();
    EXPECT_EQ(line->gameObject().tag(), "Line");
    EXPECT_EQ(line->gameObject().layer(), engine::PhysicsLayers::kLine);
    ASSERT_TRUE(line->lineRenderer);
    ASSERT_TRUE(line->edgeCollider);
    ASSERT_TRUE(line->rigidBody);
    EXPECT_FALSE(line->lineRenderer->useWorldSpace);  // follows the body once it falls
    EXPECT_GT(line->lineRenderer->numCapVertices, 0);
    EXPECT_GT(line->lineRenderer->numCornerVertices, 0);
    // The crayon look: strokes around and inside the main one, all moving with the body and
    // none reaching visibly beyond the line's physical thickness.
    ASSERT_GE(line->strokes.size(), 2u);
    for (const auto& stroke : line->strokes) {
        EXPECT_FALSE(stroke.renderer->useWorldSpace);
        // Both values are fractions of the line width, where 0.5 is the physical edge. At width
        // 0.2 the limit of 0.65 allows 0.13 from the centre line, 0.03 beyond the colliders' 0.1.
        EXPECT_LE(stroke.widthScale * 0.5f + stroke.jitter, 0.65f);
    }
}

TEST_F(LineScriptTest, EachPointAddsACircleAndExtendsTheRendererStrokesAndEdge) {
    LineScript* line = NewLine(0.3f);
    std::vector<Vec2> points = Zigzag(6);
    DrawIn(*line, points);

    EXPECT_EQ(line->pointsCount, 6);
    EXPECT_EQ(line->points, points);
    auto circles = line->gameObject().GetComponents<engine::CircleCollider2D>();
    ASSERT_EQ(circles.size(), 6u);
    for (size_t i = 0; i < circles.size(); ++i) {
        // Offsets are compared exactly, because a point must be passed on unchanged and the
        // circles must stand in the order of drawing.
        EXPECT_EQ(circles[i]->offset(), points[i]);
        EXPECT_FLOAT_EQ(circles[i]->radius(), 0.15f);
    }
    EXPECT_EQ(line->edgeCollider->points(), points);
    EXPECT_FLOAT_EQ(line->edgeCollider->edgeRadius(), 0.15f);
    EXPECT_EQ(line->lineRenderer->positions(), points);
    EXPECT_FLOAT_EQ(line->lineRenderer->startWidth(), 0.3f);
    EXPECT_FLOAT_EQ(line->lineRenderer->endWidth(), 0.3f);
    EXPECT_EQ(line->GetLastPoint(), points.back());
    for (const auto& stroke : line->strokes) {
        EXPECT_EQ(stroke.renderer->positionCount(), 6);
        EXPECT_FLOAT_EQ(stroke.renderer->startWidth(), 0.3f * stroke.widthScale);
        // The grain wanders, but stays within the line.
        for (int i = 0; i < 6; ++i) {
            float off = Vec2::Distance(stroke.renderer->GetPosition(i), points[i]);
            // The jitter scales with the width, here 0.3, so a stroke with jitter 0.1 may stray
            // 0.03 from the point. The small extra only absorbs rounding.
            EXPECT_LE(off, stroke.jitter * 0.3f + 1e-5f);
        }
    }
}

TEST_F(LineScriptTest, AppendedEdgesCoverEverySegmentWithoutDuplicates) {
    LineScript* line = NewLine(0.2f);
    std::vector<Vec2> points = Zigzag(40);
    DrawIn(*line, points);

    // Halfway along each segment and just inside its thickness, only the edge is there.
    for (size_t i = 1; i < points.size(); ++i) {
        Vec2 along = points[i] - points[i - 1];
        // The probe sits 0.25 from either end of the segment and 0.09 to the side. That is inside
        // the edge's radius of 0.1 but about 0.27 from the nearest circle centres, so a gap in the
        // edge cannot be covered up by a circle.
        Vec2 side = Vec2{-along.y, along.x}.Normalized();
        Vec2 probe = (points[i] + points[i - 1]) * 0.5f + side * 0.09f;
        auto hits = engine::Physics2D::OverlapPointAll(probe);
        EXPECT_EQ(hits, (std::vector<engine::Collider2D*>{line->edgeCollider})) << "segment " << i;
    }
    // The same shape made in one go weighs the same: no piece was made twice.
    line->UsePhysics(true);
    float grown = line->rigidBody->mass();
    // Setting all points at once replaces the edge that grew piece by piece. A segment added twice
    // would have made the grown mass larger, by far more than the tolerance of one part in ten
    // thousand.
    line->edgeCollider->SetPoints(points);
    float rebuilt = line->rigidBody->mass();
    EXPECT_GT(grown, 0.0f);
    EXPECT_NEAR(grown, rebuilt, 1e-4f * rebuilt);
}

TEST_F(LineScriptTest, AFinishedLineRestsOnTheGroundAsOneThickBody) {
    GameObject* ground = GameObject::Create("Ground");
    // The box is 2 high and centred at y = -1, so the ground's surface is at y = 0 and the resting
    // height equals the line's radius, 0.1.
    ground->transform().SetPosition({0, -1});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({20, 2});
    LineScript* line = NewLine(0.2f);
    DrawIn(*line, {{-1, 1}, {0, 1}, {1, 1}});
    line->UsePhysics(true);
    EXPECT_EQ(line->rigidBody->bodyType(), engine::RigidbodyType2D::Dynamic);
    Seconds(2.0);
    // It fell 1 m and lies on its thickness: centre line 0.1 above the ground.
    Vec2 middle = line->transform().TransformPoint({0, 1});
    EXPECT_NEAR(middle.y, 0.1f, 0.02f);
    line->UsePhysics(false);
    EXPECT_EQ(line->rigidBody->bodyType(), engine::RigidbodyType2D::Kinematic);
}

TEST_F(LineScriptTest, PointsNearerThanTheMinimumDistanceAreIgnored) {
    LineScript* line = NewLine();
    line->SetPointsMinDistance(0.5f);
    // 0.49 is refused and 0.5 accepted, so a point at exactly the minimum distance counts. The
    // last one is only 0.4 from the accepted (0.5, 0), although it lies about 0.64 from the first.
    for (Vec2 p : {Vec2{0, 0}, Vec2{0.3f, 0}, Vec2{0.49f, 0}, Vec2{0.5f, 0}, Vec2{0.5f, 0.4f}}) {
        line->AddPoint(p);
    }
    EXPECT_EQ(line->points, (std::vector<Vec2>{{0, 0}, {0.5f, 0}}));
    // A refused point must not leave a collider behind either, or the body would have a circle
    // that belongs to no point.
    EXPECT_EQ(line->gameObject().GetComponents<engine::CircleCollider2D>().size(), 2u);
}

}  // namespace
