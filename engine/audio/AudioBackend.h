#pragma once

#include <string>

#include "engine/audio/PcmView.h"

namespace engine {

// Where sounds go: a sound device, or nowhere for headless runs. Sounds are loaded once under a
// name and then played by that name on channels the backend picks. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens the output device. False when none could be opened; the backend then stays usable
    // and silent.
    virtual bool Open() = 0;

    // Keeps a copy of the samples under `name`, replacing a sound of that name (and stopping it).
    // False for a view that is not Valid().
    virtual bool LoadSound(const std::string& name, const PcmView& pcm) = 0;

    // Starts the sound once, or repeating until stopped, and returns the id of the channel it
    // plays on; -1 when it cannot play (no sound of that name, no channel left).
    virtual int Play(const std::string& name, bool loop) = 0;

    // Stops every channel playing the sound.
    virtual void Stop(const std::string& name) = 0;
    virtual void StopAll() = 0;

    // 0 (silent) to 1 (full); applies at once to what plays now and to what plays later.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
