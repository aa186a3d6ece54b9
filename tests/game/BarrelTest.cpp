/*
 * Sets up barrels and cars in a physics scene and checks what sets a barrel off and which cars the
 * blast takes out. Barrel and Car assemble the objects, and the tests then either step the physics
 * until something touches or call DropBarrel and DetonateBarrel directly. Exploded and Destroyed
 * read the outcome from colliders and the blast object. New objects get a frame or step to start
 * up before a test acts on them, and a car moves only after Play and one more step.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CarController.h"
#include "game/TNTBarrelBomb.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;
using engine::RigidbodyType2D;
using engine::Vec2;

class BarrelTest : public HazardFixture {
protected:
    TNTBarrelBomb* Barrel(Vec2 position, bool detonateOnDrop, float radius = 2.0f) {
        GameObject* go = Box("barrel", "Untagged", position, {0.7f, 0.9f}, true);
        go->AddComponent<engine::SpriteRenderer>();
        GameObject* exp = GameObject::Create("exp", &go->transform());
        exp->AddComponent<engine::SkeletonAnimation>()->skeletonName = "explosion";
        auto* barrel = go->AddComponent<TNTBarrelBomb>();
        barrel->radius = radius;
        barrel->explosiveVFX.reset(exp);
        barrel->isDetonateOnDrop = detonateOnDrop;
        return barrel;
    }
    // A car body of 1 x 1 m of that kind, frozen until play (its first frame).
    CarController* Car(const std::string& name, Vec2 position, bool player = true) {
        GameObject* go = Box(name, "", position, {1.0f, 1.0f}, true);
        auto* car = go->AddComponent<CarController>();
        car->carType =
            player ? CarController::CarType::NORMALCAR : CarController::CarType::DESTROYER;
        car->bodyCol = go->GetComponent<engine::BoxCollider2D>();
        car->bodyRig = go->GetComponent<engine::Rigidbody2D>();
        return car;
    }
    // Needs both signs, the visible blast and the collider turned into a trigger. Ask only after
    // the barrel's first frame, by which time the blast object is hidden.
    static bool Exploded(const TNTBarrelBomb* barrel) {
        return barrel->explosiveVFX->activeSelf() && barrel->selfCollider->isTrigger();
    }
    // A destroyed car is known by its disabled collider, so the car object must still exist when
    // this is called.
    static bool Destroyed(const CarController* car) { return !car->bodyCol->enabled(); }
};

TEST_F(BarrelTest, DetonationShowsTheBlastAndTakesThePhysicsOut) {
    TNTBarrelBomb* barrel = Barrel({0.0f, 3.0f}, false);
    Frames(1);
    EXPECT_FALSE(barrel->explosiveVFX->activeSelf());
    EXPECT_EQ(barrel->selfRig->bodyType(), RigidbodyType2D::Static);

    // No frame runs between this call and the checks, so the whole change has to happen within the
    // call.
    barrel->DetonateBarrel();
    EXPECT_FALSE(barrel->gameObject().GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_TRUE(barrel->explosiveVFX->activeSelf());
    EXPECT_EQ(barrel->explosiveVFX->GetComponent<engine::SkeletonAnimation>()->currentAnimation(),
              "exp");
    EXPECT_EQ(Plays("Explosive"), 1);
    EXPECT_TRUE(barrel->selfCollider->isTrigger());
}

TEST_F(BarrelTest, DropAndGroundRulesFollowDetonateOnDrop) {
    struct Case {
        bool detonateOnDrop;
        bool falls;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.detonateOnDrop);
        GameObject* ground = Box("ground", "Ground", {0.0f, 0.0f}, {6.0f, 1.0f}, false);
        TNTBarrelBomb* barrel = Barrel({0.0f, 2.5f}, c.detonateOnDrop);
        Steps(1);
        barrel->DropBarrel();
        Steps(60);
        // The ground's top is at 0.5, so a 0.9 m tall barrel would touch it with its centre at
        // 0.95. The limit of 2.0 lies between that and the start at 2.5.
        EXPECT_EQ(barrel->transform().position().y < 2.0f, c.falls);
        EXPECT_EQ(Exploded(barrel), c.detonateOnDrop);

        GameObject::Destroy(ground);
        GameObject::Destroy(&barrel->gameObject());
        // Lets the removal take effect before the next round builds at the same places.
        Frames(1);
    }
}

TEST_F(BarrelTest, HangingBarrelIgnoresGroundThatFallsOnItButAPlayerCarSetsItOff) {
    TNTBarrelBomb* barrel = Barrel({0.0f, 0.0f}, false);
    Box("falling ground", "Ground", {0.0f, 1.5f}, {0.5f, 0.5f}, true);
    Steps(60);
    EXPECT_FALSE(Exploded(barrel));

    CarController* car = Car("car", {3.0f, 0.0f});
    Steps(1);
    Play();
    Steps(1);  // the car wakes up on its first step of play
    // Set after the waking step, because the body is frozen until then. The gap from 2.5 to 0.35
    // is 2.15 m, about 0.54 s at this speed.
    car->bodyRig->SetVelocity({-4.0f, 0.0f});
    // Nothing lies under the car's path, so with gravity it would drop away below the barrel.
    car->bodyRig->SetGravityScale(0.0f);
    Steps(40);
    EXPECT_TRUE(Exploded(barrel));
    EXPECT_TRUE(Destroyed(car));
}

TEST_F(BarrelTest, BlastIsARangeTestThatOnlyPlayerCarsSuffer) {
    TNTBarrelBomb* barrel = Barrel({0.0f, 0.0f}, false, 2.0f);
    // Edges 0.1 m inside and outside the radius; a wall between the barrel and the near car.
    CarController* inside = Car("inside", {-2.4f, 0.0f});
    CarController* outside = Car("outside", {2.6f, 0.0f});
    // Its near edge is 1.0 m away, well within the radius, so only its type can spare it.
    CarController* green = Car("green", {0.0f, 1.5f}, false);
    Box("line", "Line", {-1.0f, 0.0f}, {0.1f, 3.0f}, false);
    Frames(1);
    // Box gave it an empty tag; the first frame sets this one from the car type.
    ASSERT_EQ(green->gameObject().tag(), "DESTROYER");

    barrel->DetonateBarrel();
    EXPECT_TRUE(Destroyed(inside));
    EXPECT_FALSE(Destroyed(outside));
    EXPECT_FALSE(Destroyed(green));
    EXPECT_EQ(Logged("Explosive, got player in range"), 1);
}

}  // namespace
}  // namespace hazard_test
