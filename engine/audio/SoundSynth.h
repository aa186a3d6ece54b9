#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundBuffer.h"

namespace engine {

// Every sound the game plays by name, synthesised in code: nothing to ship, nothing to go
// missing. Their lengths are known beforehand (Infos), so the game declares them at start-up and
// renders the samples only where there is sound output.
class SoundSynth {
public:
    struct Sound {
        // The name the game plays it by.
        std::string name;
        // Made to repeat seamlessly, and meant to run until it is stopped.
        bool loop = false;
        // Mono, at kAudioSampleRate.
        SoundBuffer samples;
    };

    // A sound as the game times it, known without synthesising it.
    struct Info {
        std::string name;
        bool loop = false;
        std::size_t frames = 0;  // at kAudioSampleRate
        double seconds() const { return static_cast<double>(frames) / kAudioSampleRate; }
    };

    // Every sound's name, loop flag and length, in the fixed order of Names().
    static std::vector<Info> Infos();
    // The names of all the sounds, in a fixed order.
    static std::vector<std::string> Names();
    // One sound; nothing for a name it does not know.
    static std::optional<Sound> Synthesise(std::string_view name);
    static std::vector<Sound> SynthesiseAll();
};

}  // namespace engine
