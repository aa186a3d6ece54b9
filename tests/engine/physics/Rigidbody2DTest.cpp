/*
 * Checks that a rigid body and its transform agree while the body changes type, is teleported,
 * hangs under a parent, takes forces, gains colliders, leaves the simulation or is removed. Most
 * tests set up one object, step the fixture's world and compare the pose with a value worked out
 * from velocity and kStep. The last part works without the fixture: it builds a pile in its own
 * engine, runs it twice and compares the final poses.
 */
#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::ForceMode2D;
using engine::GameObject;
using engine::RigidbodyType2D;
using engine::Vec2;

namespace {

class Rigidbody2DTest : public physics_test::PhysicsFixture {};

TEST_F(Rigidbody2DTest, StaticBodyStartsFallingWhenMadeDynamic) {
    GameObject* ball = Ball("ball", {0, 5}, 0.5f);
    Body(ball).SetBodyType(RigidbodyType2D::Static);
    Steps(25);
    EXPECT_EQ(ball->transform().position(), Vec2(0, 5));

    Body(ball).SetBodyType(RigidbodyType2D::Dynamic);
    Steps(25);  // half a second: about 1.2 m
    EXPECT_LT(ball->transform().position().y, 4.0f);
    // Falling 1.2 m from rest in 0.5 s means an end speed near 2 * 1.2 / 0.5 = 4.8, so -4 leaves
    // some margin.
    EXPECT_LT(Body(ball).velocity().y, -4.0f);
}

TEST_F(Rigidbody2DTest, KinematicBodyKeepsItsVelocityAndIgnoresGravity) {
    GameObject* ball = Ball("ball", {0, 50}, 0.5f);
    Steps(10);
    Vec2 v = Body(ball).velocity();
    // Without real speed here, the checks below would also pass for a body that simply stopped.
    ASSERT_LT(v.y, -1.0f);

    Body(ball).SetBodyType(RigidbodyType2D::Kinematic);
    float y0 = ball->transform().position().y;
    Steps(50);
    EXPECT_FLOAT_EQ(Body(ball).velocity().y, v.y);
    EXPECT_NEAR(ball->transform().position().y, y0 + v.y * 50 * kStep, 1e-3f);
}

TEST_F(Rigidbody2DTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* ball = Ball("ball", {0, 10}, 0.5f);
    // With gravity off, the set velocity is the only motion, so y can be compared with 3 after the
    // teleport.
    Body(ball).SetGravityScale(0.0f);
    Body(ball).SetVelocity({1, 0});
    Steps(5);
    ball->transform().SetPosition({-20, 3});
    Steps(1);
    // The step after the teleport still adds 1 * kStep, counted from the new place; the five
    // earlier steps leave no trace in x.
    EXPECT_NEAR(Body(ball).position().x, -20 + kStep, 1e-4f);
    EXPECT_NEAR(Body(ball).position().y, 3, 1e-4f);
    EXPECT_EQ(Body(ball).velocity(), Vec2(1, 0));
}

TEST_F(Rigidbody2DTest, PoseIsWrittenBackInWorldSpaceUnderARotatedParent) {
    GameObject* holder = GameObject::Create("holder");
    holder->transform().SetPosition({10, 0});
    holder->transform().SetLocalRotation(90);
    GameObject* ball = Ball("ball", {0, 0}, 0.5f);
    ball->transform().SetParent(&holder->transform(), false);
    // The parent's quarter turn maps (2, 0) to (0, 2), which is added to its position (10, 0).
    ball->transform().SetLocalPosition({2, 0});  // world (10, 2)
    Body(ball).SetGravityScale(0.0f);
    Body(ball).SetVelocity({3, 0});
    Steps(10);

    Vec2 expected{10 + 3 * 10 * kStep, 2};
    EXPECT_NEAR(Body(ball).position().x, expected.x, 1e-4f);
    EXPECT_NEAR(ball->transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, expected.y, 1e-4f);
    // In the rotated parent's frame the world +x motion is local -y.
    EXPECT_NEAR(ball->transform().localPosition().y, -3 * 10 * kStep, 1e-4f);
}

TEST_F(Rigidbody2DTest, ForceActsForOneStepWhileImpulseActsAtOnce) {
    GameObject* ball = Ball("ball", {0, 0}, 0.5f);
    engine::Rigidbody2D& rb = Body(ball);
    rb.SetGravityScale(0.0f);
    rb.SetMass(2.0f);

    rb.AddForce({10, 0});
    // A plain force waits for the next step, so the velocity has not changed yet.
    EXPECT_EQ(rb.velocity(), Vec2(0, 0));
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
    Steps(3);
    // The force is used up by the first step; if it stayed on, three more steps would bring the
    // speed to four times this value.
    EXPECT_NEAR(rb.velocity().x, 10.0f / 2.0f * kStep, 1e-5f);

    rb.AddForce({0, 4}, ForceMode2D::Impulse);
    // 4 / 2 = 2, read without a step in between.
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, MassComesFromTheCollidersUntilSet) {
    GameObject* ball = Ball("ball", {0, 0}, 0.5f);
    EXPECT_NEAR(Body(ball).mass(), 3.14159265f * 0.25f, 1e-4f);

    ball->GetComponent<engine::CircleCollider2D>()->SetDensity(2.0f);
    EXPECT_NEAR(Body(ball).mass(), 3.14159265f * 0.5f, 1e-4f);

    Body(ball).SetMass(3.0f);
    // A further collider would raise a mass computed from shapes, so this shows that the explicit
    // 3 survives a change of colliders.
    ball->AddComponent<engine::BoxCollider2D>()->SetOffset({1, 0});
    EXPECT_NEAR(Body(ball).mass(), 3.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, UnsimulatedBodyStaysAndIsNotFound) {
    GameObject* ball = Ball("ball", {0, 5}, 0.5f);
    Body(ball).SetSimulated(false);
    Steps(20);
    EXPECT_EQ(ball->transform().position(), Vec2(0, 5));
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 5}), nullptr);

    Body(ball).SetSimulated(true);
    // The query must find the collider again before any step has run.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 5}),
              ball->GetComponent<engine::CircleCollider2D>());
    Steps(20);
    EXPECT_LT(ball->transform().position().y, 5.0f);
}

TEST_F(Rigidbody2DTest, KinematicMovePositionArrivesInOneStepAndStops) {
    GameObject* pusher = Crate("pusher", {0, 0}, {1, 1});
    Body(pusher).SetBodyType(RigidbodyType2D::Kinematic);
    Body(pusher).MovePosition({1, 0.5f});
    Steps(1);
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);
    // Further steps would reveal a velocity left over from the move.
    Steps(5);
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
}

TEST_F(Rigidbody2DTest, RemovingTheBodyMakesItsCollidersStatic) {
    Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* crate = Crate("crate", {0, 3}, {1, 1});
    Steps(10);
    float y = crate->transform().position().y;
    ASSERT_LT(y, 3.0f);

    GameObject::Destroy(crate->GetComponent<engine::Rigidbody2D>());
    Steps(20);
    // Exact equality: the crate must freeze at the height read before the removal, without one
    // more step of falling.
    EXPECT_EQ(crate->transform().position().y, y);
    EXPECT_EQ(crate->GetComponent<engine::BoxCollider2D>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(crate->GetComponent<engine::BoxCollider2D>()->OverlapPoint({0, y}));
}

// The same scene in a fresh engine, twice, must end in the same place bit for bit.
std::vector<Vec2> RunPile() {
    // Locals are destroyed in reverse order, so the world goes before the engine and the engine
    // before its clock.
    engine::VirtualTimeSource time(engine::LocalDateTime{2026, 1, 1, 0, 0, 0, 0});
    engine::Engine engine(time, 7);
    engine::PhysicsWorld2D world;
    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetPosition({0, -0.5f});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({30, 1});
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("piece");
        // Five columns 0.7 apart, each piece shifted by a further 0.05 so that the stacks topple
        // unevenly. Piece 7 starts at (2 * 0.7 - 1.4 + 0.35, 1 + 5.6) = (0.35, 6.6).
        go->transform().SetPosition({(i % 5) * 0.7f - 1.4f + 0.05f * i, 1.0f + i * 0.8f});
        go->transform().SetLocalRotation(i * 17.0f);
        go->AddComponent<engine::Rigidbody2D>();
        if (i % 2) {
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        } else {
            go->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.4f});
        }
        pieces.push_back(go);
    }
    for (int i = 0; i < 300; ++i) {
        time.Advance(0.02);
        engine.Frame(0.02f);
    }
    std::vector<Vec2> out;
    for (GameObject* go : pieces) {
        out.push_back(go->transform().position());
        // The angle travels in the x of a second Vec2, so one vector comparison covers both
        // position and rotation.
        out.push_back({go->transform().rotation(), 0});
    }
    return out;
}

TEST(PhysicsDeterminismTest, SameSceneTwiceGivesIdenticalPoses) {
    std::vector<Vec2> first = RunPile();
    std::vector<Vec2> second = RunPile();
    EXPECT_EQ(first, second);
    // And the pile did move.
    EXPECT_NE(first[0], Vec2(-1.4f, 1.0f));
}

}  // namespace
