/*
 * Advances scaled and unscaled time once per frame, both from the clamped delta; negative deltas
 * count as zero.
 */
#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(float realDelta) {
    unscaledDeltaTime_ = std::clamp(realDelta, 0.0f, kMaximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
