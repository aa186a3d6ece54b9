#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceState;

// A handle to a timeline of tweens and callbacks, made by MakeSequence(). The sequence owns the
// tweens added to it (they no longer run on their own) and plays them as its play head passes
// their place; loops, delay, time base, target and the callbacks work as on any tween. A child's
// delay is part of its place. The timeline is built before the sequence starts (in the frame it
// is made in); later additions are refused with a logged error. A sequence is killed without
// completing once the target of any child is destroyed. Sequences have no ease of their own.
//
//     MakeSequence()
//         .Append(TweenLocalY(bar, 2.0f, 1.0f))    // 0 .. 1 s
//         .Join(TweenScale(bar, 1.2f, 0.5f))       // 0 .. 0.5 s
//         .AppendInterval(0.25f)                   // to 1.25 s
//         .AppendCallback([] { /* at 1.25 s */ });
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceState> state);

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the place of the tween appended, joined or inserted last (the start when none).
    Sequence& Join(const Tween& tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const Tween& tween);
    // Lengthens the timeline by `seconds` of nothing at its end / at its start (shifting all).
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Runs `callback` when the play head reaches the end of the timeline / `seconds`. Callbacks
    // run on every forward pass (every loop) and not while a yoyo loop runs backwards.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

    // The settings of Tween, returning the sequence.
    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& SetUpdate(bool realTime);
    Sequence& SetTarget(const Object* target);
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnKill(std::function<void()> callback);

private:
    // Meaningless for a timeline.
    using Tween::From;
    using Tween::SetEase;
    using Tween::SetRelative;

    SequenceState* sequence() const;
};

}  // namespace engine
