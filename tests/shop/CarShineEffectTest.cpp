/*
 * Follows the shine on a car sprite by reading one material value frame by frame. While a sweep
 * runs the value falls from 1 to 0, and it rests at 0 in between. Sweeps start at 0.5 s and then
 * every 2 s, on a rhythm that goes on while the object is hidden. The frame counts rely on 60
 * frames a second.
 */
#include "shop/CarShineEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class CarShineEffectTest : public testing_support::EngineFixture {
protected:
    // The material is set before the component is added, so the component never meets the sprite
    // without it.
    CarShineEffect* Shine(const char* material) {
        GameObject* go = GameObject::Create("car");
        sprite = go->AddComponent<engine::SpriteRenderer>();
        sprite->SetMaterial(material);
        return go->AddComponent<CarShineEffect>();
    }
    float Location() const { return sprite->GetFloat(CarShineEffect::kShineLocation); }
    // The location after each of the next n frames.
    std::vector<float> Track(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out.push_back(Location());
        }
        return out;
    }

    engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(CarShineEffectTest, SweepsFromOneToZeroInThirtyStepsEveryTwoSecondsFirstAtHalfASecond) {
    CarShineEffect* shine = Shine("Shine");
    Frames(1);
    // With the frame before it this makes 30 frames, or 0.5 s, so the next frame is the first of
    // the sweep.
    std::vector<float> first = Track(29);  // up to 0.5 s: nothing yet
    for (float v : first)
        EXPECT_EQ(v, 0.0f);

    std::vector<float> sweep = Track(32);
    EXPECT_EQ(sweep[0], 1.0f);
    for (size_t i = 1; i < 30; ++i)
        EXPECT_LT(sweep[i], sweep[i - 1]) << i;
    EXPECT_EQ(sweep.back(), 0.0f);
    EXPECT_FALSE(shine->shineRoutine.IsRunning());

    // The sweep began 31 frames before this point. Another 87 make 118, still dark, and the two
    // frames below reach 120, which is 2 s after the first start.
    Track(120 - 32 - 1);  // the next sweep is due 2 s after the first
    EXPECT_EQ(Location(), 0.0f);
    Frames(2);
    EXPECT_GT(Location(), 0.9f);
}

TEST_F(CarShineEffectTest, MaterialWithoutShineLocationNeverShines) {
    // This material has no shine value, so no sweep may start even though several fall due in five
    // seconds.
    CarShineEffect* shine = Shine("Sprites-Default");
    Seconds(5.0);
    EXPECT_FALSE(sprite->HasFloat(CarShineEffect::kShineLocation));
    EXPECT_FALSE(shine->shineRoutine.IsRunning());
}

TEST_F(CarShineEffectTest, DisablingStopsTheSweepAndClearsTheBand) {
    CarShineEffect* shine = Shine("Shine");
    // Lands 0.2 s into the first sweep, about 12 of its 30 steps, so the band is visible when the
    // component is disabled.
    Seconds(0.7);
    ASSERT_TRUE(shine->shineRoutine.IsRunning());
    ASSERT_GT(Location(), 0.0f);

    shine->SetEnabled(false);
    EXPECT_FALSE(shine->shineRoutine.IsRunning());
    // Stopping alone would leave the band frozen across the car, so the value must go back to 0 at
    // once.
    EXPECT_EQ(Location(), 0.0f);
    Seconds(3.0);
    EXPECT_EQ(Location(), 0.0f);
}

TEST_F(CarShineEffectTest, HiddenSpriteKeepsTheRhythmAndShinesAgainWhenShown) {
    CarShineEffect* shine = Shine("Shine");
    Frames(1);
    shine->gameObject().SetActive(false);
    Seconds(3.0);  // sweeps at 0.5 and 2.5 s fall due while hidden
    shine->gameObject().SetActive(true);
    for (int i = 0; i < 60; ++i) {  // up to 4.0 s: none of the missed ones is made up for
        Frames(1);
        ASSERT_EQ(Location(), 0.0f) << i;
    }
    // The third sweep is due at 0.5 + 2 * 2 = 4.5 s; this stops at about 4.55 s, while the band is
    // still near its start.
    Seconds(0.55);  // 4.5 s: the third sweep
    EXPECT_GT(Location(), 0.0f);
}

}  // namespace
