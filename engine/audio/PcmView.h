#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// Every sound the engine plays is PCM at this rate.
inline constexpr int kAudioSampleRate = 44100;

enum class PcmFormat {
    Float32,  // -1..1
    Int16,    // -32768..32767
};

// A read-only view of interleaved PCM frames at kAudioSampleRate. The samples belong to the
// caller; whoever keeps a sound copies them.
struct PcmView {
    // The first sample, of `format`.
    const void* data = nullptr;
    // The type of each sample.
    PcmFormat format = PcmFormat::Float32;
    // 1 for mono, 2 for stereo (left and right interleaved).
    int channels = 1;
    // Frames: samples per channel.
    std::size_t frames = 0;

    static PcmView Float(std::span<const float> samples, int channels = 1) {
        assert(channels == 1 || channels == 2);
        return {samples.data(), PcmFormat::Float32, channels, samples.size() / channels};
    }
    static PcmView Int16(std::span<const std::int16_t> samples, int channels = 1) {
        assert(channels == 1 || channels == 2);
        return {samples.data(), PcmFormat::Int16, channels, samples.size() / channels};
    }

    // Whether there is something to play: mono or stereo, at least one frame.
    bool Valid() const { return data != nullptr && frames > 0 && (channels == 1 || channels == 2); }
    std::size_t SampleCount() const { return frames * static_cast<std::size_t>(channels); }
    double Seconds() const { return static_cast<double>(frames) / kAudioSampleRate; }
};

}  // namespace engine
