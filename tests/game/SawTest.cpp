#include <gtest/gtest.h>

#include "game/TrapSaw.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using SawTest = HazardFixture;

TEST_F(SawTest, BladeTurnsClockwiseAtConstantSpeedWithoutEnd) {
    engine::GameObject* saw = engine::GameObject::Create("saw");
    engine::GameObject* blade = engine::GameObject::Create("blade", &saw->transform());
    auto* trap = saw->AddComponent<TrapSaw>();
    trap->thisTranform.reset(blade);
    trap->timeRot = 0.6f;  // 9 frames per eighth of a turn
    Frames(1);             // first frame: the spin is made; it runs from the next frame on

    for (float angle : {-45.0f, -90.0f, -135.0f}) {
        Frames(9);
        EXPECT_NEAR(blade->transform().localRotation(), angle, 0.5f);
    }
    Frames(18);  // past the end of the half turn: the next one starts again from 0
    EXPECT_NEAR(blade->transform().localRotation(), -45.0f, 0.5f);
    EXPECT_TRUE(trap->isSpinning());
}

}  // namespace
}  // namespace hazard_test
