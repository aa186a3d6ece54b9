#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/StopFade.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// 1024 frames is about 23 ms at 44.1 kHz: short enough for a click to feel immediate, long
// enough not to starve on a busy frame.
constexpr int kDeviceBufferFrames = 1024;
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 128;
// Halting a channel mid-wave clicks; a fade this short is heard as a clean stop. The mixer's
// own fade-out sets one volume per device buffer (about 23 ms), so over 25 ms it steps from
// full to a tenth to nothing, which clicks too: the fade is applied sample by sample instead.
constexpr int kStopFadeMs = 25;
// The channel ends this long after its fade is over (by then silent): more than a device
// buffer, so that the fade has played out whatever the buffer's timing.
constexpr int kStopTailMs = 60;

// One stopped channel's fade, run by the mixer on the device's thread.
struct ChannelFade {
    StopFade fade;
    int channels;
    std::atomic<bool>* fading;
};

void ApplyFade(int /*channel*/, void* stream, int bytes, void* data) {
    auto* f = static_cast<ChannelFade*>(data);
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t) * f->channels);
    f->fade.Apply(static_cast<std::int16_t*>(stream), frames, f->channels);
}

// The channel ended (or was halted): its fade goes with it.
void EndFade(int /*channel*/, void* data) {
    auto* f = static_cast<ChannelFade*>(data);
    f->fading->store(false);
    delete f;
}

// A sound converted to the device's format. Mix_QuickLoad_RAW does not copy, so the chunk
// borrows `pcm` and must be freed before it.
struct DeviceSound {
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
};

SDL_AudioFormat SdlFormatOf(PcmFormat format) {
    return format == PcmFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
}

std::size_t BytesPerSample(PcmFormat format) {
    return format == PcmFormat::Int16 ? sizeof(std::int16_t) : sizeof(float);
}

}  // namespace

struct SdlAudioBackend::Impl {
    bool openAtOnce = true;
    // Open() was called; `tried` once the device was asked for.
    bool wanted = false;
    bool tried = false;
    float volume = 1.0f;
    bool open = false;
    // Stands in for the device while none is open.
    NullAudioBackend silent;
    int deviceRate = kAudioSampleRate;
    Uint16 deviceFormat = AUDIO_S16SYS;
    int deviceChannels = 2;
    std::unordered_map<std::string, DeviceSound> sounds;
    // Channels whose stop is fading out now (set here, cleared on the device's thread).
    std::unique_ptr<std::atomic<bool>[]> fading { new std::atomic<bool>[kMaxChannels] {} };
    OutputListener listener;

    // Fades a playing channel out and ends it soon after.
    void FadeOut(int channel) {
        if (channel < 0 || channel >= kMaxChannels) return;
        if (deviceFormat != AUDIO_S16SYS) {
            Mix_FadeOutChannel(channel, kStopFadeMs);
            return;
        }
        if (fading[channel].exchange(true)) return;
        const int frames = std::max(1, deviceRate * kStopFadeMs / 1000);
        auto* f = new ChannelFade{StopFade(frames), deviceChannels, &fading[channel]};
        if (!Mix_RegisterEffect(channel, ApplyFade, EndFade, f)) {
            fading[channel].store(false);
            delete f;
            Mix_HaltChannel(channel);
            return;
        }
        Mix_ExpireChannel(channel, kStopFadeMs + kStopTailMs);
    }

    void Free(DeviceSound& sound) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);  // also halts channels playing it
        sound.chunk = nullptr;
        sound.pcm.clear();
    }

    bool Convert(const PcmView& pcm, std::vector<Uint8>& out) const {
        SDL_AudioStream* stream = SDL_NewAudioStream(
            SdlFormatOf(pcm.format), static_cast<Uint8>(pcm.channels), kAudioSampleRate,
            deviceFormat, static_cast<Uint8>(deviceChannels), deviceRate);
        if (!stream) return false;
        const auto bytes = static_cast<int>(pcm.SampleCount() * BytesPerSample(pcm.format));
        bool ok =
            SDL_AudioStreamPut(stream, pcm.data, bytes) == 0 && SDL_AudioStreamFlush(stream) == 0;
        if (ok) {
            out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
            ok = !out.empty() &&
                 SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size())) ==
                     static_cast<int>(out.size());
        }
        SDL_FreeAudioStream(stream);
        return ok;
    }

    // Plays on a free channel, adding channels when every one is busy.
    int PlayChunk(Mix_Chunk* chunk, bool loop) {
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        const int allocated = Mix_AllocateChannels(-1);
        if (channel < 0 && allocated < kMaxChannels) {
            Mix_AllocateChannels(std::min(allocated * 2, kMaxChannels));
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        return channel;
    }
};

SdlAudioBackend::SdlAudioBackend(bool openAtOnce) : impl_(std::make_unique<Impl>()) {
    impl_->openAtOnce = openAtOnce;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!impl_->open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : impl_->sounds)
        impl_->Free(sound);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open() {
    impl_->wanted = true;
    if (!impl_->openAtOnce) return true;
    OpenNow();
    return impl_->open;
}

void SdlAudioBackend::OpenNow() {
    if (!impl_->wanted || impl_->tried) return;
    impl_->tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                     "); sounds are silent");
        return;
    }
    if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, kDeviceBufferFrames) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() +
                     "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_QuerySpec(&impl_->deviceRate, &impl_->deviceFormat, &impl_->deviceChannels);
    Mix_AllocateChannels(kInitialChannels);
    impl_->open = true;
    SetMasterVolume(impl_->volume);
    Log::Info("Audio: device open at " + std::to_string(impl_->deviceRate) + " Hz, " +
              std::to_string(impl_->deviceChannels) + " channels");
}

bool SdlAudioBackend::LoadSound(const std::string& name, const PcmView& pcm) {
    if (!pcm.Valid()) return false;
    OpenNow();
    if (!impl_->open) return impl_->silent.LoadSound(name, pcm);
    DeviceSound& sound = impl_->sounds[name];
    impl_->Free(sound);
    if (!impl_->Convert(pcm, sound.pcm)) {
        Log::Error("Audio: sound \"" + name +
                   "\" cannot be converted for the device: " + SDL_GetError());
        impl_->sounds.erase(name);
        return false;
    }
    sound.chunk = Mix_QuickLoad_RAW(sound.pcm.data(), static_cast<Uint32>(sound.pcm.size()));
    if (!sound.chunk) {
        Log::Error("Audio: sound \"" + name + "\" cannot be loaded: " + Mix_GetError());
        impl_->sounds.erase(name);
        return false;
    }
    return true;
}

int SdlAudioBackend::Play(const std::string& name, bool loop) {
    OpenNow();
    if (!impl_->open) return impl_->silent.Play(name, loop);
    auto found = impl_->sounds.find(name);
    if (found == impl_->sounds.end()) return -1;
    const int channel = impl_->PlayChunk(found->second.chunk, loop);
    if (channel < 0) {
        Log::Warning("Audio: no free channel for \"" + name + "\": " + Mix_GetError());
    }
    return channel;
}

void SdlAudioBackend::Stop(const std::string& name) {
    if (!impl_->open) return;
    auto found = impl_->sounds.find(name);
    if (found == impl_->sounds.end()) return;
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == found->second.chunk) {
            impl_->FadeOut(channel);
        }
    }
}

void SdlAudioBackend::StopAll() {
    if (!impl_->open) return;
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel)) impl_->FadeOut(channel);
    }
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    impl_->volume = volume;
    impl_->silent.SetMasterVolume(volume);
    if (!impl_->open) return;
    const int level =
        static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    Mix_MasterVolume(level);
#else
    Mix_Volume(-1, level);
#endif
}

void SdlAudioBackend::ListenToOutput(OutputListener listener) {
    if (!impl_->open) return;
    // Unhooked first: once Mix_SetPostMix returns, the device's thread no longer calls it.
    Mix_SetPostMix(nullptr, nullptr);
    impl_->listener = std::move(listener);
    if (!impl_->listener || impl_->deviceFormat != AUDIO_S16SYS) return;
    Mix_SetPostMix(
        [](void* data, Uint8* stream, int bytes) {
            auto* impl = static_cast<Impl*>(data);
            const int frames =
                bytes / static_cast<int>(sizeof(std::int16_t) * impl->deviceChannels);
            impl->listener(reinterpret_cast<const std::int16_t*>(stream), frames,
                           impl->deviceChannels, impl->deviceRate);
        },
        impl_.get());
}

}  // namespace engine
