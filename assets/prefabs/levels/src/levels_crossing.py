"""Levels 33 and 37, their solutions and the tempting lines that lose. make_levels.py imports
this module; see its notes on world units."""
from level_kit import *  # noqa: F401,F403


@L("level-33")
def level33():
    """A gap with a laser standing in it, harmless until the car rolls over the button at its
    start: the bridge must arch over the laser's top."""
    r = -3.0
    return level("Level 33", [
        group("Ground", [
            ground("left", -6.5, 5, r, "grass", left_cap=False, notches=[(-3.3, 1.0, 0.3)]),
            ground("right", 1.5, 5, r, "grass", right_cap=False),
        ]),
        piece("laser", "Laser", [0.0, r + 0.75], fields={":LazerTrap": {"isTriggerable": True}}),
        button("Button", [-2.8, r], push=[("Laser", "LazerOn")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="It will not stay off!")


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
    "level-33": (raised(bump(-3.2, 3.0, -2.85, -2.85, 1.75, 20), 0.08), 0.6),
    "level-37": (raised([[-3.2, -2.88], [2.4, -2.88]], 0.08), 0.5),
})
WRONG_LINES.update({
    "level-33": [("a flat bridge through the laser, which looks off", [[-2.8, -2.85], [2.8, -2.85]],
                  0.4),
                 ("an arch too low to clear the laser", bump(-2.8, 2.8, -2.85, -2.85, 1.2), 0.5)],
    "level-37": [("a plank on the trapdoor, which falls with it", [[-1.0, -2.8], [1.0, -2.8]], 0.3),
                 ("a line on the button", [[-2.8, -2.5], [-2.0, -2.5]], 0.3)],
})
