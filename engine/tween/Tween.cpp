/*
 * Passes each control of a handle on to the shared state behind it, and does nothing when the
 * handle is empty. The state does the work; the code here decides which calls get through.
 * Settings for timing and start values pass only before the start and outside a sequence,
 * callbacks pass until the tween ends, and ease, clock and target pass at any time.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenState.h"

namespace engine {

namespace {

// Callbacks are shared so that one may replace itself while it runs.
TweenState::Callback Wrap(std::function<void()> callback) {
    if (!callback) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

// Settings that decide timing or start values are fixed once the tween runs or is a child.
bool Settable(const std::shared_ptr<TweenState>& s) {
    return s && !s->started() && !s->inSequence();
}

}  // namespace

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (state_) {
        state_->ease = ease;
        state_->overshoot = overshootOrAmplitude;
        state_->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The comparison also turns NaN into no delay.
    if (Settable(state_)) state_->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (Settable(state_)) {
        // Any negative count becomes -1 (endless) and 0 becomes 1, so -5 gives -1 and 3 stays 3.
        state_->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (state_) state_->realTime = realTime;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (state_) state_->SetTarget(target);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Settable(state_)) state_->relative = relative;
    return *this;
}

Tween& Tween::From() {
    if (Settable(state_)) state_->ApplyFrom();
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // An ended tween fires no more callbacks, and one stored after Release() could keep the state
    // alive through a captured handle.
    if (state_ && state_->active()) state_->onComplete = Wrap(std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (state_ && state_->active()) state_->onUpdate = Wrap(std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (state_ && state_->active()) state_->onKill = Wrap(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    if (state_) state_->Kill(complete);
}

void Tween::Complete() {
    Kill(true);
}

void Tween::Pause() {
    // SetPaused is a plain setter, so the sequence check is made here; Kill makes its own in the
    // state.
    if (state_ && !state_->inSequence()) state_->SetPaused(true);
}

void Tween::Play() {
    if (state_ && !state_->inSequence()) state_->SetPaused(false);
}

bool Tween::IsActive() const {
    return state_ && state_->active();
}

bool Tween::IsPlaying() const {
    return IsActive() && !state_->paused();
}

float Tween::Elapsed() const {
    return state_ ? static_cast<float>(state_->elapsed()) : 0.0f;
}

float Tween::Duration() const {
    return state_ ? static_cast<float>(state_->duration()) : 0.0f;
}

}  // namespace engine
