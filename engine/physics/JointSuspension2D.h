#pragma once

namespace engine {

// The spring between a wheel and its body.
struct JointSuspension2D {
    // Damping of the spring's oscillation: 0 oscillates freely, 1 is critically damped.
    float dampingRatio = 0.7f;
    // Natural frequency of the spring, in Hz. 0 or less makes the suspension rigid.
    float frequency = 2.0f;
    // Direction the wheel travels along, in degrees counter-clockwise from the body's own
    // x axis (90: straight up and down in the body's frame).
    float angle = 90.0f;
};

}  // namespace engine
