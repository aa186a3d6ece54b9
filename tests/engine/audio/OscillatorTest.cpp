/*
 * Draws 1000 samples of several wave shapes and checks that they repeat, swing over the expected
 * range and average to zero.
 */
#include "engine/audio/Oscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/PcmView.h"

namespace engine {
namespace {

TEST(OscillatorTest, EveryWaveRepeatsAtItsFrequencyWithinRangeAndWithoutDc) {
    struct Case {
        Waveform waveform;
        double pulseWidth;
        const char* label;
    };
    const Case cases[] = {
        {Waveform::Sine, 0.5, "sine"},    {Waveform::Triangle, 0.5, "triangle"},
        {Waveform::Saw, 0.5, "saw"},      {Waveform::Square, 0.5, "square"},
        {Waveform::Square, 0.2, "pulse"},
    };
    // That is 441 Hz at 44100 frames a second. A whole-frame period lets a sample be compared with
    // the one 100 earlier, and makes the run ten full periods, so the mean is not skewed by a
    // partial one.
    constexpr double kHz = kAudioSampleRate / 100.0;  // a period of exactly 100 frames
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Oscillator oscillator(c.waveform);
        oscillator.SetPulseWidth(c.pulseWidth);
        std::vector<float> wave(1000);
        for (float& sample : wave)
            sample = oscillator.Next(kHz);

        double sum = 0.0;
        for (std::size_t i = 100; i < wave.size(); ++i) {
            EXPECT_NEAR(wave[i], wave[i - 100], 1e-4) << i;
        }
        for (float sample : wave)
            sum += sample;
        // A swing of 2, plus the small overshoot of band-limited edges.
        const auto [low, high] = std::minmax_element(wave.begin(), wave.end());
        EXPECT_GE(*high - *low, 1.9f);
        EXPECT_LE(*high - *low, 2.3f);
        // A pulse that is high for a fifth of the time would average 0.2 - 0.8 = -0.6 between -1
        // and 1, so its offset has to be removed.
        EXPECT_NEAR(sum / wave.size(), 0.0, 0.01);
    }
}

}  // namespace
}  // namespace engine
