#pragma once

namespace engine {

// The shape of a tween's progress over one loop. Every ease maps 0 to 0 and 1 to 1; what
// happens between is the ease's character. New tweens use kDefaultEase.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    // Back eases pull away past the start (In) or overshoot the end (Out) by an amount set by
    // the overshoot parameter (kDefaultOvershoot gives about 10 %).
    InBack,
    OutBack,
    InOutBack,
    // Elastic eases oscillate with the amplitude parameter (values below 1 count as 1) and the
    // period parameter in units of the loop (0 or less: 0.3).
    InElastic,
    OutElastic,
    OutBounce,
    // Flash eases blink: the value rises to 1 `round(overshoot)` times (at least once) and falls
    // back between those rises, in equal slices of time; the last rise ends exactly at t = 1, so
    // a flashing tween ends on its end value (kDefaultOvershoot gives two rises: 0, 1, 0, 1).
    // The period parameter, clamped to [-1, 1], tilts the envelope: at 0 every fall reaches 0;
    // above 0 later falls stay shallower (a fall at time s only reaches period * s), so the
    // blinking settles into the end value; below 0 earlier falls stay shallower (a fall at s
    // reaches -period * (1 - s)), so the blinking grows. Within each slice the value moves
    // linearly (Flash), easing in (InFlash), easing out (OutFlash) or both (InOutFlash).
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// The ease a tween has until SetEase is called: the default ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The overshoot of the back eases unless another is given; also the flash count (2) and the
// elastic amplitude when those are left at their default.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased progress at `t` (clamped to [0, 1]): exactly 0 at t = 0 and exactly 1 at t = 1 for
// every ease. Back eases leave [0, 1] in between, elastic ones too.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
               float period = 0.0f);

}  // namespace engine
