/*
 * Keeps the names of accepted sounds, not their samples; Play returns -1 for a name not among
 * them.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

bool NullAudioBackend::LoadSound(const std::string& name, const PcmView& pcm) {
    if (!pcm.Valid()) return false;
    sounds_.insert(name);
    return true;
}

int NullAudioBackend::Play(const std::string& name, bool) {
    if (!sounds_.contains(name)) return -1;
    return nextChannel_++;
}

}  // namespace engine
