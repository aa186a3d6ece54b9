#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays sounds on the sound device through SDL2_mixer. A sound stopped while it plays ramps
// down to silence over 25 ms, sample by sample (StopFade), instead of being cut off. When no device
// can be opened (a machine without a sound card, a CI runner) it logs one warning and carries on
// silently, like NullAudioBackend.
class SdlAudioBackend final : public AudioBackend {
public:
    // With `openAtOnce` false, Open() only notes that the device is wanted: it opens on
    // OpenNow() or when the first sound is loaded or played, whichever comes first. Opening a
    // device takes from a few to a hundred milliseconds, which a window would rather spend
    // after its first frame is on show.
    explicit SdlAudioBackend(bool openAtOnce = true);
    ~SdlAudioBackend() override;  // stops everything and closes the device
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Open() override;
    bool LoadSound(const std::string& name, const PcmView& pcm) override;
    int Play(const std::string& name, bool loop) override;
    void Stop(const std::string& name) override;
    void StopAll() override;
    void SetMasterVolume(float volume) override;
    // Opens the device now if it is wanted and was not tried yet.
    void OpenNow();

    // What the device plays, as mixed: every block of interleaved 16-bit samples (`channels`
    // a frame, `rate` frames a second) goes to `listener`, on the device's own thread, while
    // one is set. For measurements and tests; an empty listener stops it.
    using OutputListener =
        std::function<void(const std::int16_t* samples, int frames, int channels, int rate)>;
    void ListenToOutput(OutputListener listener);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
