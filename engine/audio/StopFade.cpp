/*
 * Scales samples by a gain computed from a count of finished frames, which carries the ramp across
 * blocks.
 */
#include "engine/audio/StopFade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

StopFade::StopFade(int frames) : frames_(std::max(1, frames)) {}

double StopFade::GainAt(int frame) const {
    if (frame >= frames_) return 0.0;
    // With 100 frames, frame 0 gets 1, frame 50 gets 0.5.
    return 0.5 * (1.0 + std::cos(std::numbers::pi * frame / frames_));
}

double StopFade::gain() const {
    return GainAt(done_);
}

void StopFade::Apply(std::int16_t* samples, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        const double g = GainAt(done_);
        for (int c = 0; c < channels; ++c) {
            std::int16_t& s = samples[static_cast<long>(f) * channels + c];
            s = static_cast<std::int16_t>(std::lround(s * g));
        }
        // Stops at frames_, so endless silence cannot overflow the count.
        if (done_ < frames_) ++done_;
    }
}

}  // namespace engine
