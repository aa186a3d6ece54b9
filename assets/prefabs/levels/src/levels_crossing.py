"""Levels 33 and 37: two cars whose paths cross, and one line that is a road for one of them
and a roof for the other. Their solutions and the tempting lines that lose; make_levels.py
imports this module, see its notes on world units."""
from level_kit import *  # noqa: F401,F403
from levels_21_30 import rise


@L("level-33")
def level33():
    """Two cars cross: the upper one drives right over a gap up to its flag, the lower one
    waits in a pit under the flag's ledge until the upper car's button lifts it out, and then
    drives left under the gap. The same button drops spikes into the gap: the upper car's
    ramp is the lower car's roof, and it must stop short of the button, or the spikes come
    down on the upper car as it crosses."""
    low, left, right = -3.5, -0.6, 0.2
    edge = -0.6  # where the far side begins: a step a line's thickness low, then the ledge
    sy = 1.0
    pit = 2.5 + 1.28  # the lift's middle: its bar fills the pit at the road's end
    y0 = low - (0.98 + 0.18) * sy - 1.62 * sy  # the housing: the bar starts 1.62 m down
    return level("Level 33", [
        group("Ground", [
            ground("road", -6.5, 9, low, "grass", left_cap=False),
            ground("roadEnd", pit + 1.28, 2, low, "grass", right_cap=False),
            ground("shelf", -6.5, 4, left, "grass", left_cap=False, bottom=left - 0.8),
            # A line lying on the step is flush with the ledge, so the car rolls off it
            # without a bump; the button lies just past it.
            ground("step", edge, 1, right - 0.3, "grass", right_cap=False, bottom=right - 1.1),
            ground("ledge", edge + 1.0, 6, right, "grass", left_cap=False, right_cap=False,
                   bottom=right - 0.8, notches=[(edge + 0.9, 1.0, 0.3)]),
        ]),
        block("Stem", [pit, (y0 - 10.0) / 2], [1.2, 10.0 + y0]),
        piece("push_bar", "Lift", [pit, y0], scale=[1.6, sy],
              fields={":TrapPushBar": {"timeLift": 1.0}}),
        block("Beam", [-1.55, 3.45], [2.4, 0.5]),
        piece("spike_row", "Spikes", [-1.55, 2.8],
              fields={":CellingSpike": {"isDropOnTrigger": True}}),
        button("Button", [edge + 1.4, right], push=[("Spikes", "DropSpikes"), ("Lift", "DoLift")]),
        spawn("SpawnTop", [-4.3, left]),
        spawn("SpawnBottom", [pit, low - 1.62 * sy], direction="REVERTED"),
        goal("GoalTop", [2.6, right]),
        goal("GoalBottom", [-4.4, low]),
        kill_floor(),
    ], [("SpawnTop", "GoalTop"), ("SpawnBottom", "GoalBottom")],
        custom_text="A road above, a roof below!")


@L("level-37")
def level37():
    """The road looks whole, but the plate in it is a trapdoor the car's own button opens
    under it: a bridge over the plate."""
    r = -3.0
    return level("Level 37", [
        group("Ground", [
            ground("left", -6.5, 5, r, "snow", left_cap=False, notches=[(-2.9, 1.0, 0.3)]),
            ground("right", 1.5, 5, r, "snow", right_cap=False),
        ]),
        block("Stem", [0.0, (r - 2.78 - 10.0) / 2], [1.0, 10.0 + r - 2.78]),
        piece("push_bar", "Trapdoor", [0.0, r - 2.78], scale=[1.8, 1.0],
              fields={":TrapPushBar": {"liftType": "DOWN"}}),
        {"name": "PitKill", "tag": "KILLZONE", "position": [0.0, r - 1.2], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2.9, 0.6]}]},
        button("Button", [-2.4, r], push=[("Trapdoor", "DoLift")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Is the road really whole?")


SOLUTIONS.update({
    "level-33": (raised(rise(-3.1, -0.6, -0.6, -0.1) + [[0.3, -0.1]], 0.25), 0.5),
    "level-37": (raised([[-3.2, -2.88], [2.4, -2.88]], 0.08), 0.5),
})
WRONG_LINES.update({
    "level-33": [("a ramp up onto the ledge, over the button", [[-3.3, -0.5], [-0.6, 0.35], [1.9, 0.35]],
                  0.5),
                 ("a roof over the lower car, no road for the upper one", [[-3.2, -2.2], [0.5, -2.2]],
                  0.4),
                 ("a flat bridge into the step", [[-3.3, -0.45], [0.3, -0.45]], 0.4)],
    "level-37": [("a plank on the trapdoor, which falls with it", [[-1.0, -2.8], [1.0, -2.8]], 0.3),
                 ("a line on the button", [[-2.8, -2.5], [-2.0, -2.5]], 0.3)],
})
