#pragma once

namespace engine {

// The loudness shape of a note: rise, fall to a held level, fade when the key is let go.
// Levels are 0..1, times in seconds.
struct AdsrEnvelope {
    // Time from silence to full level.
    double attack = 0.005;
    // Time from full level down to `sustain`.
    double decay = 0.1;
    // Level held while the key is down, 0..1. 0 makes a struck or plucked note.
    double sustain = 0.7;
    // Time from the level at key release down to silence.
    double release = 0.1;

    // A struck note: a fast rise and a fall to silence over `decay`, no sustain.
    static AdsrEnvelope Pluck(double decay, double attack = 0.002) {
        return {attack, decay, 0.0, 0.01};
    }

    // The level `t` seconds into a note whose key is held for `held` seconds. Curved segments
    // (not straight lines) so decays sound natural rather than mechanical.
    double At(double t, double held) const;
    // How long the note sounds: the held time plus the release.
    double Length(double held) const { return held + release; }
};

}  // namespace engine
