/*
 * Changes colliders while the simulation runs and checks where bodies come to rest. The fixture's
 * helpers build static ground and dynamic crates and balls, and after some steps the resting
 * height shows which shape the physics really used. Changes to size, offset, radius, scale or
 * parent must all reach the simulated shape.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::GameObject;
using engine::Vec2;
using physics_test::MessageLog;
using Entries = std::vector<std::string>;

namespace {

class Collider2DTest : public physics_test::PhysicsFixture {};

TEST_F(Collider2DTest, MovingAStaticColliderCarriesWhatRestsOnItWithoutNewContacts) {
    GameObject* button = Ground("button", {0, 0}, {2, 0.5f});
    GameObject* box = Crate("box", {0, 0.75f}, {1, 1});
    auto* log = button->AddComponent<MessageLog>();
    Steps(30);
    // Up, pushing the box: the touch goes on the whole time.
    for (int i = 0; i < 100; ++i) {
        // Raises the button by 2 mm per step, 0.2 m in all. Small moves let the box stay in touch.
        button->transform().SetPosition({0, 0.002f * static_cast<float>(i + 1)});
        Steps(1);
    }
    Steps(20);
    // At the start the button's top is at 0.25 and the box is 1 high, so its centre rests at 0.75.
    // It must end 0.2 higher.
    EXPECT_NEAR(box->transform().position().y, 0.75f + 0.2f, 0.02f);
    // A rebuilt contact would show up here as an exit and a second enter.
    EXPECT_EQ(log->entries, (Entries{"CollisionEnter box"}));
}

TEST_F(Collider2DTest, ReshapingAColliderAtRunTimeRebuildsIt) {
    Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* ball = Ball("ball", {0, 0.5f}, 0.5f);
    GameObject* crate = Crate("crate", {3, 0.5f}, {1, 1});
    Steps(30);
    // The ball now rests at its new radius, 1. The crate's lower edge is where the changes add up
    // to the same height.
    ball->GetComponent<CircleCollider2D>()->SetRadius(1.0f);
    crate->GetComponent<BoxCollider2D>()->SetSize({1, 3});
    crate->GetComponent<BoxCollider2D>()->SetOffset({0, 0.5f});
    Steps(60);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);  // bottom at y - 1.5 + 0.5
}

TEST_F(Collider2DTest, ObjectScaleScalesTheShape) {
    Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* ball = Ball("ball", {0, 2}, 0.5f);
    ball->transform().SetLocalScale(3.0f);
    GameObject* crate = Crate("crate", {4, 2}, {1, 1});
    crate->transform().SetLocalScale({2, 0.5f});
    Steps(80);
    // Radius 0.5 times 3 puts the ball's centre at 1.5. The crate's height 1 times 0.5 puts its
    // centre at 0.25.
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f);
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);
    // The mass follows the scaled area: 2 by 0.5 is 1, the same as before scaling.
    EXPECT_NEAR(Body(crate).mass(), 1.0f, 1e-3f);
}

TEST_F(Collider2DTest, ChildColliderBecomesPartOfItsParentsBody) {
    Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* car = Crate("car", {0, 2}, {2, 0.5f});
    GameObject* bumper = GameObject::Create("bumper", &car->transform());
    bumper->transform().SetLocalPosition({1.25f, 0});
    bumper->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    // The car's area of 2 by 0.5 gives 1 and the bumper's 0.5 by 0.5 adds 0.25, so the child
    // counts toward the body's mass.
    EXPECT_NEAR(Body(car).mass(), 1.25f, 1e-3f);
    Steps(80);
    EXPECT_EQ(bumper->GetComponent<BoxCollider2D>()->attachedRigidbody(), &Body(car));
    // It fell with the body and sits at the body's height.
    EXPECT_NEAR(bumper->transform().position().y, car->transform().position().y, 1e-4f);
    EXPECT_NEAR(car->transform().position().y, 0.25f, 0.02f);
}

TEST_F(Collider2DTest, CollidersAddedAndRemovedAtRunTime) {
    Ground("ground", {0, -0.5f}, {20, 1});
    GameObject* ball = Ball("ball", {0, 3}, 0.25f);
    GameObject* shelf = GameObject::Create("shelf");
    shelf->transform().SetPosition({0, 1});
    // After five steps the ball has barely begun to fall, so the plank appears below it.
    Steps(5);
    auto* plank = shelf->AddComponent<BoxCollider2D>();
    plank->SetSize({2, 0.2f});
    Steps(60);
    // The plank's top is at 1 + 0.1 = 1.1, and the ball's radius of 0.25 makes 1.35. Once the
    // plank is gone, the ball rests on the ground at 0.25.
    EXPECT_NEAR(ball->transform().position().y, 1.35f, 0.02f);
    GameObject::Destroy(plank);
    Steps(60);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST_F(Collider2DTest, BadShapeValuesAreLoggedAndLeaveNoShape) {
    engine::Log::ClearHistory();
    // A width of zero cannot make a shape. The component stays, so a valid size can still be set
    // later.
    GameObject* flat = Ground("flat", {0, 0}, {0, 1});
    Steps(2);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
    bool logged = false;
    for (const auto& line : engine::Log::History()) {
        logged |= line.text.find("BoxCollider2D on 'flat': size") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    flat->GetComponent<BoxCollider2D>()->SetSize({1, 1});
    // No step has run since SetSize: the new shape is there for queries at once.
    EXPECT_NE(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
}

}  // namespace
