#pragma once

#include <string>

namespace engine {

// One state of an Animator: while its boolean parameter is true, its clip plays on the
// object's Transform. The clip is a procedural wiggle: `wiggleCycles` swings of the rotation
// (and a small swell of the scale) within `wiggleSeconds`, easing in and out, then a rest of
// `pauseSeconds`, repeated while `loop`. When the parameter turns false the object goes back
// to its rest rotation and scale at once.
struct AnimatorState {
    // A name for logs and tools.
    std::string name;
    // The boolean parameter that runs the state.
    std::string parameter;
    // The largest turn away from rest, degrees.
    float rotationAmplitude = 8.0f;
    // The largest growth over rest, as a fraction of the rest scale.
    float scaleAmplitude = 0.05f;
    // The length of one wiggle, seconds.
    float wiggleSeconds = 0.4f;
    // Back-and-forth swings within one wiggle.
    int wiggleCycles = 2;
    // The rest between wiggles, seconds.
    float pauseSeconds = 0.6f;
    bool loop = true;

    // The restart button's "the car is stuck, press me" shake.
    static AnimatorState Shake(std::string parameter = "IsShake") {
        AnimatorState s;
        s.name = "Shake";
        s.parameter = std::move(parameter);
        return s;
    }
};

}  // namespace engine
