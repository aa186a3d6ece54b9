#pragma once

namespace engine {

// A resonant two-pole filter (12 dB per octave). Its band-pass picks a region out of a buzz or a
// noise, for vowel-like formants, tyre squeal and scratching.
class StateVariableFilter {
public:
    enum class Mode { LowPass, BandPass, HighPass };

    // `q` is the resonance: 0.707 is flat, higher rings at the cutoff.
    StateVariableFilter(Mode mode, double cutoffHz, double q = 0.707);

    // May change on every sample, for sweeps.
    void Set(double cutoffHz, double q);
    float Process(float input);

private:
    Mode mode_;
    double k_ = 1.0;  // damping, 1 / q
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;  // the two integrators
};

}  // namespace engine
