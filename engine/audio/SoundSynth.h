#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundBuffer.h"

namespace engine {

// Every sound the game plays by name, synthesised in code at start-up: nothing to ship, nothing
// to go missing, and the whole set takes a few milliseconds.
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

    // The names of all the sounds, in a fixed order.
    static std::vector<std::string> Names();
    // One sound; nothing for a name it does not know.
    static std::optional<Sound> Synthesise(std::string_view name);
    static std::vector<Sound> SynthesiseAll();
};

}  // namespace engine
