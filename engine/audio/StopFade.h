#pragma once

#include <cstdint>

namespace engine {

// The end of a sound that is stopped while it plays: its samples ramp down to silence over a
// few milliseconds, sample by sample, along a half cosine (no step at the start, none at the
// end), and stay silent after. A sound cut off mid-wave clicks; ramped it just ends.
//
// One fade per stopped channel; it is fed that channel's samples in the order they play, in
// blocks of any size.
class StopFade {
public:
    // `frames` frames from full to silent (at least 1).
    explicit StopFade(int frames);

    // Fades `frames` frames of interleaved 16-bit samples with `channels` samples a frame, in
    // place, and moves on by that much.
    void Apply(std::int16_t* samples, int frames, int channels);

    // The gain the next frame gets: 1 at the start, 0 once the ramp is over.
    double gain() const;
    // The ramp is over: everything from now on is silence.
    bool done() const { return done_ >= frames_; }

private:
    double GainAt(int frame) const;

    int frames_;
    int done_ = 0;
};

}  // namespace engine
