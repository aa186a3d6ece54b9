/*
 * Moves a tween through its delay and loops and reports each step through virtual hooks and
 * callbacks. It is driven either by Update, which adds up time, or by SeekInSequence, which sets
 * it; both show the result with RenderAt. User code may kill the tween at any step, so Update
 * tests active_ again after rendering and after OnUpdate. Endings go through Finish, which takes
 * effect once.
 */
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

TweenState::TweenState(float duration) : duration_(duration > 0.0f ? duration : 0.0f) {}

void TweenState::SetTarget(const Object* target) {
    target_.reset(target);
    // Kept only for the comparison in IsTarget. hasTarget_ tells a lost target from one that was
    // never set.
    rawTarget_ = target;
    hasTarget_ = target != nullptr;
}

bool TweenState::HasLostTarget() const {
    return hasTarget_ && !target_;
}

bool TweenState::Endless() const {
    // A zero-length loop repeated without end would never finish nor move; it plays once.
    return loops < 0 && duration_ > 0.0 && !inSequence_;
}

int64_t TweenState::LoopCount() const {
    return loops < 0 ? 1 : std::max(loops, 1);
}

double TweenState::TotalTime() const {
    return Endless() ? std::numeric_limits<double>::infinity()
                     : duration_ * static_cast<double>(LoopCount());
}

double TweenState::Span() const {
    // Does not use TotalTime(), which is infinite for an endless tween not yet adopted. A delay of
    // 0.5 with 3 loops of 2 s gives 6.5.
    return static_cast<double>(delay) + duration_ * static_cast<double>(LoopCount());
}

TweenState::LoopPoint TweenState::Split(double playTime) const {
    if (duration_ <= 0.0) return {LoopCount() - 1, 0.0};
    // The exact end belongs to the last loop: with 2 loops of 1 s, 2.0 gives {1, 1.0} while 1.0
    // gives {1, 0.0}.
    if (!Endless() && playTime >= TotalTime()) return {LoopCount() - 1, duration_};
    double loop = std::floor(playTime / duration_);
    double local = std::clamp(playTime - loop * duration_, 0.0, duration_);
    return {static_cast<int64_t>(loop), local};
}

void TweenState::EndLoopsAtCurrentLoop() {
    // The loop in progress becomes the last, or the next one when this one runs backwards.
    int64_t loop = Split(playTime_).loop;
    // A kill in loop 3 moves on to loop 4, so loops becomes 5 and the last one runs forwards.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) ++loop;
    loops = static_cast<int>(std::min<int64_t>(loop + 1, std::numeric_limits<int>::max()));
}

void TweenState::Update(float dt) {
    if (!active_ || paused_ || inSequence_) return;
    if (HasLostTarget()) {
        Finish();
        return;
    }
    if (!(dt > 0.0f)) return;
    double step = dt;
    if (delayElapsed_ < delay) {
        delayElapsed_ += step;
        if (delayElapsed_ < delay) return;
        // Time past the delay is played at once: a delay of 0.5 passed at 0.75 leaves a step of
        // 0.25.
        step = delayElapsed_ - delay;
    }
    if (!started_) {
        started_ = true;
        Startup();
    }
    playTime_ = std::min(playTime_ + step, TotalTime());
    RenderAt(playTime_);
    if (!active_) return;
    Invoke(onUpdate);
    if (!active_ || Endless() || playTime_ < TotalTime()) return;
    // Set before the callback, so that Kill(true) inside it does not call OnComplete again.
    completed_ = true;
    Invoke(onComplete);
    Finish();
}

void TweenState::Kill(bool complete) {
    if (!active_ || inSequence_) return;
    if (complete && !completed_ && !HasLostTarget()) {
        delayElapsed_ = delay;
        if (!started_) {
            started_ = true;
            Startup();
        }
        if (Endless()) EndLoopsAtCurrentLoop();
        playTime_ = TotalTime();
        RenderAt(playTime_);
        if (!active_) return;  // a callback of a sequence killed it meanwhile
        completed_ = true;
        Invoke(onComplete);
    }
    Finish();
}

void TweenState::SeekInSequence(double t) {
    if (!active_) return;
    if (!started_) {
        if (t < delay) return;
        started_ = true;
        Startup();
    }
    double play = std::clamp(t - delay, 0.0, TotalTime());
    // Unchanged tweens are not shown again, so that a later tween of the same property keeps it.
    if (rendered_ && play == playTime_) return;
    // The first seek may land on 0, where playTime_ already stands; without this flag it would not
    // be shown.
    rendered_ = true;
    playTime_ = play;
    RenderAt(play);
    if (!active_) return;
    Invoke(onUpdate);
    if (play < TotalTime()) {
        completed_ = false;  // rewound by a looping sequence: it may complete again
    } else if (!completed_) {
        completed_ = true;
        Invoke(onComplete);
    }
}

void TweenState::Finish() {
    if (!active_) return;
    // Cleared first, so a Kill from OnFinished or OnKill returns at once.
    active_ = false;
    OnFinished();
    Invoke(onKill);
}

void TweenState::Release() {
    onComplete.reset();
    onUpdate.reset();
    onKill.reset();
}

}  // namespace engine
