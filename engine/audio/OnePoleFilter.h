#pragma once

namespace engine {

// The gentlest filter (6 dB per octave), for softening tones and thinning noise.
class OnePoleFilter {
public:
    enum class Mode { LowPass, HighPass };

    OnePoleFilter(Mode mode, double cutoffHz);

    // May change on every sample, for sweeps.
    void SetCutoff(double cutoffHz);
    float Process(float input);

private:
    Mode mode_;
    double coefficient_ = 0.0;  // how much of the previous output is kept
    double state_ = 0.0;        // the low-passed signal
};

}  // namespace engine
