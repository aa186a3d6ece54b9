/*
 * Forwards timeline building to the shared SequenceState and returns the handle for chaining. On
 * an empty handle the building calls do nothing. The state's bool results are dropped here, so a
 * refused addition shows only in the log.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceState.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceState> state) : Tween(std::move(state)) {}

// The base keeps the state as its own type; the cast relies on the constructor accepting nothing
// but a SequenceState. An empty handle yields null, hence the check before each use.
SequenceState* Sequence::sequence() const {
    return static_cast<SequenceState*>(state_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    if (state_) sequence()->Append(tween.state());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (state_) sequence()->Join(tween.state());
    return *this;
}

// A negative time is raised to 0 by the state.
Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (state_) sequence()->Insert(seconds, tween.state());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (state_) sequence()->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (state_) sequence()->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (state_) {
        // The function is moved into a shared const object, the form in which the state takes
        // callbacks.
        sequence()->AppendCallback(
            std::make_shared<const std::function<void()>>(std::move(callback)));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (state_) {
        sequence()->InsertCallback(
            seconds, std::make_shared<const std::function<void()>>(std::move(callback)));
    }
    return *this;
}

// Redeclared to return a Sequence, so that Append and the like can still follow in the chain; the
// setters below do the same.
Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return *this;
}

Sequence& Sequence::SetUpdate(bool realTime) {
    Tween::SetUpdate(realTime);
    return *this;
}

Sequence& Sequence::SetTarget(const Object* target) {
    Tween::SetTarget(target);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnKill(std::function<void()> callback) {
    Tween::OnKill(std::move(callback));
    return *this;
}

}  // namespace engine
