#include "engine/audio/StopFade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// 25 ms at 44.1 kHz.
constexpr int kFadeFrames = 1102;
constexpr int kChannels = 2;
constexpr std::int16_t kLevel = 16000;

// A stopped sound at a steady level, faded in blocks of `block` frames.
std::vector<std::int16_t> Faded(int block, int frames) {
    std::vector<std::int16_t> samples(static_cast<size_t>(frames) * kChannels, kLevel);
    StopFade fade(kFadeFrames);
    for (int start = 0; start < frames; start += block) {
        const int n = std::min(block, frames - start);
        fade.Apply(samples.data() + static_cast<size_t>(start) * kChannels, n, kChannels);
    }
    return samples;
}

TEST(StopFadeTest, RampsSmoothlyToSilenceInTheSameWayWhateverTheBlocks) {
    const int frames = 3 * kFadeFrames;
    const std::vector<std::int16_t> whole = Faded(frames, frames);
    // No step larger than the half cosine's steepest: full level x pi / 2 over the ramp.
    const double steepest = kLevel * std::numbers::pi / 2 / kFadeFrames;
    EXPECT_EQ(whole[0], kLevel);
    for (int f = 1; f < frames; ++f) {
        const int now = whole[static_cast<size_t>(f) * kChannels];
        const int before = whole[static_cast<size_t>(f - 1) * kChannels];
        ASSERT_LE(now, before) << "frame " << f;
        ASSERT_LE(before - now, std::ceil(steepest) + 1) << "frame " << f;
        ASSERT_EQ(whole[static_cast<size_t>(f) * kChannels + 1], now) << "both channels alike";
        if (f >= kFadeFrames) {
            ASSERT_EQ(now, 0) << "frame " << f;
        }
    }
    EXPECT_GT(whole[static_cast<size_t>(kFadeFrames / 2) * kChannels], kLevel / 2 - 20);
    EXPECT_LT(whole[static_cast<size_t>(kFadeFrames / 2) * kChannels], kLevel / 2 + 20);
    for (int block : {1, 7, 333, 1024}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(Faded(block, frames), whole);
    }
}

TEST(StopFadeTest, SaysWhenItIsOver) {
    StopFade fade(4);
    std::vector<std::int16_t> samples(8, 1000);
    EXPECT_DOUBLE_EQ(fade.gain(), 1.0);
    EXPECT_FALSE(fade.done());
    fade.Apply(samples.data(), 3, 2);
    EXPECT_FALSE(fade.done());
    fade.Apply(samples.data() + 6, 1, 2);
    EXPECT_TRUE(fade.done());
    EXPECT_DOUBLE_EQ(fade.gain(), 0.0);
    // A ramp asked to take no time still takes a frame: it never ends before it began.
    EXPECT_FALSE(StopFade(0).done());
}

}  // namespace
}  // namespace engine
