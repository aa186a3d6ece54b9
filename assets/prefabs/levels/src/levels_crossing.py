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
    """The cars meet head on: the left one must get to the flag behind the right one, and the
    right one's flag is down in the pit between them. A bridge over the pit only brings them
    together on it; the line must be an overpass that leaves the pit's edge open, runs over
    the other car's roof and under the low roof above it, and comes down behind it."""
    r, high = -2.0, -1.4  # the right road, and the left one a little higher
    low = r - 1.6  # the pit's floor: the flag's reach comes up to the road's edge
    roof = 0.5  # the low roof's underside: a line and a car fit over the other car, just
    return level("Level 37", [
        group("Ground", [
            ground("left", -6.5, 4, high, "desert", left_cap=False),
            ground("pit", -2.5, 2, low, "desert", left_cap=False, right_cap=False),
            ground("right", -0.5, 7, r, "desert", right_cap=False),
        ]),
        block("Roof", [1.2, roof + 0.4], [3.4, 0.8]),
        spawn("SpawnLeft", [-4.3, high]),
        # A car's length short of the pit: it drives under the overpass before it goes down.
        spawn("SpawnRight", [1.5, r], direction="REVERTED"),
        goal("GoalRight", [3.2, r]),
        goal("GoalPit", [-1.6, low]),
        kill_floor(),
    ], [("SpawnLeft", "GoalRight"), ("SpawnRight", "GoalPit")],
        custom_text="Over the other car, under the roof!")


SOLUTIONS.update({
    "level-33": (raised(rise(-3.1, -0.6, -0.6, -0.1) + [[0.3, -0.1]], 0.25), 0.5),
    "level-37": (raised(rise(-3.2, -1.4, -0.8, -0.88) + rise(2.7, -0.88, 4.6, -2.0, 10), 0.2), 0.7),
})
WRONG_LINES.update({
    "level-33": [("a ramp up onto the ledge, over the button", [[-3.3, -0.5], [-0.6, 0.35], [1.9, 0.35]],
                  0.5),
                 ("a roof over the lower car, no road for the upper one", [[-3.2, -2.2], [0.5, -2.2]],
                  0.4),
                 ("a flat bridge into the step", [[-3.3, -0.45], [0.3, -0.45]], 0.4)],
    "level-37": [("a bridge across the pit: the cars meet head on", [[-3.2, -1.25], [0.0, -1.85]],
                  0.4),
                 ("an overpass too high, into the low roof",
                  raised(rise(-3.2, -1.4, -0.8, -0.6) + rise(2.7, -0.6, 4.6, -2.0, 10), 0.2), 0.7),
                 ("a bridge over the pit that ends on the other car",
                  [[-3.2, -1.25], [-0.3, -1.25], [0.6, -1.85]], 0.6)],
})
