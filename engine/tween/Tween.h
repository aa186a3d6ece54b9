#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Object;
class TweenState;

// A handle to a running tween, made by the factories of Tweens.h. Handles are cheap to copy and
// stay valid after the tween ends (IsActive() is then false and every control does nothing); an
// empty handle (default-constructed) behaves the same. Settings chain:
//
//     TweenScale(panel, 1.0f, 0.5f).SetEase(Ease::InOutBack).OnComplete([this] { Ready(); });
//
// A new tween has the default ease (kDefaultEase, Ease::OutQuad), no delay, one loop, and runs
// on game time. It starts advancing in the frame after the one it was made in, and reads its
// start value when its delay has passed. A tween inside a sequence is run by the sequence: its
// own Kill, Complete, Pause and Play do nothing, and its delay and loops are fixed once added.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    // The ease of the tween; `overshootOrAmplitude` and `period` shape the back, elastic and
    // flash eases (see Ease.h).
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
    // Seconds to wait before starting (negative: none).
    Tween& SetDelay(float seconds);
    // `count` loops (-1: without end; 0 counts as 1), joined as `type` says.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: advance by unscaled (real) seconds, so the tween runs while the time scale is 0;
    // false (the default): by game seconds.
    Tween& SetUpdate(bool realTime);
    // Binds the tween to an object (the transform factories bind the transform's game object):
    // destroying the object kills the tween without completing it.
    Tween& SetTarget(const Object* target);
    // The end value is an offset from the value the tween starts at.
    Tween& SetRelative(bool relative = true);
    // Swaps the ends: the value jumps to the given end value now and tweens back to the value it
    // has now. Call after SetRelative when both are wanted.
    Tween& From();
    // Once, when the last loop ends (or on Kill(true) / Complete()).
    Tween& OnComplete(std::function<void()> callback);
    // After every advance.
    Tween& OnUpdate(std::function<void()> callback);
    // Once, when the tween ends for any reason (after OnComplete when it completes).
    Tween& OnKill(std::function<void()> callback);

    // Ends the tween. With `complete` it first jumps to its end value and calls OnComplete (an
    // endless tween ends on the end value of the loop in progress).
    void Kill(bool complete = false);
    // Kill(true).
    void Complete();
    void Pause();
    void Play();

    // Not yet ended (waiting for its delay, playing or paused).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Play time so far in seconds: delay excluded, loops included.
    float Elapsed() const;
    // The length of one loop in seconds (delay excluded).
    float Duration() const;

    const std::shared_ptr<TweenState>& state() const { return state_; }

protected:
    std::shared_ptr<TweenState> state_;
};

}  // namespace engine
