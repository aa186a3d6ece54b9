#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/PcmView.h"

namespace engine {
namespace {

// The correction that rounds off a unit step at phase 0 over one sample either side of it.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One sine cycle, read with linear interpolation. The error (below -130 dB) is far under
// anything audible, and the lookup is several times cheaper than std::sin, which otherwise
// dominates the start-up synthesis time.
constexpr std::size_t kSineTableSize = 4096;

double Sine(double phase) {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> values{};
        for (std::size_t i = 0; i <= kSineTableSize; ++i) {
            values[i] = static_cast<float>(
                std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kSineTableSize));
        }
        return values;
    }();
    const double position = phase * kSineTableSize;
    const auto index = std::min(static_cast<std::size_t>(position), kSineTableSize - 1);
    const double fraction = position - static_cast<double>(index);
    return table[index] + fraction * (table[index + 1] - table[index]);
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, double phase)
    : waveform_(waveform), phase_(phase - std::floor(phase)) {}

void Oscillator::SetPulseWidth(double width) {
    pulseWidth_ = std::clamp(width, 0.05, 0.95);
}

float Oscillator::Next(double frequency) {
    constexpr double kSecondsPerFrame = 1.0 / kAudioSampleRate;
    const double dt = std::clamp(frequency * kSecondsPerFrame, 0.0, 0.5);
    const double t = phase_;
    double value = 0.0;
    switch (waveform_) {
        case Waveform::Sine:
            value = Sine(t);
            break;
        case Waveform::Triangle:
            // A quarter cycle ahead, so that it starts at 0 rising, like the sine.
            value = 1.0 - 4.0 * std::abs((t < 0.75 ? t + 0.25 : t - 0.75) - 0.5);
            break;
        case Waveform::Saw:
            value = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Waveform::Square: {
            const double fromFall = t < pulseWidth_ ? t + 1.0 - pulseWidth_ : t - pulseWidth_;
            value = (t < pulseWidth_ ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(fromFall, dt);
            value -= 2.0 * pulseWidth_ - 1.0;  // a narrow pulse would otherwise carry DC
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;  // dt is at most 0.5: one step back is enough
    return static_cast<float>(value);
}

}  // namespace engine
