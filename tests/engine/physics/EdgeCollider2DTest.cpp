/*
 * Checks edge colliders by dropping or firing balls at them and by asking whether points lie on
 * them. The tests cover the thickness given by the edge radius, contact from below, and the two
 * ways of giving points: replacing the whole list and appending one at a time. Changes are made
 * between steps, so the cases also show that a line can grow while the simulation runs without
 * upsetting what already rests on it.
 */
#include <string>
#include <vector>

#include "engine/physics/EdgeCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::EdgeCollider2D;
using engine::GameObject;
using engine::Vec2;

namespace {

class EdgeCollider2DTest : public physics_test::PhysicsFixture {
protected:
    // A ball of radius 0.25 over a flat edge at y = 0 around x.
    void DropBallOnEdge(float edgeRadius, float x) {
        GameObject* line = GameObject::Create("line");
        line->transform().SetPosition({x, 0});
        auto* edge = line->AddComponent<EdgeCollider2D>();
        edge->SetPoints({{-1, 0}, {0, 0}, {1, 0}});
        edge->SetEdgeRadius(edgeRadius);
        // The ball comes down 0.3 right of the middle point, so it rests on the inside of the
        // second edge and not on a joint.
        GameObject* ball = Ball("ball", {x + 0.3f, 1.5f}, 0.25f);
        Body(ball).SetFreezeRotation(true);
        balls_.push_back(ball);
    }
    // Filled in the order of the drops, so balls_[i] belongs to radii[i].
    std::vector<GameObject*> balls_;
};

TEST_F(EdgeCollider2DTest, BallOnAThickEdgeSitsHigherByTheEdgeRadius) {
    const float radii[] = {0.0f, 0.05f, 0.15f, 0.3f};
    // Lines are 2 long and 10 apart, so the four pairs cannot touch each other.
    for (int i = 0; i < 4; ++i)
        DropBallOnEdge(radii[i], i * 10.0f);
    Steps(150);
    float bare = balls_[0]->transform().position().y;
    EXPECT_NEAR(bare, 0.25f, 0.015f);
    for (int i = 1; i < 4; ++i) {
        float y = balls_[i]->transform().position().y;
        // Comparing with the ball on the bare edge cancels the small resting offset both share,
        // which allows 0.002 here against 0.015 above.
        EXPECT_NEAR(y - bare, radii[i], 0.002f) << "edge radius " << radii[i];
        EXPECT_FALSE(Body(balls_[i]).isAwake());
    }
}

TEST_F(EdgeCollider2DTest, EdgeIsSolidFromBothSides) {
    GameObject* line = GameObject::Create("line");
    line->AddComponent<EdgeCollider2D>()->SetPoints({{-2, 0}, {2, 0}});
    GameObject* ball = Ball("ball", {0, -1}, 0.25f);
    Body(ball).SetGravityScale(0.0f);
    Body(ball).SetVelocity({0, 3});
    // Fifty steps are 1 s; without the edge the ball would reach y = 2. Stopped from below, its
    // centre stays near -0.25.
    Steps(50);
    EXPECT_LT(ball->transform().position().y, -0.2f);
}

TEST_F(EdgeCollider2DTest, PointsGivenLaterTakeEffectAndFewerThanTwoMakeNoShape) {
    GameObject* line = GameObject::Create("line");
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{0, 0}});
    GameObject* ball = Ball("ball", {0, 1}, 0.25f);
    // Without gravity the ball waits at y = 1 while the line is built below it.
    Body(ball).SetGravityScale(0.0f);
    EXPECT_FALSE(edge->OverlapPoint({0, 0}));

    // The line grows point by point, as a drawn stroke does, on a kinematic body.
    line->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    std::vector<Vec2> points{{-3, 0}};
    for (int i = 1; i <= 6; ++i) {
        points.push_back({-3.0f + i, 0.0f});
        edge->SetPoints(points);
        Steps(1);
    }
    // Seven points from x = -3 to x = 3 make six edges, so 2.5 lies on the line and 3.5 is past
    // its end.
    EXPECT_EQ(edge->edgeCount(), 6);
    EXPECT_TRUE(edge->OverlapPoint({2.5f, 0}));
    EXPECT_FALSE(edge->OverlapPoint({3.5f, 0}));

    Body(ball).SetGravityScale(1.0f);
    line->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.015f);
}

TEST_F(EdgeCollider2DTest, AppendedPointsAddEdgesWithoutDisturbingTheOldOnes) {
    GameObject* line = GameObject::Create("line");
    line->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.1f);
    edge->AppendPoint({-2, 0});
    edge->AppendPoint({0, 0});
    GameObject* ball = Ball("ball", {-1, 1}, 0.25f);
    auto* log = ball->AddComponent<physics_test::MessageLog>();
    Steps(60);
    ASSERT_EQ(log->entries, (std::vector<std::string>{"CollisionEnter line"}));

    // The ball keeps resting on the first edge while the line grows past it.
    for (int i = 1; i <= 5; ++i) {
        edge->AppendPoint({static_cast<float>(i), 0.5f * static_cast<float>(i)});
        Steps(1);
    }
    // Two points at first and five more give seven points, hence six edges.
    EXPECT_EQ(edge->edgeCount(), 6);
    // Still a single enter: had growing the line rebuilt the first edge, the contact would have
    // ended and begun again.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"CollisionEnter line"}));
    // Halfway along the last edge, from (4, 2) to (5, 2.5).
    EXPECT_TRUE(edge->OverlapPoint({4.5f, 2.25f}));
    // Ball radius 0.25 plus edge radius 0.1.
    EXPECT_NEAR(ball->transform().position().y, 0.35f, 0.015f);

    // A full reset of the points still rebuilds everything.
    edge->SetPoints({{10, 0}, {11, 0}});
    EXPECT_FALSE(edge->OverlapPoint({4.5f, 2.25f}));
    EXPECT_TRUE(edge->OverlapPoint({10.5f, 0}));
}

}  // namespace
