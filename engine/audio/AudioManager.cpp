/*
 * Plays named sounds through a backend while keeping its own account of what is sounding.
 * LoadSound and DeclareSound fill the table of sounds; Play adds a voice with an end time, and
 * Stop, StopAll or the passing of that time removes it. IsPlaying and the history rest on these
 * voices and the given clock, not on the backend, so a silent run reports the same as an audible
 * one.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

AudioManager* instance = nullptr;

}  // namespace

AudioManager::AudioManager(std::unique_ptr<AudioBackend> backend, std::function<double()> realTime)
    : backend_(std::move(backend)), realTime_(std::move(realTime)) {
    assert(backend_ && realTime_);
    assert(instance == nullptr && "one AudioManager at a time");
    instance = this;
    // The result is not needed: a backend that could not open stays usable and silent.
    backend_->Open();
    backend_->SetMasterVolume(masterVolume_);
}

AudioManager::~AudioManager() {
    backend_->StopAll();
    if (instance == this) instance = nullptr;
}

AudioManager* AudioManager::Instance() {
    return instance;
}

bool AudioManager::LoadSound(const std::string& name, const PcmView& pcm, bool loop) {
    if (!pcm.Valid()) {
        Log::Error("Audio: sound \"" + name + "\": samples are empty or not mono/stereo");
        return false;
    }
    if (!backend_->LoadSound(name, pcm)) return false;  // the backend has logged why
    // A replaced sound was stopped by the backend.
    std::erase_if(voices_, [&](const Voice& voice) { return voice.name == name; });
    sounds_[name] = Sound{pcm.Seconds(), loop, true};
    return true;
}

void AudioManager::DeclareSound(const std::string& name, double seconds, bool loop) {
    sounds_[name] = Sound{seconds, loop, false};
}

bool AudioManager::HasSound(const std::string& name) const {
    return sounds_.contains(name);
}

int AudioManager::Play(const std::string& name) {
    auto found = sounds_.find(name);
    return Play(name, found != sounds_.end() && found->second.loop);
}

int AudioManager::Play(const std::string& name, bool loop) {
    if (!Known(name)) return -1;
    Sound& sound = sounds_.at(name);
    if (!sound.samplesLoaded) {
        // Asked once: a source without the samples leaves the sound silent but timed.
        sound.samplesLoaded = true;
        // Copied after the flag is set, so writing it back does not ask the source again.
        // LoadSound may have replaced the entry's length and loop flag meanwhile.
        const Sound declared = sound;
        if (sampleSource_ && sampleSource_(*this, name)) {
            // The samples' own length and the declared one agree (checked by the tests); keep
            // the declared timing so a run plays the same with and without sound output.
            sounds_[name] = declared;
        }
    }
    const double now = realTime_();
    ForgetEndedVoices(now);
    const int channel = backend_->Play(name, loop);
    // A 1.5 second sound started at 10 ends at 11.5. Infinity keeps a loop from ever counting as
    // ended.
    const double endsAt =
        loop ? std::numeric_limits<double>::infinity() : now + sounds_.at(name).seconds;
    // Added even when the channel is -1, so timing does not depend on sound output.
    voices_.push_back(Voice{name, endsAt});
    Record(now, "play", name);
    return channel;
}

void AudioManager::Stop(const std::string& name) {
    if (!Known(name)) return;
    const double now = realTime_();
    // Without this, a one-shot that had already run out would still be found below and recorded as
    // stopped.
    ForgetEndedVoices(now);
    backend_->Stop(name);
    if (std::erase_if(voices_, [&](const Voice& voice) { return voice.name == name; }) > 0) {
        Record(now, "stop", name);
    }
}

void AudioManager::StopAll() {
    const double now = realTime_();
    ForgetEndedVoices(now);
    backend_->StopAll();
    std::vector<std::string> stopped;
    for (const Voice& voice : voices_) {
        // Voices A, B, A give two records, A then B.
        if (std::find(stopped.begin(), stopped.end(), voice.name) == stopped.end()) {
            stopped.push_back(voice.name);
            Record(now, "stop", voice.name);
        }
    }
    voices_.clear();
}

bool AudioManager::IsPlaying(const std::string& name) const {
    const double now = realTime_();
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) {
        // Being const, this cannot drop ended voices, so it checks the time itself; a voice ending
        // exactly now has ended, as in ForgetEndedVoices.
        return voice.name == name && voice.endsAt > now;
    });
}

void AudioManager::SetMasterVolume(float volume) {
    // Checked first because std::clamp would let NaN through.
    if (std::isnan(volume)) {
        Log::Warning("Audio: master volume NaN ignored");
        return;
    }
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterVolume(masterVolume_);
}

bool AudioManager::Known(const std::string& name) {
    if (sounds_.contains(name)) return true;
    // Once per name: a missing sound stopped on every physics step must not flood the log.
    if (warnedUnknown_.insert(name).second) {
        Log::Warning("Audio: no sound named \"" + name + "\"");
    }
    return false;
}

void AudioManager::ForgetEndedVoices(double now) {
    std::erase_if(voices_, [&](const Voice& voice) { return voice.endsAt <= now; });
}

void AudioManager::Record(double t, const char* op, const std::string& name) {
    history_.Push(HistoryEntry{t, op, name});
}

}  // namespace engine
