/*
 * Checks that a push bar starts at the end its type calls for, travels to the other end on
 * `DoLift` and throws what lies on it. A helper builds the bar with its two end points. The tests
 * run a first frame or step so that the bar takes its starting place, then lift it and compare
 * heights.
 */
#include <gtest/gtest.h>

#include "game/TrapPushBar.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;
using engine::Vec2;

class PushBarTest : public HazardFixture {
protected:
    // A bar between heights 1 and 3 inside a root at (5, 0), placed half way.
    TrapPushBar* PushBar(LiftType type, bool kinematic) {
        GameObject* root = GameObject::Create("push_bar");
        root->transform().SetPosition({5.0f, 0.0f});
        GameObject* down = GameObject::Create("downPoint", &root->transform());
        down->transform().SetLocalPosition({0.0f, 1.0f});
        GameObject* up = GameObject::Create("upPoint", &root->transform());
        up->transform().SetLocalPosition({0.0f, 3.0f});
        GameObject* bar = GameObject::Create("bar", &root->transform());
        bar->transform().SetLocalPosition({0.0f, 2.0f});
        // Only the throwing test needs a body and a collider, since a crate has to rest on the bar
        // there.
        if (kinematic) {
            bar->AddComponent<engine::Rigidbody2D>()->SetBodyType(
                engine::RigidbodyType2D::Kinematic);
            bar->AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 0.36f});
        }
        auto* trap = root->AddComponent<TrapPushBar>();
        trap->type = type;
        trap->pushBar.reset(bar);
        trap->upPoint.reset(up);
        trap->downPoint.reset(down);
        // Shorter than the 0.5 seconds the frame-driven tests wait, so the lift is over when the
        // height is read.
        trap->timeLift = 0.3f;
        return trap;
    }
    static float Height(TrapPushBar* trap) { return trap->pushBar->transform().localPosition().y; }
};

TEST_F(PushBarTest, StartsAtOneEndAndLiftsToTheOther) {
    struct Case {
        LiftType type;
        float start;
        float end;
    };
    for (Case c : {Case{LiftType::UP, 1.0f, 3.0f}, Case{LiftType::DOWN, 3.0f, 1.0f}}) {
        SCOPED_TRACE(LiftTypeName(c.type));
        TrapPushBar* trap = PushBar(c.type, false);
        Frames(1);
        EXPECT_FLOAT_EQ(Height(trap), c.start);
        trap->DoLift();
        Seconds(0.5);
        EXPECT_NEAR(Height(trap), c.end, 1e-4f);
        GameObject::Destroy(&trap->gameObject());
    }
}

TEST_F(PushBarTest, UnknownTypeIsLoggedAndTheBarStaysPut) {
    TrapPushBar* trap = PushBar(static_cast<LiftType>(7), false);
    Frames(1);
    EXPECT_EQ(Logged("Check type ? 7"), 1);
    // A lift, too, must leave the bar at its built height of 2.
    trap->DoLift();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Height(trap), 2.0f);
}

TEST_F(PushBarTest, KinematicBarThrowsWhatRestsOnIt) {
    TrapPushBar* trap = PushBar(LiftType::UP, true);
    // Moves the bar from 2 to its start at 1 before the crate is put above it. The bar's top is
    // then at 1 + 0.18 = 1.18, and the crate's centre comes to rest at 1.18 + 0.25 = 1.43.
    Steps(1);
    GameObject* crate = Box("crate", "Untagged", {5.0f, 1.5f}, {0.5f, 0.5f}, true);
    Steps(30);
    ASSERT_NEAR(crate->transform().position().y, 1.43f, 0.05f);  // resting on the bar

    trap->DoLift();
    // The bar covers 2 m in 0.3 s, about 6.7 m/s on average, so a crate thrown by it should be
    // well above 3.
    Steps(10);
    EXPECT_GT(crate->GetComponent<engine::Rigidbody2D>()->velocity().y, 3.0f);
    Steps(40);
    EXPECT_NEAR(Height(trap), 3.0f, 1e-3f);
}

}  // namespace
}  // namespace hazard_test
