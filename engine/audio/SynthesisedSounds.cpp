#include "engine/audio/SynthesisedSounds.h"

#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

void SynthesisedSounds::Install(AudioManager& audio, bool withSamples) {
    for (const SoundSynth::Info& info : SoundSynth::Infos())
        audio.DeclareSound(info.name, info.seconds(), info.loop);
    if (!withSamples) return;

    // Recipes are pure functions of their constants, so they render side by side. The default
    // launch policy falls back to rendering on the first play when no thread can be started.
    auto pending = std::make_shared<std::map<std::string, std::future<SoundSynth::Sound>>>();
    for (const SoundSynth::Info& info : SoundSynth::Infos()) {
        (*pending)[info.name] = std::async([name = info.name] {
            return SoundSynth::Synthesise(name).value_or(SoundSynth::Sound{name, false, {}});
        });
    }
    audio.SetSampleSource([pending](AudioManager& manager, const std::string& name) {
        auto it = pending->find(name);
        if (it == pending->end() || !it->second.valid()) return false;
        SoundSynth::Sound sound = it->second.get();
        return manager.LoadSound(sound.name, sound.samples.View(), sound.loop);
    });
}

}  // namespace engine
