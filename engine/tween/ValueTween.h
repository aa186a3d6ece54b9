/*
 * Interpolates a value between two ends that are fixed once, by Startup when the delay has passed
 * or earlier by ApplyFrom. RenderAt then works out the value from play time and the settings and
 * passes it to the setter. Nothing builds up between steps, so a sequence can seek backwards.
 */
#pragma once

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenState.h"

namespace engine {

// A tween of one value (float or Vec2) read and written through a getter and a setter.
template <class T>
class ValueTween final : public TweenState {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // `shortestAngle` (floats only): the value is an angle in degrees and turns the shorter way.
    ValueTween(Getter get, Setter set, T to, float duration, bool shortestAngle = false)
        : TweenState(duration),
          get_(std::move(get)),
          set_(std::move(set)),
          to_(to),
          shortestAngle_(shortestAngle) {
        static_assert(std::is_same_v<T, float> || !std::is_arithmetic_v<T>);
    }

    void ApplyFrom() override {
        // A second From would read back the start value just set and lose the original one.
        if (started() || fromApplied_ || !get_ || HasLostTarget()) return;
        end_ = get_();
        start_ = relative ? end_ + to_ : to_;
        if (UsesShortestWay()) start_ = end_ - WrapAngle(end_ - start_);
        fromApplied_ = true;
        set_(start_);
    }

    void Release() override {
        TweenState::Release();
        get_ = nullptr;
        set_ = nullptr;
    }

protected:
    void Startup() override {
        if (fromApplied_) return;
        start_ = get_();
        end_ = relative ? start_ + to_ : to_;
        // The start is shifted, not the end, so the tween lands on the exact angle asked for: 350
        // to 10 becomes -10 to 10.
        if (UsesShortestWay()) start_ = end_ - WrapAngle(end_ - start_);
    }

    void RenderAt(double playTime) override {
        LoopPoint at = Split(playTime);
        double local = at.local;
        // Odd loops run backwards: with 2 s loops, play time 2.5 is loop 1 at 0.5, shown as 1.5.
        if (loopType == LoopType::Yoyo && at.loop % 2 == 1) local = duration_ - local;
        float progress = duration_ > 0.0 ? static_cast<float>(local / duration_) : 1.0f;
        float e = Evaluate(ease, progress, overshoot, period);
        // Written so that e = 0 and e = 1 give the start and end values exactly.
        T value = start_ * (1.0f - e) + end_ * e;
        if (loopType == LoopType::Incremental && at.loop > 0) {
            // For 0 to 10 with a linear ease, halfway through loop 2 gives 5 + 20 = 25.
            value += (end_ - start_) * static_cast<float>(at.loop);
        }
        set_(value);
    }

private:
    bool UsesShortestWay() const {
        if constexpr (std::is_same_v<T, float>) {
            // A relative turn keeps its full size, so 270 does not become -90.
            return shortestAngle_ && !relative;
        } else {
            return false;
        }
    }
    // Into (-180, 180].
    static T WrapAngle(T degrees) {
        if constexpr (std::is_same_v<T, float>) {
            // fmod keeps the sign and stays within 360 either way, so one correction is enough:
            // -340 gives 20 and 270 gives -90.
            float d = std::fmod(degrees, 360.0f);
            if (d > 180.0f) d -= 360.0f;
            if (d <= -180.0f) d += 360.0f;
            return d;
        } else {
            return degrees;
        }
    }

    Getter get_;
    Setter set_;
    // Kept as given, since SetRelative may be chained after construction.
    T to_;
    T start_{};
    T end_{};
    bool shortestAngle_;
    bool fromApplied_ = false;
};

}  // namespace engine
