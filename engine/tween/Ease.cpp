/*
 * Computes tween progress with pure functions that keep no state. Evaluate settles NaN and both
 * ends of the range first, so its switch sees only t strictly between 0 and 1. Polynomial Out
 * curves are their In partner turned round, 1 - f(1 - t). The overshoot and period arguments
 * change meaning with the ease: pull-back, elastic amplitude and period, or flash count and tilt.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;
constexpr float kDefaultElasticPeriod = 0.3f;

// Negative until t reaches s / (s + 1), about 0.63 for s = 1.70158, which makes the pull-back; at
// t = 1 the bracket is 1, so the curve ends on 1.
float Back(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}

// The phase shift that makes an elastic curve start at 0 with the given amplitude and period.
struct Elastic {
    float amplitude;
    float period;
    float shift;
};

// Picks the shift so that amplitude * sin(kTwoPi * shift / period) is 1, which cancels the
// constant 1 in OutElastic at t = 0. asin takes nothing above 1, so a smaller amplitude is raised
// to 1, where the shift is a quarter period.
Elastic ElasticShape(float amplitude, float period) {
    Elastic e{amplitude, period > 0.0f ? period : kDefaultElasticPeriod, 0.0f};
    if (e.amplitude < 1.0f) {
        e.amplitude = 1.0f;
        e.shift = e.period / 4.0f;
    } else {
        e.shift = e.period / kTwoPi * std::asin(1.0f / e.amplitude);
    }
    return e;
}

// Four arcs of one parabola. Since n equals d * d, the first reaches 1 at t = 1 / d. Each later
// arc is centred on the time subtracted, and its added constant is the low point: 0.75 at 1.5 / d,
// back to 1 at 2 / d.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float ShapeFlashSlice(Ease ease, float u) {
    switch (ease) {
        case Ease::InFlash:
            return u * u;
        case Ease::OutFlash:
            return 1.0f - (1.0f - u) * (1.0f - u);
        case Ease::InOutFlash:
            return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
        default:
            return u;
    }
}

// See the comment on Ease::Flash. Knots sit at k / slices: odd knots (and the last) are the
// rises to 1, even knots after the first are the falls.
float FlashCurve(Ease ease, float t, float flashes, float tilt) {
    const int rises = std::max(1, static_cast<int>(std::lround(flashes)));
    // Falls lie only between rises, so two rises give three slices.
    const int slices = 2 * rises - 1;
    tilt = std::clamp(tilt, -1.0f, 1.0f);
    auto knot = [&](int k) {
        if (k % 2 == 1) return 1.0f;
        if (k == 0) return 0.0f;
        // With three slices, knot 2 is at s = 2/3: a tilt of 0.5 ends the fall at 0.33, and -0.5
        // at 0.17.
        float s = static_cast<float>(k) / static_cast<float>(slices);
        return tilt >= 0.0f ? tilt * s : -tilt * (1.0f - s);
    };
    float position = t * static_cast<float>(slices);
    int k = std::min(static_cast<int>(position), slices - 1);
    float u = position - static_cast<float>(k);
    float a = knot(k);
    float b = knot(k + 1);
    return a + (b - a) * ShapeFlashSlice(ease, u);
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    // The OutElastic formula leaves a small remainder at t = 1, so the exact end comes from here.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InBack:
            return Back(t, overshoot);
        case Ease::OutBack:
            return 1.0f - Back(1.0f - t, overshoot);
        case Ease::InOutBack: {
            // The usual widening of the overshoot so that each half pulls back as far as the
            // single-sided eases do.
            float s = overshoot * 1.525f;
            if (t < 0.5f) return Back(2.0f * t, s) / 2.0f;
            return 1.0f - Back(2.0f - 2.0f * t, s) / 2.0f;
        }
        case Ease::InElastic: {
            Elastic e = ElasticShape(overshoot, period);
            float u = t - 1.0f;
            return -(e.amplitude * std::exp2(10.0f * u) *
                     std::sin((u - e.shift) * kTwoPi / e.period));
        }
        case Ease::OutElastic: {
            Elastic e = ElasticShape(overshoot, period);
            return e.amplitude * std::exp2(-10.0f * t) *
                       std::sin((t - e.shift) * kTwoPi / e.period) +
                   1.0f;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashCurve(ease, t, overshoot, period);
    }
    return t;
}

}  // namespace engine
