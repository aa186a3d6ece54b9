"""How every car drives: one set of motor and suspension values for all car templates.

    python3 assets/prefabs/templates/src/car_handling.py

writes them into every car_*.json and green_car*.json beside this folder (run it again after
adding a car). The cars differ in looks only, so every level plays the same with any car.

Why these values (measured with `build/plumora --forgiveness N`, whose table gives the share of
physics steps with both wheels on something while the car drives each level's solution):
- torque: the two motors push back on the body; at 9 each their 18 N m outweighed the body's
  weight about the rear axle (about 15 N m on the flat, less on a slope) and the car set off
  on its back wheels and reared up on ramps. 4.5 each keeps the front down and still climbs
  the ramps of the levels at the same top speed.
- the body's angularDrag: damps the pitch, so a bump does not rock the car onto one axle.
- frequency and dampingRatio: a soft, well damped spring (2 Hz, 0.8) lets the wheels follow a
  drawn arch or the bump onto a line instead of throwing the car off it, and stops the bounce
  after a landing.
"""
import glob
import os
import re

TORQUE = 4.0
MOTOR_SPEED = 620.0
BODY_ANGULAR_DRAG = 3.0
SUSPENSION_FREQUENCY = 3.0
SUSPENSION_DAMPING = 0.8

TEMPLATES = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))


def tune(text):
    # Only the values change, so each file keeps its own layout.
    def value(key, number):
        nonlocal text
        text, count = re.subn(rf'("{key}":\s*)-?[0-9.eE+-]+', rf"\g<1>{number}", text)
        return count
    if value("torque", TORQUE) != 1:
        raise ValueError("expected one CarController torque")
    # The body's rigid body comes first, before the wheels' own.
    text, count = re.subn(r'("angularDrag":\s*)[0-9.]+', rf"\g<1>{BODY_ANGULAR_DRAG}", text, count=1)
    if count != 1:
        raise ValueError("expected the body's angularDrag")
    # A car built to drive the other way turns its motors the other way.
    text, count = re.subn(r'("maxSpeed":\s*)(-?)[0-9.]+', rf"\g<1>\g<2>{MOTOR_SPEED}", text)
    if count != 1:
        raise ValueError("expected one CarController maxSpeed")
    if value("frequency", SUSPENSION_FREQUENCY) != 2 or value("dampingRatio",
                                                               SUSPENSION_DAMPING) != 2:
        raise ValueError("expected two wheel joints")
    return text


def main():
    paths = sorted(glob.glob(os.path.join(TEMPLATES, "car_*.json")) +
                   glob.glob(os.path.join(TEMPLATES, "green_car*.json")))
    for path in paths:
        with open(path) as f:
            text = f.read()
        try:
            tuned = tune(text)
        except ValueError as e:
            raise SystemExit(f"{path}: {e}")
        if tuned != text:
            with open(path, "w") as f:
                f.write(tuned)


if __name__ == "__main__":
    main()
