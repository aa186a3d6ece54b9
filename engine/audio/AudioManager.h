#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PcmView.h"
#include "engine/core/HistoryRing.h"

namespace engine {

// The game's sounds, played and stopped by name, and the master volume that the sound setting
// and the mute around adverts change. It keeps a history of every play and stop for the
// headless driver. One instance at a time, reached through Instance(); main thread only.
class AudioManager {
public:
    // One play or stop, as the headless driver reports it.
    struct HistoryEntry {
        // Real seconds, from the manager's time function.
        double t = 0.0;
        // "play" or "stop".
        std::string op;
        // The sound's name.
        std::string name;
    };

    // Owns `backend` and opens it; registers itself as Instance(). `realTime` gives real seconds
    // since start (the engine clock's real time, virtual in headless runs).
    AudioManager(std::unique_ptr<AudioBackend> backend, std::function<double()> realTime);
    // Stops every sound and unregisters.
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // The manager that exists now, or null.
    static AudioManager* Instance();

    // Loads (or replaces) a sound. `loop` is what Play(name) does with it: sounds meant to run
    // until stopped ("Draw", "CarRun") are loaded as loops. False, with a logged error naming the
    // sound, for samples that are empty or neither mono nor stereo.
    bool LoadSound(const std::string& name, const PcmView& pcm, bool loop = false);
    // Makes a sound known by its length before its samples exist: the game can play, stop and
    // time it at once, and the samples are asked of the sample source on its first play (a run
    // with no sound output never needs them).
    void DeclareSound(const std::string& name, double seconds, bool loop);
    // Hands the samples of a declared sound to LoadSound when it is first played; false when it
    // has none. Unset, declared sounds play silently.
    using SampleSource = std::function<bool(AudioManager&, const std::string& name)>;
    void SetSampleSource(SampleSource source) { sampleSource_ = std::move(source); }
    bool HasSound(const std::string& name) const;

    // Starts the sound, looping if it was loaded as a loop, and returns its channel id (-1 when
    // nothing plays). An unknown name plays nothing and logs one warning, the first time only.
    int Play(const std::string& name);
    // The same, looping or playing once as asked.
    int Play(const std::string& name, bool loop);
    // Stops every playing instance of the sound. Recorded only when one was playing: callers
    // stop sounds defensively on every physics step.
    void Stop(const std::string& name);
    // Stops every sound; records one stop per sound that was playing, in the order they started.
    void StopAll();
    // Whether an instance is playing: a loop until it is stopped, a one-shot for its length.
    bool IsPlaying(const std::string& name) const;

    float masterVolume() const { return masterVolume_; }
    // Clamped to 0..1; NaN is ignored with a warning.
    void SetMasterVolume(float volume);

    // The latest plays and stops, oldest first (the newest HistoryRing::kDefaultCapacity).
    const HistoryRing<HistoryEntry>& History() const { return history_; }

private:
    struct Sound {
        double seconds = 0.0;
        bool loop = false;
        bool samplesLoaded = false;  // the backend has its samples, or asked for them
    };
    // What was started and has not ended or been stopped.
    struct Voice {
        std::string name;
        double endsAt = 0.0;  // real seconds; infinity for a loop
    };

    bool Known(const std::string& name);  // warns once per unknown name
    void ForgetEndedVoices(double now);
    void Record(double t, const char* op, const std::string& name);

    std::unique_ptr<AudioBackend> backend_;
    std::function<double()> realTime_;
    std::unordered_map<std::string, Sound> sounds_;
    SampleSource sampleSource_;
    std::unordered_set<std::string> warnedUnknown_;
    std::vector<Voice> voices_;
    HistoryRing<HistoryEntry> history_;
    float masterVolume_ = 1.0f;
};

}  // namespace engine
