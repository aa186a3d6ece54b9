/*
 * Puts a laser together by hand, without a template, and checks its beam, its collider and its
 * flicker. The helper wires the parts, and a frame must then run before a test reads the beam or
 * the armed state. Whether the laser is triggerable decides if it starts armed, which shows in the
 * enabled flag of its collider.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "game/LazerTrap.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;
using engine::Vec2;

class LaserTest : public HazardFixture {
protected:
    LazerTrap* Laser(bool triggerable) {
        GameObject* root = GameObject::Create("laser");
        root->transform().SetPosition({1.0f, 0.0f});
        GameObject* top = GameObject::Create("top", &root->transform());
        top->transform().SetLocalPosition({0.0f, 1.5f});
        GameObject* bottom = GameObject::Create("bottom", &root->transform());
        bottom->transform().SetLocalPosition({0.0f, -1.5f});
        GameObject* beam = GameObject::Create("beam", &root->transform());
        beam->SetTag("KILLZONE");
        auto* line = beam->AddComponent<engine::LineRenderer>();
        line->SetWidth(0.1f, 0.1f);
        auto* collider = beam->AddComponent<engine::BoxCollider2D>();
        collider->SetIsTrigger(true);
        auto* laser = root->AddComponent<LazerTrap>();
        // These fields are filled after AddComponent has returned, so the component can use them
        // no earlier than the first frame.
        laser->isTriggerable = triggerable;
        laser->lazerRenderer.reset(line);
        laser->lazerCollider.reset(collider);
        laser->lazerTop.reset(top);
        laser->lazerBottom.reset(bottom);
        return laser;
    }
};

TEST_F(LaserTest, BeamRunsBetweenItsEndsAndIsArmedUnlessTriggerable) {
    for (bool triggerable : {false, true}) {
        SCOPED_TRACE(triggerable);
        LazerTrap* laser = Laser(triggerable);
        Frames(1);
        // The root at x = 1 and the local offsets of 1.5 and -1.5 give these world points. Such
        // values are exact in binary, so plain equality holds.
        EXPECT_EQ(laser->lazerRenderer->positions(),
                  (std::vector<Vec2>{{1.0f, 1.5f}, {1.0f, -1.5f}}));
        EXPECT_EQ(laser->lazerCollider->enabled(), !triggerable);
        GameObject::Destroy(&laser->gameObject());
    }
}

TEST_F(LaserTest, LazerOnArmsOnlyATriggerableLaser) {
    LazerTrap* triggerable = Laser(true);
    LazerTrap* plain = Laser(false);
    // Lets both lasers settle into their starting state first, so that the change by hand below is
    // not mixed up with it.
    Frames(1);
    plain->lazerCollider->SetEnabled(false);  // switched off by hand: LazerOn leaves it so
    triggerable->LazerOn();
    plain->LazerOn();
    EXPECT_TRUE(triggerable->lazerCollider->enabled());
    EXPECT_FALSE(plain->lazerCollider->enabled());
}

TEST_F(LaserTest, BeamFlickersButNeverGoesOutAndADisarmedOneIsDimmer) {
    LazerTrap* armed = Laser(false);
    LazerTrap* disarmed = Laser(true);
    // The lows start at 1 and the highs at 0, the two ends of the alpha range, so the first frame
    // replaces them.
    float armedLow = 1.0f, armedHigh = 0.0f, disarmedHigh = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        float a = armed->lazerRenderer->startColor().a;
        armedLow = std::min(armedLow, a);
        armedHigh = std::max(armedHigh, a);
        disarmedHigh = std::max(disarmedHigh, disarmed->lazerRenderer->startColor().a);
    }
    EXPECT_GT(armedLow, 0.6f);
    EXPECT_GT(armedHigh - armedLow, 0.05f);
    // The brightest disarmed frame is held against the dimmest armed one, so the two ranges may
    // not overlap at any point of the flicker.
    EXPECT_LT(disarmedHigh, armedLow);
}

}  // namespace
}  // namespace hazard_test
