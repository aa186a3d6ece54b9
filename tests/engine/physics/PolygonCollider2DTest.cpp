/*
 * Runs polygon colliders through the physics fixture: a concave cup has to catch a ball, a scaled
 * triangle has to weigh and land by its scaled shape, and an outline without area has to yield an
 * error and no shape. The points are set before the world is stepped, and the checks then read
 * poses, overlap queries or the log.
 */
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::GameObject;
using engine::PolygonCollider2D;
using engine::Vec2;

namespace {

class PolygonCollider2DTest : public physics_test::PhysicsFixture {};

TEST_F(PolygonCollider2DTest, BallDroppedIntoAConcaveCupRestsOnItsInnerFloor) {
    GameObject* cup = GameObject::Create("cup");
    auto* polygon = cup->AddComponent<PolygonCollider2D>();
    // Walls 1 wide, inner floor at y = 1, rim at y = 3.
    polygon->SetPoints({{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-2, 3}});
    // The hollow cannot lie inside a convex piece, so the U needs at least two walls and a floor.
    EXPECT_GE(polygon->convexPieces().size(), 3u);
    GameObject* ball = Ball("ball", {0, 5}, 0.4f);
    Steps(150);
    // Floor at 1 plus radius 0.4; a cup filled up to its hull would hold the ball near 3.4.
    EXPECT_NEAR(ball->transform().position().y, 1.4f, 0.02f);
    EXPECT_FALSE(polygon->OverlapPoint({0, 2}));
    EXPECT_TRUE(polygon->OverlapPoint({1.5f, 2}));
}

TEST_F(PolygonCollider2DTest, ScaledPolygonOnABodyFallsAndLands) {
    Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* piece = GameObject::Create("piece");
    piece->transform().SetPosition({0, 3});
    piece->transform().SetLocalScale({2, 0.5f});
    piece->AddComponent<engine::Rigidbody2D>();
    piece->AddComponent<PolygonCollider2D>()->SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
    // Area 2 x 0.5 of a unit-base triangle of height 1.
    EXPECT_NEAR(Body(piece).mass(), 0.5f, 1e-3f);
    Steps(100);
    // The base lies 0.5 x 0.5 = 0.25 below the origin, and the ground's top is at 0.
    EXPECT_NEAR(piece->transform().position().y, 0.25f, 0.02f);
}

TEST_F(PolygonCollider2DTest, DegenerateOutlineIsLoggedOnceAndHasNoShape) {
    engine::Log::ClearHistory();
    GameObject* flat = GameObject::Create("flat");
    flat->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    Steps(3);
    int errors = 0;
    for (const auto& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Error &&
            line.text.find("PolygonCollider2D on 'flat': points") != std::string::npos) {
            ++errors;
        }
    }
    // Three steps must not repeat the message.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1, 0}), nullptr);
}

}  // namespace
