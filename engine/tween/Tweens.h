#pragma once

#include <functional>

#include "engine/core/Vec2.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

// The tween factories. Each makes a tween of `duration` seconds to the value `to`, registers it
// with TweenManager::Instance() (which must exist) and returns its handle. The start value is
// read when the tween starts (after its delay). Transform tweens are bound to the transform's
// game object: destroying the object kills them without completing.

// World position.
Tween TweenPosition(Transform& transform, Vec2 to, float duration);
// Position relative to the parent; the X and Y forms leave the other coordinate alone.
Tween TweenLocalPosition(Transform& transform, Vec2 to, float duration);
Tween TweenLocalX(Transform& transform, float to, float duration);
Tween TweenLocalY(Transform& transform, float to, float duration);
// Local scale, both axes or the same on both.
Tween TweenScale(Transform& transform, Vec2 to, float duration);
Tween TweenScale(Transform& transform, float to, float duration);
// World / local rotation in degrees, counter-clockwise (see RotateMode).
Tween TweenRotation(Transform& transform, float degrees, float duration,
                    RotateMode mode = RotateMode::Shortest);
Tween TweenLocalRotation(Transform& transform, float degrees, float duration,
                         RotateMode mode = RotateMode::Shortest);
// Any float property (alpha, fill amount, a slider): bind its owner with SetTarget.
Tween TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration);
// A value from `from` to `to`, handed to `setter` on every advance.
Tween TweenValue(float from, float to, float duration, std::function<void(float)> setter);
Tween TweenValue(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter);

// An empty timeline (see Sequence).
Sequence MakeSequence();

// Kills the tweens bound to `target` (or to the transform's game object); returns how many.
int KillTweensOf(const Object* target, bool complete = false);
int KillTweensOf(const Transform& transform, bool complete = false);

}  // namespace engine
