#pragma once

namespace engine {

// The drive of a joint's motor.
struct JointMotor2D {
    // Target speed of the connected body relative to the joint's body, in degrees per second,
    // counter-clockwise positive. A wheel turning clockwise (negative) rolls towards +x.
    float motorSpeed = 0.0f;
    // The largest torque the motor may apply to reach that speed, in N-m.
    float maxMotorTorque = 10000.0f;
};

}  // namespace engine
