/*
 * Checks mixing, fading and normalising on constant signals, whose results can be worked out by
 * hand.
 */
#include "engine/audio/SoundBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

SoundBuffer Constant(double seconds, float value) {
    SoundBuffer buffer(seconds);
    for (std::size_t i = 0; i < buffer.Frames(); ++i)
        buffer[i] = value;
    return buffer;
}

TEST(SoundBufferTest, MixAddsAtAnOffsetAndGrowsToFit) {
    SoundBuffer out = Constant(0.01, 0.25f);     // 441 frames
    out.Mix(Constant(0.01, 1.0f), 0.005, 0.5f);  // from frame 220.5, rounded to 221
    ASSERT_EQ(out.Frames(), 221u + 441u);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // The added sound is scaled by its gain: 0.25 + 0.5 x 1.0 = 0.75.
    EXPECT_FLOAT_EQ(out[300], 0.75f);  // both
    EXPECT_FLOAT_EQ(out[600], 0.5f);   // past the end of the first
}

TEST(SoundBufferTest, FadesAndNormalisesWithoutClipping) {
    // Starts beyond full scale, so normalising must turn it down, to about 0.708 for -3 dB, and
    // keep the sign. The middle frame lies outside both 10 ms fades.
    SoundBuffer out = Constant(0.1, -2.0f);
    out.FadeEdges(0.01, 0.01);
    out.NormalisePeak(-3.0);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[out.Frames() - 1], 0.0f);
    EXPECT_NEAR(out.Peak(), std::pow(10.0, -3.0 / 20.0), 1e-6);
    EXPECT_NEAR(out[out.Frames() / 2], -std::pow(10.0, -3.0 / 20.0), 1e-6);
}

}  // namespace
}  // namespace engine
