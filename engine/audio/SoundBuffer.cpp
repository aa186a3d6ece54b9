/*
 * Edits mono samples in place, turning times into frame counts first. Saturating and fading can
 * both change the peak, so normalising comes last.
 */
#include "engine/audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

std::size_t FramesIn(double seconds) {
    // Negative times count as 0; 0.0005 s is 22.05 frames and rounds to 22.
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * kAudioSampleRate)));
}

}  // namespace

SoundBuffer::SoundBuffer(double seconds) : samples_(FramesIn(seconds), 0.0f) {}

void SoundBuffer::Mix(const SoundBuffer& other, double atSeconds, float gain) {
    const std::size_t start = FramesIn(atSeconds);
    // Growing first keeps the writes in range and fills any gap before the start with silence.
    if (samples_.size() < start + other.Frames()) samples_.resize(start + other.Frames(), 0.0f);
    for (std::size_t i = 0; i < other.Frames(); ++i)
        samples_[start + i] += gain * other[i];
}

void SoundBuffer::Scale(float gain) {
    for (float& sample : samples_)
        sample *= gain;
}

void SoundBuffer::Saturate(float drive) {
    for (float& sample : samples_)
        sample = std::tanh(drive * sample);
}

void SoundBuffer::FadeEdges(double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = samples_.size();
    const std::size_t in = std::min(FramesIn(fadeInSeconds), n);
    const std::size_t out = std::min(FramesIn(fadeOutSeconds), n);
    // Raised-cosine ramps: no corner where the ramp meets the sound.
    auto ramp = [](std::size_t i, std::size_t length) {
        // Stays below 1: over 4 samples the gains are 0, 0.146, 0.5 and 0.854, so the outermost
        // sample is silent.
        const double x = static_cast<double>(i) / static_cast<double>(length);
        return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
    };
    for (std::size_t i = 0; i < in; ++i)
        samples_[i] *= ramp(i, in);
    for (std::size_t i = 0; i < out; ++i)
        samples_[n - 1 - i] *= ramp(i, out);
}

float SoundBuffer::Peak() const {
    float peak = 0.0f;
    for (float sample : samples_)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

void SoundBuffer::NormalisePeak(double decibels) {
    const float peak = Peak();
    // Silent and empty buffers stay as they are, since there is no peak to divide by.
    if (peak <= 0.0f) return;
    Scale(static_cast<float>(std::pow(10.0, decibels / 20.0)) / peak);
}

}  // namespace engine
