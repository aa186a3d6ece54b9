/*
 * Computes a note's level: a cubic fall from the peak to sustain while held, then a squared fade
 * to silence.
 */
#include "engine/audio/AdsrEnvelope.h"

#include <algorithm>

namespace engine {
namespace {

// The level while the key is down.
double Gate(const AdsrEnvelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    const double x = e.decay > 0.0 ? std::min((t - e.attack) / e.decay, 1.0) : 1.0;
    const double fall = 1.0 - x;
    return e.sustain + (1.0 - e.sustain) * fall * fall * fall;
}

}  // namespace

double AdsrEnvelope::At(double t, double held) const {
    if (t < 0.0) return 0.0;
    if (t < held) return Gate(*this, t);
    if (release <= 0.0 || t >= held + release) return 0.0;
    const double x = (t - held) / release;
    // Starts from the level reached at release, so a key let go mid-attack fades without a jump.
    return Gate(*this, held) * (1.0 - x) * (1.0 - x);
}

}  // namespace engine
