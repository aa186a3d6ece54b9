#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/PcmView.h"

namespace engine {

// A mono sound being synthesised: float samples at kAudioSampleRate, mixed and shaped in place.
class SoundBuffer {
public:
    SoundBuffer() = default;
    // Silence of the given length.
    explicit SoundBuffer(double seconds);

    std::size_t Frames() const { return samples_.size(); }
    double Seconds() const { return static_cast<double>(samples_.size()) / kAudioSampleRate; }
    bool Empty() const { return samples_.empty(); }
    float& operator[](std::size_t frame) { return samples_[frame]; }
    float operator[](std::size_t frame) const { return samples_[frame]; }
    const std::vector<float>& Samples() const { return samples_; }
    PcmView View() const { return PcmView::Float(samples_, 1); }

    void Append(float sample) { samples_.push_back(sample); }

    // Adds `other` times `gain`, starting `atSeconds` in; grows this buffer when `other` runs
    // past its end.
    void Mix(const SoundBuffer& other, double atSeconds, float gain = 1.0f);
    void Scale(float gain);
    // Rounds off loud peaks (tanh) so a boom can be pushed louder without hard clipping.
    // `drive` 1 is mild; the level is not restored, normalise afterwards.
    void Saturate(float drive);
    // Ramps the first and last samples from and to silence, so the sound neither starts nor
    // ends with a click.
    void FadeEdges(double fadeInSeconds, double fadeOutSeconds);

    // The largest absolute sample.
    float Peak() const;
    // Scales so the peak sits at `decibels` below full scale (-3 gives a peak of 0.708).
    void NormalisePeak(double decibels);

private:
    std::vector<float> samples_;
};

}  // namespace engine
