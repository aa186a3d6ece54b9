/*
 * Filters a signal one sample at a time: Set turns cutoff and resonance into coefficients, and
 * Process applies them to two integrator states that carry over between calls, so separate signals
 * need separate instances.
 */
#include "engine/audio/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/PcmView.h"

namespace engine {

StateVariableFilter::StateVariableFilter(Mode mode, double cutoffHz, double q) : mode_(mode) {
    Set(cutoffHz, q);
}

// Trapezoidal integration: stays stable and in tune when the cutoff moves every sample.
void StateVariableFilter::Set(double cutoffHz, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops
    // short of it.
    const double hz = std::clamp(cutoffHz, 10.0, kAudioSampleRate * 0.45);
    const double g = std::tan(std::numbers::pi * hz / kAudioSampleRate);
    k_ = 1.0 / std::max(q, 0.1);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float StateVariableFilter::Process(float input) {
    const double v3 = input - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
        case Mode::LowPass:
            return static_cast<float>(v2);
        case Mode::BandPass:
            return static_cast<float>(v1);
        case Mode::HighPass:
            // The input minus its damped band-pass and low-pass parts.
            return static_cast<float>(input - k_ * v1 - v2);
    }
    return 0.0f;
}

}  // namespace engine
