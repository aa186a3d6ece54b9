/*
 * Checks the easing evaluator as a pure function of an ease, a progress value and two tuning
 * numbers. The first test pins both ends for the listed eases, the next ones compare inner points
 * with values worked out by hand, and the last covers the flash family. The third and fourth
 * arguments of Evaluate change meaning with the ease: overshoot and period for back and elastic,
 * number of rises and tilt for flash.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::Evaluate;

namespace {

// The list is written by hand, so an ease left out of it goes unchecked by the endpoint test and
// nothing fails to say so.
constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,   Ease::InBack,    Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::OutBounce, Ease::Flash,     Ease::InFlash,
    Ease::OutFlash,  Ease::InOutFlash,
};

TEST(EaseTest, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease ease : kAllEases) {
        // These numbers also reach the flash eases, where 0 and 1 ask for no rise or one. The zero
        // and negative periods must not spoil the ends, for instance by a division.
        for (float param : {engine::kDefaultOvershoot, 0.0f, 1.0f, 3.0f}) {
            for (float period : {0.0f, 0.5f, -1.0f}) {
                SCOPED_TRACE(static_cast<int>(ease));
                // The comparison is exact, not near, because a finished tween has to land on its
                // end value without a rounding rest.
                EXPECT_EQ(Evaluate(ease, 0.0f, param, period), 0.0f);
                EXPECT_EQ(Evaluate(ease, 1.0f, param, period), 1.0f);
                // Progress outside 0 to 1 is held at the nearer end, even for eases that leave the
                // range in between.
                EXPECT_EQ(Evaluate(ease, -0.5f, param, period), 0.0f);
                EXPECT_EQ(Evaluate(ease, 1.5f, param, period), 1.0f);
            }
        }
    }
}

// Rows that stop after the expected value use the default overshoot and a period of 0.
struct Point {
    Ease ease;
    float t;
    float expected;
    float overshoot = engine::kDefaultOvershoot;
    float period = 0.0f;
};

TEST(EaseTest, KnownPoints) {
    // The sine eases reach the sine or cosine of 45 degrees at half time, which is the root of one
    // half.
    const float rootHalf = std::sqrt(0.5f);
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - rootHalf},
        {Ease::OutSine, 0.5f, rootHalf},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        // Back: 0.2^2 * (2.70158 * 0.2 - 1.70158) below the start, the mirror above the end.
        {Ease::InBack, 0.2f, -0.0464504f},
        {Ease::OutBack, 0.8f, 1.0464504f},
        {Ease::OutBack, 0.7f, 1.0801954f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, 0.5f * 0.5f * (0.5f * 3.0f - 2.0f), 2.0f},
        // Elastic with amplitude 1 and period 0.3: half the amplitude a tenth in.
        {Ease::OutElastic, 0.1f, 1.25f, 1.0f, 0.3f},
        {Ease::InElastic, 0.9f, -0.25f, 1.0f, 0.3f},
        // Bounce touches the ground first at 1 / 2.75.
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(p.ease) << " t " << p.t);
        EXPECT_NEAR(Evaluate(p.ease, p.t, p.overshoot, p.period), p.expected, 1e-5f);
    }
}

TEST(EaseTest, BackEasesLeaveTheRangeOnTheirSide) {
    // With the factor 1.70158, 0.1^2 * (2.70158 * 0.1 - 1.70158) gives about -0.0143.
    EXPECT_LT(Evaluate(Ease::InBack, 0.1f), 0.0f);
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.6f), 1.0f);
    // Without overshoot there is none.
    EXPECT_GE(Evaluate(Ease::InBack, 0.1f, 0.0f), 0.0f);
}

// A count of n rises makes 2n - 1 slices, so the last slice is a rise and ends on 1. Tilt lifts
// the low points and leaves the peaks at 1: 0.5 puts the low at t = 0.4 on 0.5 * 0.4 = 0.2, and
// -0.5 puts it on 0.5 * (1 - 0.4) = 0.3.
TEST(EaseTest, FlashRisesToOneTheGivenNumberOfTimesAndEndsOnOne) {
    struct Flash {
        Ease ease;
        float flashes;
        float tilt;
        float t;
        float expected;
    };
    // Three rises make five slices of 0.2: 0 up 1 down 0 up 1 down 0 up 1.
    const Flash points[] = {
        {Ease::Flash, 3, 0, 0.1f, 0.5f},
        {Ease::Flash, 3, 0, 0.2f, 1.0f},
        {Ease::Flash, 3, 0, 0.3f, 0.5f},
        {Ease::Flash, 3, 0, 0.4f, 0.0f},
        {Ease::Flash, 3, 0, 0.6f, 1.0f},
        {Ease::Flash, 3, 0, 0.8f, 0.0f},
        {Ease::Flash, 3, 0, 0.9f, 0.5f},
        // A positive tilt keeps the later falls shallow, a negative one the earlier.
        {Ease::Flash, 3, 0.5f, 0.4f, 0.2f},
        {Ease::Flash, 3, 0.5f, 0.8f, 0.4f},
        {Ease::Flash, 3, -0.5f, 0.4f, 0.3f},
        {Ease::Flash, 3, -0.5f, 0.8f, 0.1f},
        {Ease::Flash, 3, 5.0f, 0.4f, 0.4f},  // clamped to 1
        // The default overshoot rounds to two rises.
        {Ease::Flash, engine::kDefaultOvershoot, 0, 1.0f / 3.0f, 1.0f},
        {Ease::Flash, engine::kDefaultOvershoot, 0, 2.0f / 3.0f, 0.0f},
        // One rise (or none asked) is a plain ramp.
        {Ease::Flash, 1, 0, 0.3f, 0.3f},
        {Ease::Flash, 0, 0, 0.3f, 0.3f},
        // The shaped forms ease inside each slice.
        {Ease::InFlash, 3, 0, 0.1f, 0.25f},
        {Ease::OutFlash, 3, 0, 0.1f, 0.75f},
        {Ease::InOutFlash, 3, 0, 0.1f, 0.5f},
        {Ease::InOutFlash, 3, 0, 0.05f, 0.125f},
    };
    for (const Flash& p : points) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(p.ease) << " flashes "
                                        << p.flashes << " tilt " << p.tilt << " t " << p.t);
        // The rises travel in the overshoot argument and the tilt in the period argument.
        EXPECT_NEAR(Evaluate(p.ease, p.t, p.flashes, p.tilt), p.expected, 1e-5f);
    }
}

}  // namespace
