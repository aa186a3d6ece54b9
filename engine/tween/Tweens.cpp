/*
 * Builds tweens from a getter and a setter and hands them to the running manager. The value
 * factories end in Make, which creates a ValueTween, and Register, which binds the target and adds
 * the state; rotations pass through MakeRotation first. The transform lambdas hold the transform
 * by reference, so the binding to its game object matters: Update and Kill check it before they
 * call them.
 */
#include "engine/tween/Tweens.h"

#include <cassert>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/SequenceState.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

template <class State>
std::shared_ptr<State> Register(std::shared_ptr<State> state, const Object* target = nullptr) {
    TweenManager* manager = TweenManager::TryInstance();
    assert(manager != nullptr && "tweens need a running TweenManager");
    // With asserts compiled out, the null state becomes an empty handle, on which chained settings
    // do nothing.
    if (manager == nullptr) return nullptr;
    if (target) state->SetTarget(target);
    manager->Add(state);
    return state;
}

template <class T>
Tween Make(std::function<T()> get, std::function<void(T)> set, T to, float duration,
           const Object* target, bool shortestAngle = false) {
    return Tween(Register(std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to,
                                                          duration, shortestAngle),
                          target));
}

Tween MakeRotation(std::function<float()> get, std::function<void(float)> set, float degrees,
                   float duration, RotateMode mode, const Object* target) {
    // From 350 to 10 degrees, Shortest turns 20 degrees upwards; a mode that is neither Shortest
    // nor Relative tweens the plain numbers, down through 180.
    Tween tween = Make<float>(std::move(get), std::move(set), degrees, duration, target,
                              mode == RotateMode::Shortest);
    if (mode == RotateMode::Relative) tween.SetRelative();
    return tween;
}

}  // namespace

Tween TweenPosition(Transform& t, Vec2 to, float duration) {
    // A later SetTarget replaces this binding, so the new target must not outlive the transform.
    return Make<Vec2>([&t] { return t.position(); }, [&t](Vec2 v) { t.SetPosition(v); }, to,
                      duration, &t.gameObject());
}

Tween TweenLocalPosition(Transform& t, Vec2 to, float duration) {
    return Make<Vec2>([&t] { return t.localPosition(); }, [&t](Vec2 v) { t.SetLocalPosition(v); },
                      to, duration, &t.gameObject());
}

Tween TweenLocalX(Transform& t, float to, float duration) {
    return Make<float>([&t] { return t.localPosition().x; },
                       [&t](float x) {
                           // Y is read again on each step, so TweenLocalX and TweenLocalY can run
                           // together on one transform.
                           t.SetLocalPosition({x, t.localPosition().y});
                       },
                       to, duration, &t.gameObject());
}

Tween TweenLocalY(Transform& t, float to, float duration) {
    return Make<float>([&t] { return t.localPosition().y; },
                       [&t](float y) {
                           t.SetLocalPosition({t.localPosition().x, y});
                       },
                       to, duration, &t.gameObject());
}

Tween TweenScale(Transform& t, Vec2 to, float duration) {
    return Make<Vec2>([&t] { return t.localScale(); }, [&t](Vec2 s) { t.SetLocalScale(s); }, to,
                      duration, &t.gameObject());
}

Tween TweenScale(Transform& t, float to, float duration) {
    // Each axis starts from its own scale: (1, 3) to 2 is (1.5, 2.5) halfway with a linear ease.
    return TweenScale(t, Vec2{to, to}, duration);
}

Tween TweenRotation(Transform& t, float degrees, float duration, RotateMode mode) {
    return MakeRotation([&t] { return t.rotation(); }, [&t](float r) { t.SetRotation(r); }, degrees,
                        duration, mode, &t.gameObject());
}

Tween TweenLocalRotation(Transform& t, float degrees, float duration, RotateMode mode) {
    return MakeRotation([&t] { return t.localRotation(); },
                        [&t](float r) { t.SetLocalRotation(r); }, degrees, duration, mode,
                        &t.gameObject());
}

Tween TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    assert(getter && setter);
    if (!getter || !setter) return {};
    // With no target bound, the setter is called until the tween ends or is killed, so whatever it
    // captures must last that long.
    return Make<float>(std::move(getter), std::move(setter), to, duration, nullptr);
}

Tween TweenValue(float from, float to, float duration, std::function<void(float)> setter) {
    assert(setter);
    if (!setter) return {};
    // The constant getter makes `from` the start value. After SetRelative `to` is an offset, so 2
    // and 5 run from 2 to 7.
    return Make<float>([from] { return from; }, std::move(setter), to, duration, nullptr);
}

Tween TweenValue(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter) {
    assert(setter);
    if (!setter) return {};
    return Make<Vec2>([from] { return from; }, std::move(setter), to, duration, nullptr);
}

Sequence MakeSequence() {
    // The manager advances the sequence itself and skips the tweens it has adopted.
    return Sequence(Register(std::make_shared<SequenceState>()));
}

int KillTweensOf(const Object* target, bool complete) {
    TweenManager* manager = TweenManager::TryInstance();
    // Having no manager is not an error here, unlike in Register. A null target matches no tween.
    return manager ? manager->KillTweensOf(target, complete) : 0;
}

int KillTweensOf(const Transform& transform, bool complete) {
    return KillTweensOf(&transform.gameObject(), complete);
}

}  // namespace engine
