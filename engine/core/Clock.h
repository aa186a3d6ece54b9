#pragma once

#include <cstdint>

#include "engine/core/LocalDateTime.h"
#include "engine/core/TimeSource.h"

namespace engine {

// The engine's one clock. Game time follows the time scale; unscaled time follows frames; real
// time comes straight from the time source and moves even while no frames run (background).
class Clock {
public:
    explicit Clock(const TimeSource& source) : source_(&source) {}

    // The length of one fixed step of game time, in seconds.
    static constexpr float kFixedDeltaTime = 0.02f;
    // The longest frame the game clock accepts; longer gaps (a debugger, a stall) are cut to
    // this so that physics does not try to catch up on seconds at once.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float timeScale() const { return timeScale_; }
    // 0 stops game time, fixed steps and scaled waits. Negative values are treated as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0.0f; }

    // Game seconds of this frame (fixedDeltaTime while fixed steps run).
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    // Game seconds since start (scaled).
    double time() const { return time_; }
    // Frame seconds since start, not scaled.
    double unscaledTime() const { return unscaledTime_; }
    // Real seconds since start, read from the source now.
    double realtimeSinceStartup() const { return source_->RealSeconds(); }
    LocalDateTime LocalNow() const { return source_->LocalNow(); }
    int64_t UnixMillis() const { return source_->UnixMillis(); }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Called by the frame loop only.
    void BeginFrame(float realDelta);
    void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }
    void AdvanceFixed() { fixedTime_ += kFixedDeltaTime; }
    double fixedTime() const { return fixedTime_; }

private:
    const TimeSource* source_;
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
