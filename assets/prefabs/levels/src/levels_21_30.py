"""Levels 21 to 30 and bonus level 3 (it follows level 29), their solutions and the
tempting lines that lose. make_levels.py imports this module; see its notes on world units."""
from level_kit import *  # noqa: F401,F403


@L("level-21")
def level21():
    """The car's own button, just ahead of it, switches on two lasers over the gap, one rising
    from the pit and one hanging from above: the bridge must arch through the window between
    the beams, neither flat nor high."""
    r = -3.0
    return level("Level 21", [
        group("Ground", [
            ground("left", -6.5, 5, r, "grass", left_cap=False, notches=[(-3.2, 1.0, 0.3)]),
            ground("right", 1.5, 5, r, "grass", right_cap=False),
        ]),
        piece("laser", "LaserLow", [0.0, r + 0.15], fields={":LazerTrap": {"isTriggerable": True}}),
        piece("laser", "LaserHigh", [0.0, r + 4.0], fields={":LazerTrap": {"isTriggerable": True}}),
        button("Button", [-2.7, r], push=[("LaserLow", "LazerOn"), ("LaserHigh", "LazerOn")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Your car switches them on!")



@L("level-22")
def level22():
    """The green car comes down from a high shelf and would drop in front of the car on the
    road below: a bridge carries it over to the far shelf, and the car drives under it."""
    low, right, left = -4.0, 0.0, -1.2
    return level("Level 22", [
        group("Ground", [ground("road", -6.5, 13, low, "snow", left_cap=False, right_cap=False)]),
        block("ShelfLeft", [-4.5, left - 0.5], [4.0, 1.0]),
        block("ShelfRight", [4.9, right - 0.5], [3.2, 1.0]),
        piece("green_car_reverted", "GreenCar", [4.3, right]),
        spawn("Spawn", [-4.2, low]),
        goal("Goal", [3.2, low]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Carry him over!")

SOLUTIONS.update({
    "level-22": (raised([[3.6, 0.12], [-2.8, -1.08]], 0.08), 0.6),
    "level-21": (raised(bump(-2.6, 2.8, -2.88, -2.88, 1.15, 20), 0.08), 0.6),
})
WRONG_LINES.update({
    "level-22": [("a post on the shelf's edge", [[3.5, 1.4], [3.5, 0.1]], 0.3),
                 ("a roof over the car", [[-2.0, -2.3], [2.5, -2.3]], 0.4),
                 ("a bridge that stops short", [[3.6, 0.12], [0.5, -0.3]], 0.4)],
    "level-21": [("a flat bridge through the beam", [[-2.4, -2.88], [2.6, -2.88]], 0.4),
                 ("a high arch into the upper beam",
                  raised(bump(-2.6, 2.8, -2.88, -2.88, 1.6, 20), 0.08), 0.6)],
})
