#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

// The shared state behind Tween handles: settings, timing, callbacks and the target. Handles,
// sequences and the TweenManager hold it. Game code uses Tween and Sequence, not this.
//
// Time model: a tween waits `delay` seconds, then plays its loops back to back. "Play time" is
// the time since the delay ended, from 0 to duration * loops; the value at a play time depends
// on nothing else, so a tween can be moved to any time (sequences rely on that).
class TweenState {
public:
    using Callback = std::shared_ptr<const std::function<void()>>;

    explicit TweenState(float duration);
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // --- Settings. Delay, loops, relative and From take effect only before the start. ---

    // The ease of every loop; may change while the tween plays.
    Ease ease = kDefaultEase;
    // The overshoot of the back eases, the amplitude of the elastic ones, the flash count.
    float overshoot = kDefaultOvershoot;
    // The period of the elastic eases, the tilt of the flash ones.
    float period = 0.0f;
    // Seconds before the first loop.
    float delay = 0.0f;
    // The number of loops; -1 (any negative) loops without end.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    // Advance by unscaled (real) seconds instead of game seconds, so the tween runs while the
    // time scale is 0.
    bool realTime = false;
    // The end value is an offset from the start value instead of an absolute value.
    bool relative = false;
    Callback onComplete;
    Callback onUpdate;
    Callback onKill;

    // Binds the tween to an object: once that object is destroyed the tween is killed without
    // completing, and it never touches the object again.
    void SetTarget(const Object* target);
    bool IsTarget(const Object* target) const { return target != nullptr && target == rawTarget_; }
    // The target (or, for a sequence, the target of a child) was destroyed.
    virtual bool HasLostTarget() const;

    // Moves the values to the given start value now and tweens to the current values instead.
    virtual void ApplyFrom() {}

    // --- Running on its own (the TweenManager calls these) ---

    // Advances by `dt` seconds of the tween's clock: delay first, then play time.
    void Update(float dt);
    // Ends the tween. With `complete` it first moves to its end (for an endless tween: the end
    // value of the loop in progress) and calls OnComplete, unless its target is gone.
    void Kill(bool complete);
    void SetPaused(bool paused) { paused_ = paused; }

    // --- Running inside a sequence ---

    // The sequence takes the tween over; it no longer runs on its own.
    void AdoptBySequence() { inSequence_ = true; }
    // Moves to `t` seconds after the tween's place in its sequence (clamped to its span).
    void SeekInSequence(double t);
    // Delay plus every loop; an endless tween counts one loop inside a sequence.
    double Span() const;
    // The sequence ended: this tween ends with it (OnKill, no OnComplete).
    void EndWithSequence() { Finish(); }

    // Drops callbacks, getters and children, which may hold handles to this very tween. Called
    // once the tween is dead and no code of the tween library is running for it.
    virtual void Release();

    bool active() const { return active_; }
    bool paused() const { return paused_; }
    bool started() const { return started_; }
    bool inSequence() const { return inSequence_; }
    bool completed() const { return completed_; }
    // Play time so far: delay excluded, loops included.
    double elapsed() const { return playTime_; }
    // The length of one loop.
    double duration() const { return duration_; }

    // The first frame (clock frame count) in which the manager advances this tween.
    int64_t firstFrame = 0;

protected:
    struct LoopPoint {
        int64_t loop;
        double local;  // seconds into that loop, 0..duration
    };

    // The tween starts (after its delay): start values are read now.
    virtual void Startup() {}
    // Shows the state at this play time.
    virtual void RenderAt(double playTime) = 0;
    // The tween ended (killed or completed), before its OnKill.
    virtual void OnFinished() {}

    static void Invoke(const Callback& callback) {
        if (callback && *callback) (*callback)();
    }
    bool Endless() const;
    int64_t LoopCount() const;
    // Play time at the end of the last loop; infinity when endless.
    double TotalTime() const;
    LoopPoint Split(double playTime) const;

    double duration_;

private:
    void Finish();
    void EndLoopsAtCurrentLoop();

    Ref<const Object> target_;
    const Object* rawTarget_ = nullptr;
    bool hasTarget_ = false;
    bool active_ = true;
    bool paused_ = false;
    bool started_ = false;
    bool inSequence_ = false;
    bool completed_ = false;
    bool rendered_ = false;
    double delayElapsed_ = 0.0;
    double playTime_ = 0.0;
};

}  // namespace engine
