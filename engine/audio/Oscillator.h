#pragma once

namespace engine {

enum class Waveform { Sine, Triangle, Saw, Square };

// A periodic tone for sound synthesis. Saw and square edges are band-limited (polyBLEP): naive
// edges alias into a harsh, metallic fizz on high notes.
class Oscillator {
public:
    // `phase` is the starting point in the cycle, 0..1.
    explicit Oscillator(Waveform waveform, double phase = 0.0);

    // The next sample at `frequency` Hz, within -1..1 (a pulse narrower than a square is kept
    // free of DC, so it swings unevenly about 0, but still over a range of 2). The frequency may
    // change on every sample, for glides and vibrato.
    float Next(double frequency);

    // Fraction of each cycle the square wave is high: 0.5 is a plain square, smaller is thinner
    // and brighter. Clamped to 0.05..0.95.
    void SetPulseWidth(double width);

private:
    Waveform waveform_;
    double phase_;             // 0..1
    double pulseWidth_ = 0.5;  // square waves only
};

}  // namespace engine
