#include "engine/input/InputState.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

namespace engine {

void InputState::InjectPointer(int id, PointerPhase phase, Vec2 canvasPx) {
    pendingPointers_.push_back({id, phase, canvasPx});
}

void InputState::InjectKey(const std::string& name, bool down) {
    assert(!name.empty() && "keys have names");
    pendingKeys_.push_back({name, down});
}

void InputState::InjectText(const std::string& utf8) {
    pendingText_ += utf8;
}

void InputState::BeginFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    pointerDownConsumedByUi_ = false;
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == PointerPhase::Ended || t.phase == PointerPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = PointerPhase::Stationary;
        t.deltaPosition = {};
    }

    // Events of a touch that has to wait for the next frame keep their order, and so do the
    // later events of the same touch.
    std::vector<PointerEvent> deferred;
    std::unordered_set<int> deferredIds;
    for (const PointerEvent& e : pendingPointers_) {
        if (e.id == kPrimaryPointer) {
            ApplyPrimary(e);
        } else if (deferredIds.contains(e.id) || !ApplyTouch(e)) {
            deferredIds.insert(e.id);
            deferred.push_back(e);
        }
    }
    pendingPointers_ = std::move(deferred);

    keysDown_.clear();
    keysUp_.clear();
    for (const KeyEvent& e : pendingKeys_) {
        if (e.down) {
            // A held key's auto-repeat is not a new press.
            if (keysHeld_.insert(e.name).second) keysDown_.insert(e.name);
        } else if (keysHeld_.erase(e.name) > 0) {
            keysUp_.insert(e.name);
        }
    }
    pendingKeys_.clear();

    frameText_ = std::exchange(pendingText_, {});
}

void InputState::ApplyPrimary(const PointerEvent& e) {
    pointerPosition_ = e.position;
    switch (e.phase) {
        case PointerPhase::Began:
            pointerDown_ = true;
            pointerHeld_ = true;
            break;
        case PointerPhase::Ended:
        case PointerPhase::Canceled:
            if (pointerHeld_) pointerUp_ = true;
            pointerHeld_ = false;
            break;
        case PointerPhase::Moved:
        case PointerPhase::Stationary:
            break;
    }
}

bool InputState::ApplyTouch(const PointerEvent& e) {
    Touch* touch = FindTouch(e.id);
    if (e.phase == PointerPhase::Began) {
        // A finger that ended this frame presses again next frame; one we still think is
        // held lost its release in the window, so it is canceled first.
        if (touch) {
            bool held =
                touch->phase == PointerPhase::Stationary || touch->phase == PointerPhase::Moved;
            if (held) touch->phase = PointerPhase::Canceled;
            return false;
        }
        touches_.push_back({e.id, PointerPhase::Began, e.position, {}});
        return true;
    }
    // Moves, stills and releases of a finger that never went down mean nothing.
    if (!touch) return true;
    if (touch->phase == PointerPhase::Began &&
        (e.phase == PointerPhase::Ended || e.phase == PointerPhase::Canceled)) {
        return false;  // Began shows this frame, the release the next
    }
    touch->deltaPosition += e.position - touch->position;
    touch->position = e.position;
    switch (e.phase) {
        case PointerPhase::Moved:
            if (touch->phase != PointerPhase::Began) touch->phase = PointerPhase::Moved;
            break;
        case PointerPhase::Ended:
        case PointerPhase::Canceled:
            touch->phase = e.phase;
            break;
        case PointerPhase::Began:
        case PointerPhase::Stationary:
            break;
    }
    return true;
}

Touch* InputState::FindTouch(int id) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

const Touch* InputState::FindTouch(int id) const {
    return const_cast<InputState*>(this)->FindTouch(id);
}

const Touch& InputState::GetTouch(int i) const {
    assert(i >= 0 && i < touchCount() && "touch index out of range");
    return touches_[static_cast<size_t>(i)];
}

bool InputState::IsPointerOverUI(int pointerId) const {
    if (!overUi_) return false;
    if (pointerId == kPrimaryPointer) return overUi_(pointerPosition_);
    const Touch* touch = FindTouch(pointerId);
    return touch && overUi_(touch->position);
}

}  // namespace engine
