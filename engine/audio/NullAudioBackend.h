#pragma once

#include <string>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A backend that plays nothing, for headless runs and tests. It still knows which sounds are
// loaded, so it refuses the same names a device would.
class NullAudioBackend final : public AudioBackend {
public:
    bool Open() override { return true; }
    bool LoadSound(const std::string& name, const PcmView& pcm) override;
    // A new channel id for every play (ids are never reused).
    int Play(const std::string& name, bool loop) override;
    void Stop(const std::string&) override {}
    void StopAll() override {}
    void SetMasterVolume(float volume) override { volume_ = volume; }

    float masterVolume() const { return volume_; }

private:
    std::unordered_set<std::string> sounds_;
    int nextChannel_ = 0;
    float volume_ = 1.0f;
};

}  // namespace engine
