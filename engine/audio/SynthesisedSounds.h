#pragma once

namespace engine {

class AudioManager;

// Puts the game's synthesised sounds into an audio manager. Every sound is declared at once with
// its length; with sound output the samples are rendered on worker threads from the start and
// handed over on each sound's first play (which waits only if its rendering has not finished).
// Without sound output (headless runs) nothing is rendered at all. Installing again with samples
// later (once a window is on show) declares the sounds afresh, so that one played silently in
// the meantime gets its samples on its next play.
class SynthesisedSounds {
public:
    SynthesisedSounds() = delete;

    static void Install(AudioManager& audio, bool withSamples);
};

}  // namespace engine
