/*
 * Runs a recursive average one sample at a time; the high-pass output is the input minus that
 * average.
 */
#include "engine/audio/OnePoleFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/PcmView.h"

namespace engine {

OnePoleFilter::OnePoleFilter(Mode mode, double cutoffHz) : mode_(mode) {
    SetCutoff(cutoffHz);
}

void OnePoleFilter::SetCutoff(double cutoffHz) {
    // A cutoff of 0 becomes 1 Hz, keeping the coefficient just below 1 so the state still moves.
    const double hz = std::clamp(cutoffHz, 1.0, kAudioSampleRate * 0.49);
    coefficient_ = std::exp(-2.0 * std::numbers::pi * hz / kAudioSampleRate);
}

float OnePoleFilter::Process(float input) {
    state_ = (1.0 - coefficient_) * input + coefficient_ * state_;
    return static_cast<float>(mode_ == Mode::LowPass ? state_ : input - state_);
}

}  // namespace engine
