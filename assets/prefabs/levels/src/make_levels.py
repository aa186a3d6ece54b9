"""The shipped levels and the stroke that wins each of them.

    python3 assets/prefabs/levels/src/make_levels.py [level-N | bonus-B ...]

rewrites assets/prefabs/levels/*.json, assets/catalogue.json and tests/levels/solutions/*.json
(edit the levels here, not in the JSON). Pieces are instances of the templates in
assets/prefabs/templates with their changed fields as overrides; the cannons, aimed by turning
their barrel, are written out in full, so run this again after the cannon template changes.
Each solution was found by playing its level through the headless driver; change a level and
find its solution again (tests/levels/LevelSolutionsTest replays the solutions and the wrong
lines).

World units: the camera shows x -5.4..5.4 and y -9.6..9.6; the title and buttons take the top
~2.5 m and the skip offer the bottom ~3 m, so the action stays between y -6 and 6.5. A car is
2.1 m long and stands with its wheels on its spawn point; a goal's flag reaches 2 m to its
right and its cloth a little further, so goals on the right stand at x <= 3.2.
"""
import json
import math
import os
import sys

from level_kit import *

ROOT = os.path.normpath(os.path.join(ASSETS, ".."))

SOLUTION_DIR = os.path.join(ROOT, "tests", "levels", "solutions")
R = -2.0  # the road of the first levels

@L("level-1")
def level1():
    """A gap in the road: the first line is a bridge. The car waits on a kerb as high as a line
    is thick, so a bridge that comes to rest at the kerb's foot carries on flush with it: a car
    waiting on the road itself meets the line's end as a step it cannot climb from rest."""
    return level("Level 1", [
        group("Ground", [
            ground("kerb", -6.7, 4, R + 0.2, "grass", left_cap=False, order=5),
            ground("left", -3.5, 2, R, "grass", left_cap=False),
            ground("right", 1.5, 5, R, "grass", right_cap=False),
        ]),
        spawn("Spawn", [-3.9, R + 0.2]),
        goal("Goal", [3.2, R]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Draw a bridge for the car!")

@L("level-2")
def level2():
    """The flag is on a ledge across a gap: a ramp, not a bridge. The car waits a little back
    from the gap, so a ramp's foot that slides back on the road does not jam against it."""
    return level("Level 2", [
        group("Ground", [
            ground("low", -6.5, 5, -2.5, "grass", left_cap=False),
            ground("high", 1.5, 5, -1.3, "grass", right_cap=False),
        ]),
        spawn("Spawn", [-4.3, -2.5]),
        goal("Goal", [3.2, -1.3]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Draw a ramp up to the flag!")

@L("level-3")
def level3():
    """Spikes drop the moment the car starts: a roof resting on the two pillars."""
    r = -4.0
    return level("Level 3", [
        group("Ground", [ground("road", -6.5, 13, r, "grass", left_cap=False, right_cap=False)]),
        block("PillarLeft", [-4.9, r + 1.2], [1, 2.4]),
        block("PillarRight", [4.9, r + 1.2], [1, 2.4]),
        block("Beam", [0.2, r + 5.9], [6, 0.8]),
        piece("spike_row", "SpikesLeft", [-1.0, r + 5.05]),
        piece("spike_row", "SpikesRight", [1.3, r + 5.05]),
        spawn("Spawn", [-3.2, r]),
        goal("Goal", [2.9, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Build a roof over the road!")

@L("level-4")
def level4():
    """The car presses a button that drops spikes through a hole in the tunnel roof: a lid. Two
    kerbs frame the hole, so the lid must be drawn to fit between them."""
    r = -4.0
    return level("Level 4", [
        group("Ground", [ground("road", -6.5, 13, r, "grass", left_cap=False, right_cap=False,
                               notches=[(-2.1, 1.0, 0.3)])]),
        block("CeilingLeft", [-3.7, r + 3.5], [5.6, 1.0]),
        block("CeilingRight", [4.1, r + 3.5], [4.8, 1.0]),
        block("KerbLeft", [-1.55, r + 4.25], [0.4, 0.5]),
        block("KerbRight", [2.35, r + 4.25], [0.4, 0.5]),
        block("Beam", [0.4, r + 7.6], [3.0, 0.6]),
        piece("spike_row", "Spikes", [0.4, r + 6.85],
              fields={":CellingSpike": {"isDropOnTrigger": True}}),
        button("Button", [-1.6, r], push=[("Spikes", "DropSpikes")]),
        spawn("Spawn", [-4.0, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Cover the hole!")

@L("level-5")
def level5():
    """A cannon fires at the car's back when play starts: a wall behind it. The cannon sits
    under a brick roof that reaches nearly to the car, so the wall has a narrow slot to stand in:
    a wall drawn onto the roof or at the muzzle stops nothing."""
    r = -4.0
    edge = -3.85  # the roof's end, a little past the muzzle
    return level("Level 5", [
        group("Ground", [ground("road", -6.5, 13, r, "desert", left_cap=False, right_cap=False)]),
        piece("cannon", "Cannon", [-4.7, r],
              fields={"cannon_body:CanonBarrel": {"isAutoFireAfterDraw": True}},
              nodes={"cannon_body": {"rotation": -90}}),
        block("Bunker", [(edge - 5.5) / 2, r + 1.3], [edge + 5.5, 0.4]),
        spawn("Spawn", [-2.5, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Watch your back!")

@L("level-6")
def level6():
    """A barrel sits in the road and explodes at a touch: an arch over it."""
    r = -4.0
    return level("Level 6", [
        group("Ground", [ground("road", -6.5, 13, r, "desert", left_cap=False, right_cap=False)]),
        piece("barrel", "Barrel", [0.2, r + 0.48]),
        spawn("Spawn", [-3.6, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Don't touch the barrel!")

@L("level-7")
def level7():
    """The car switches on a laser over a gap as it starts: a bridge that dips under it."""
    r = -2.0
    return level("Level 7", [
        group("Ground", [
            ground("left", -6.8, 4, r, "desert", left_cap=False, notches=[(-4.3, 1.0, 0.3)]),
            ground("right", 2.2, 4, r, "desert", right_cap=False),
        ]),
        piece("laser", "Laser", [-0.3, r + 2.52], fields={":LazerTrap": {"isTriggerable": True}}),
        button("Button", [-3.8, r], push=[("Laser", "LazerOn")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Duck under the laser!")

@L("level-8")
def level8():
    """A no-draw area over the pit: a line dropped on the far button raises the lift. The button
    stands on a terrace past the flag between two men, so the line must fit between them."""
    r = -2.0
    return level("Level 8", [
        group("Ground", [
            ground("left", -6.0, 5, r, "snow", left_cap=False),
            ground("right", 1.0, 2, r, "snow"),
            # The car stops against the terrace's face after the flag, short of the men.
            ground("terrace", 2.7, 3, r + 0.6, "snow", right_cap=False, notches=[(3.5, 1.0, 0.3)]),
        ]),
        block("Stem", [0.0, (r - 2.78 - 10.0) / 2], [1.0, 10.0 + r - 2.78]),
        piece("push_bar", "Lift", [0.0, r - 2.78]),
        {"name": "PitKill", "tag": "KILLZONE", "position": [0.0, r - 1.2], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2.0, 0.6]}]},
        nodraw("NoDraw", [0.0, (r - 2.2 + 7.2) / 2], [2.6, 7.2 - r + 2.2]),
        button("Button", [4.0, r + 0.6], push=[("Lift", "DoLift")]),
        piece("stickman", "ManLeft", [3.1, r + 0.6]),
        piece("stickman", "ManRight", [4.9, r + 0.6]),
        spawn("Spawn", [-3.6, r]),
        goal("Goal", [1.4, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Press the button to raise the lift!")

@L("level-9")
def level9():
    """A man stands below the ledge with the flag: a ramp high enough to clear his head."""
    r = -3.0
    return level("Level 9", [
        group("Ground", [
            ground("low", -6.5, 9, r, "snow", left_cap=False),
            ground("high", 2.0, 5, r + 2.0, "snow", right_cap=False),
        ]),
        piece("stickman", "Stickman", [1.0, r]),
        spawn("Spawn", [-4.2, r]),
        goal("Goal", [3.2, r + 2.0]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Don't hurt him!")

@L("level-10")
def level10():
    """Caught between two green cars: one comes the other way, the other follows close behind.
    A post planted in the slot stops the one ahead; the one behind never catches a car that
    keeps going. The flag stands just short of the slot and the road is slippery for a line, so
    a post anywhere else is pushed back into the car before it gets there, and a line that
    slows the car lets the follower catch it."""
    r = -4.0
    return level("Level 10", [
        group("Ground", [
            ground("road", -6.5, 13, r, "snow", left_cap=False, right_cap=False,
                   notches=[(2.6, 0.4, 0.6)]),
        ]),
        block("Slot", [2.8, r - 0.3], [0.4, 0.6], sprite="tile_snow_fill", order=5, collider=False,
              extra={"color": "#8d94c4"}),
        piece("green_car_reverted", "GreenCar", [4.3, r]),
        piece("green_car", "Chaser", [-4.28, r]),
        spawn("Spawn", [-2.0, r]),
        goal("Goal", [2.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Stop the green car ahead!")

@L("level-11")
def level11():
    """Two cars, two roads: the lower bridge also holds the button that lifts the upper one."""
    low, up = -4.0, 0.5
    return level("Level 11", [
        group("Ground", [
            ground("lowLeft", -6.5, 5, low, "grass", left_cap=False),
            ground("lowRight", 1.5, 5, low, "grass", right_cap=False, notches=[(1.6, 1.0, 0.3)]),
        ]),
        # The pit is wider than a car, so a car that reaches it before the lift falls in.
        block("UpperLeft", [-3.75, up - 0.5], [5.0, 1.0]),
        block("UpperRight", [3.75, up - 0.5], [5.0, 1.0]),
        piece("push_bar", "Lift", [0.0, up - 2.78], scale=[1.4, 1.0]),
        {"name": "PitKill", "tag": "KILLZONE", "position": [0.0, up - 1.2], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2.5, 0.6]}]},
        button("Button", [2.1, low], push=[("Lift", "DoLift")]),
        spawn("SpawnTop", [-3.6, up]),
        spawn("SpawnBottom", [-3.6, low]),
        goal("GoalTop", [3.2, up]),
        goal("GoalBottom", [3.2, low]),
        kill_floor(),
    ], [("SpawnTop", "GoalTop"), ("SpawnBottom", "GoalBottom")])

@L("level-12")
def level12():
    """Driving left over a saw; leaving the button fires a laser and a cannon: an arch
    whose end holds the button down."""
    r = -2.5
    return level("Level 12", [
        group("Ground", [
            ground("left", -6.2, 5, r, "grass", left_cap=False),
            ground("right", 1.2, 5, r, "grass", right_cap=False, notches=[(1.9, 1.0, 0.3)]),
        ]),
        piece("saw", "Saw", [0.0, r + 0.25]),
        piece("laser", "Laser", [-2.0, r + 1.6], fields={":LazerTrap": {"isTriggerable": True}}),
        block("Shelf", [-4.5, 1.1], [1.6, 0.4]),
        piece("cannon", "Cannon", [-4.5, 1.3], nodes={"cannon_body": {"rotation": -123}}),
        button("Button", [2.4, r], tap_and_push=True,
               exit=[("Laser", "LazerOn"), ("Cannon/cannon_body", "FireCannon")]),
        spawn("Spawn", [4.3, r], direction="REVERTED"),
        goal("Goal", [-4.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")])

@L("bonus-1")
def bonus1():
    """A tunnel with two holes, a barrel dropped by the car's button and spikes: one long lid."""
    r = -4.0
    top = r + 3.0  # the tunnel roof's underside
    return level("Bonus 1", [
        group("Ground", [ground("road", -6.5, 13, r, "grass", left_cap=False, right_cap=False,
                                notches=[(-3.1, 1.0, 0.3)])]),
        block("RoofLeft", [-3.95, top + 0.5], [5.1, 1.0]),
        block("RoofMiddle", [0.8, top + 0.5], [1.4, 1.0]),
        block("RoofRight", [5.15, top + 0.5], [2.7, 1.0]),
        block("BeamLeft", [-0.65, top + 4.4], [1.8, 0.6]),
        block("BeamRight", [2.65, top + 5.0], [2.6, 0.6]),
        piece("barrel", "Barrel", [-0.65, top + 3.62],
              fields={":TNTBarrelBomb": {"isDetonateOnDrop": True}}),
        piece("spike_row", "Spikes", [2.65, top + 4.25]),
        button("Button", [-2.6, r], push=[("Barrel", "DropBarrel")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], bonus=True)


@L("level-13")
def level13():
    """A gap, and the green car coming the other way over it: a bridge whose far end stands
    up as a post between the flag and the green car."""
    r = -3.0
    return level("Level 13", [
        group("Ground", [
            ground("left", -6.5, 5, r, "grass", left_cap=False),
            ground("right", 0.5, 6, r, "grass", right_cap=False),
        ]),
        piece("green_car_reverted", "GreenCar", [4.3, r]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [1.6, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="One line, two jobs!")


@L("level-14")
def level14():
    """A cannon across the gap fires at the car as it starts: the bridge must also be a shield
    that turns the ball away."""
    r = -3.0
    return level("Level 14", [
        group("Ground", [
            ground("left", -6.5, 5, r, "desert", left_cap=False),
            ground("right", 1.5, 5, r, "desert", right_cap=False),
        ]),
        block("Shelf", [4.4, r + 2.2], [1.6, 0.4]),
        piece("cannon", "Cannon", [4.4, r + 2.4],
              fields={"cannon_body:CanonBarrel": {"isAutoFireAfterDraw": True}},
              nodes={"cannon_body": {"rotation": 100}}),
        spawn("Spawn", [-4.0, r]),
        goal("Goal", [2.6, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Turn the cannon ball away!")


@L("level-15")
def level15():
    """A man stands on an island between two gaps: a flat bridge knocks him over; the bridge
    must arch over his head."""
    r = -3.2
    return level("Level 15", [
        group("Ground", [
            ground("left", -6.5, 5, r, "snow", left_cap=False),
            ground("island", -0.5, 1, r, "snow"),
            ground("right", 1.5, 5, r, "snow", right_cap=False),
        ]),
        piece("stickman", "Stickman", [0.0, r]),
        spawn("Spawn", [-4.0, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Mind his head!")

@L("level-16")
def level16():
    """A barrel stands on the far side of the gap where a bridge would land: one long arch
    over the gap and the barrel together."""
    r = -3.0
    return level("Level 16", [
        group("Ground", [
            ground("left", -6.5, 5, r, "desert", left_cap=False),
            ground("right", 0.5, 6, r, "desert", right_cap=False),
        ]),
        piece("barrel", "Barrel", [1.2, r + 0.48]),
        spawn("Spawn", [-4.2, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Over the gap and the barrel!")


@L("level-17")
def level17():
    """A cannon fires at the car's back and spikes fall on it as it starts: a wall behind the
    car that bends forward into a roof over it."""
    r = -4.0
    return level("Level 17", [
        group("Ground", [ground("road", -6.5, 13, r, "grass", left_cap=False, right_cap=False)]),
        piece("cannon", "Cannon", [-4.9, r],
              fields={"cannon_body:CanonBarrel": {"isAutoFireAfterDraw": True}},
              nodes={"cannon_body": {"rotation": -90}}),
        block("Beam", [-1.2, r + 5.9], [3.0, 0.6]),
        piece("spike_row", "Spikes", [-1.2, r + 5.05]),
        spawn("Spawn", [-2.0, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Guard your back and your roof!")

@L("level-18")
def level18():
    """The green car waits behind a wall, under the ledge with the flag: a ramp onto the wall
    alone drops the car onto it; the ramp must go on as a bridge over it to the ledge."""
    r = -4.0
    return level("Level 18", [
        group("Ground", [
            ground("road", -6.5, 9, r, "snow", left_cap=False),
            ground("ledge", 2.9, 4, r + 1.3, "snow", right_cap=False),
        ]),
        block("Wall", [0.0, r + 0.55], [0.6, 1.1], tag="Ground"),
        piece("green_car_reverted", "GreenCar", [1.6, r]),
        spawn("Spawn", [-4.0, r]),
        goal("Goal", [3.2, r + 1.3]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Leave him behind the wall!")


@L("bonus-2")
def bonus2():
    """Two gaps and an island between them: one long bridge resting on the island."""
    r = -3.0
    return level("Bonus 2", [
        group("Ground", [
            ground("left", -6.5, 4, r, "grass", left_cap=False),
            ground("island", -1.0, 2, r, "grass"),
            ground("right", 3.0, 4, r, "grass", right_cap=False),
        ]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], bonus=True)

@L("level-19")
def level19():
    """The car's button drops a barrel onto it, and no line can be drawn under the barrel: a
    line dropped on the button sets the barrel off while the car is still far away."""
    r = -4.0
    return level("Level 19", [
        group("Ground", [ground("road", -6.5, 13, r, "desert", left_cap=False, right_cap=False,
                                notches=[(-1.7, 1.0, 0.3)], tag="Ground")]),
        block("Beam", [1.6, r + 3.4], [1.6, 0.6]),
        piece("barrel", "Barrel", [1.6, r + 2.62],
              fields={":TNTBarrelBomb": {"isDetonateOnDrop": True}}),
        nodraw("NoDraw", [1.0, r + 1.1], [5.6, 2.2]),
        button("Button", [-1.2, r], push=[("Barrel", "DropBarrel")]),
        spawn("Spawn", [-4.2, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Set it off early!")

@L("level-20")
def level20():
    """Two cars set each other's traps off. The lower car drives over a button that raises the
    lift in the upper road; the upper car, once over the lift, drives over a button that fires
    the cannon at the lower car as it crosses its gap. One line: the lower car's bridge, rising
    at its far end into a shield that turns the ball away."""
    low, up = -4.0, 0.5
    return level("Level 20", [
        group("Ground", [
            ground("lowLeft", -6.5, 6, low, "desert", left_cap=False, bottom=-10.0,
                   notches=[(-2.6, 1.0, 0.3)]),
            ground("lowRight", 1.5, 5, low, "desert", right_cap=False),
            ground("upLeft", -6.25, 5, up, "desert", left_cap=False, bottom=up - 1.0),
            ground("upRight", 1.25, 5, up, "desert", right_cap=False, bottom=up - 1.0,
                   notches=[(1.6, 1.0, 0.3)]),
        ]),
        piece("push_bar", "Lift", [0.0, up - 2.78], scale=[1.4, 1.0]),
        {"name": "PitKill", "tag": "KILLZONE", "position": [0.0, up - 1.2], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2.5, 0.6]}]},
        block("Shelf", [4.4, low + 2.2], [1.6, 0.4]),
        piece("cannon", "Cannon", [4.4, low + 2.4], nodes={"cannon_body": {"rotation": 100}}),
        button("LiftButton", [-2.1, low], push=[("Lift", "DoLift")]),
        button("CannonButton", [2.1, up], push=[("Cannon/cannon_body", "FireCannon")]),
        spawn("SpawnTop", [-4.0, up]),
        spawn("SpawnBottom", [-4.3, low]),
        goal("GoalTop", [3.2, up]),
        goal("GoalBottom", [2.6, low]),
        kill_floor(),
    ], [("SpawnTop", "GoalTop"), ("SpawnBottom", "GoalBottom")],
        custom_text="The top car fires the cannon!")

# The stroke that wins each level, found by playing it; the level test replays them.
SOLUTIONS.update({
    "level-1": ([[-2.35, -1.65], [2.6, -1.65]], 0.5),
    "level-2": ([[-2.7, -2.15], [-1.5, -1.88], [1.4, -1.05], [2.6, -1.03]], 0.5),
    "level-3": (raised([[-5.2, -1.35], [5.2, -1.35]], 0.15), 1.0),
    "level-4": ([[-1.15, 0.3], [1.95, 0.3]], 0.4),
    "level-5": ([[-3.65, -2.2], [-3.65, -3.85]], 0.4),
    "level-6": (raised(bump(-3.0, 3.4, -3.86, -3.86, 1.1), 0.15), 0.6),
    "level-7": (raised(bump(-3.4, 3.4, -1.82, -1.82, -0.6, 20), 0.1), 0.8),
    "level-8": ([[3.65, -1.15], [4.35, -1.15]], 0.3),
    "level-9": ([[-3.1, -2.8], [2.3, -0.75]], 0.6),
    "level-10": ([[2.8, -2.4], [2.8, -4.45]], 0.4),
    "level-11": (raised([[-2.5, -3.92], [2.5, -3.92]], 0.16), 0.5),
    "level-12": ([[3.2, -2.32]] + bump(2.4, -2.6, -2.32, -2.32, 0.8), 0.7),
    "bonus-1": ([[-2.0, 0.15], [4.2, 0.15]], 0.6),
    "level-13": (raised([[-3.4, -2.88], [2.6, -2.88], [2.6, -1.88]], 0.08), 0.6),
    "level-14": (raised([[-3.0, -2.8], [2.6, -2.8], [3.5, 0.0]], 0.08), 0.6),
    "level-15": (raised(bump(-3.1, 3.1, -3.0, -3.0, 1.6, 20), 0.08), 0.6),
    "level-16": (raised(bump(-3.6, 3.2, -2.88, -2.88, 1.2, 20), 0.15), 0.6),
    "level-17": ([[-3.3, -3.88], [-3.3, -2.3], [0.0, -2.3]], 0.6),
    "level-18": ([[-3.4, -3.88], [-0.1, -2.45], [3.3, -2.45]], 0.6),
    "bonus-2": (raised([[-3.4, -2.88], [3.8, -2.88]], 0.15), 0.6),
    "level-19": ([[-1.6, -1.6], [-0.8, -1.6]], 0.3),
    "level-20": ([[-3.2, -3.78], [2.6, -3.78], [3.4, -1.2]], 0.6),
})

# Solutions the car does not drive along as a road (a weight dropped on a button that the car
# then bumps over), with why; the level test does not hold them to keeping both wheels down.
ROUGH.update({
    "level-19": "the line is a weight on the button; the car bumps over it",
})

# Lines a player might try first that must not win, one or two a level; the test plays them too.
WRONG_LINES.update({
    "level-1": [("a bridge too short to reach both sides", [[-1.2, -1.8], [1.0, -1.8]], 0.3)],
    "level-2": [("a flat bridge to the foot of the ledge", [[-2.6, -2.3], [1.4, -2.3]], 0.4),
                ("a ramp that stops short of the ledge", [[-2.8, -2.25], [0.6, -1.5]], 0.4)],
    "level-3": [("a roof on one pillar only", [[-5.2, -1.35], [0.0, -1.35]], 0.5)],
    "level-4": [("a line in the hole, not over it", [[-0.5, -0.6], [1.5, -0.6]], 0.3),
                ("a lid too short to reach across", [[-1.15, 0.3], [1.2, 0.3]], 0.3)],
    "level-5": [("a line in front of the car", [[0.0, -3.8], [1.0, -3.8]], 0.3),
                ("a wall on the roof over the cannon", [[-4.25, -1.6], [-4.25, -3.85]], 0.3),
                ("a wall down from the roof's end", [[-3.9, -2.2], [-3.9, -3.85]], 0.3)],
    "level-6": [("a plank on the barrel", [[-1.0, -3.4], [1.4, -3.4]], 0.3)],
    "level-7": [("a flat bridge through the laser", [[-3.0, -1.8], [2.6, -1.8]], 0.5),
                ("a bridge that dips too little", bump(-3.4, 3.4, -1.82, -1.82, -0.3, 12), 0.6)],
    "level-8": [("a bridge over the pit", [[-1.8, -1.8], [1.5, -1.8]], 0.4),
                ("a line over the button as wide as the terrace", [[2.9, -1.15], [5.1, -1.15]], 0.4)],
    "level-9": [("a ramp that grazes his head", [[-3.1, -2.8], [1.9, -1.5]], 0.6)],
    "level-10": [("a bridge, nothing in the green car's way", [[-1.5, -3.8], [0.5, -3.8]], 0.3),
                 ("a post on the road short of the slot", [[2.2, -2.4], [2.2, -3.85]], 0.3),
                 ("a wall against the green car behind", [[-3.2, -2.4], [-3.2, -3.85]], 0.3)],
    "level-11": [("the lower bridge alone, short of the button", [[-2.3, -3.85], [1.4, -3.85]],
                  0.4)],
    "level-12": [("a flat bridge over the saw", [[1.4, -2.3], [-1.4, -2.3]], 0.4)],
    "bonus-1": [("a lid on the barrel's shaft only", [[-2.0, 0.15], [0.6, 0.15]], 0.4)],
    "level-13": [("a bridge, nothing in the green car's way", [[-3.4, -2.88], [1.4, -2.88]], 0.4),
                 ("a post alone, no bridge", [[2.5, -2.8], [2.5, -1.8]], 0.3)],
    "level-14": [("a flat bridge", [[-2.6, -2.8], [2.2, -2.8]], 0.4),
                 ("a shield with no bridge", [[2.0, -2.8], [3.0, 0.0]], 0.4)],
    "level-15": [("a flat bridge over both gaps", [[-2.6, -3.0], [2.6, -3.0]], 0.4),
                 ("an arch that grazes his head", bump(-2.8, 2.8, -3.0, -3.0, 1.1), 0.5)],
    "level-16": [("a flat bridge to the barrel", [[-3.4, -2.88], [2.4, -2.88]], 0.4),
                 ("an arch that lands on the barrel", bump(-3.6, 1.2, -2.88, -2.88, 1.0), 0.5)],
    "level-17": [("a roof with nothing behind the car", [[-3.5, -2.5], [0.5, -2.5]], 0.4),
                 ("a wall behind the car alone", [[-3.4, -2.5], [-3.4, -3.88]], 0.3)],
    "level-18": [("a ramp onto the wall", [[-3.4, -3.88], [-0.1, -2.75]], 0.4),
                 ("a bridge from the wall to the ledge, no ramp", [[-0.1, -2.45], [3.3, -2.45]],
                  0.4)],
    "bonus-2": [("a bridge over the first gap only", [[-3.4, -2.88], [0.3, -2.88]], 0.4)],
    "level-19": [("a wall that stops the car short of the barrel", [[-2.2, -2.4], [-2.2, -3.85]], 0.3),
                 ("a lid over the barrel's beam", [[0.4, -0.2], [2.8, -0.2]], 0.3)],
    "level-20": [("a bridge for the lower car", [[-3.2, -3.85], [2.6, -3.85]], 0.5),
                 ("level 13's bridge and post", [[-3.2, -3.85], [2.6, -3.85], [2.6, -2.6]], 0.5),
                 ("a bridge over the upper road's pit", [[-1.4, 0.6], [1.4, 0.6]], 0.4)],
})

# Later levels live in a module per ten levels; importing one registers its levels.
import levels_21_30  # noqa: E402,F401
# Before levels_31_40, whose check that levels 21 to 30 are all there covers 33 and 37 too.
import levels_crossing  # noqa: E402,F401
import levels_31_40  # noqa: E402,F401


def main(keys):
    out = os.path.join(ASSETS, "prefabs", "levels")
    for k in keys or LEVELS:
        write(f"{out}/{k}.json", LEVELS[k]())
    entries = {}
    for k in sorted(LEVELS, key=lambda s: (s.startswith("bonus"), int(s.split("-")[1]))):
        n = k.split("-")[1]
        addr = (f"Assets/Prefabs/LevelBonus/Level {n}.prefab" if k.startswith("bonus")
                else f"Assets/Prefabs/Level/Level {n}.prefab")
        entries[addr] = f"prefabs/levels/{k}.json"
    with open(os.path.join(ASSETS, "catalogue.json"), "w") as f:
        f.write(json.dumps({"entries": entries}, indent=2) + "\n")
    os.makedirs(SOLUTION_DIR, exist_ok=True)
    for k, (points, seconds) in SOLUTIONS.items():
        wrong = [{"why": why, "points": p, "seconds": t} for why, p, t in WRONG_LINES.get(k, [])]
        solution = {"points": points, "seconds": seconds, "wrong": wrong}
        if k in ROUGH:
            solution["rough"] = ROUGH[k]
        with open(f"{SOLUTION_DIR}/{k}.json", "w") as f:
            f.write(dumps(solution) + "\n")

if __name__ == "__main__":
    main(sys.argv[1:])

