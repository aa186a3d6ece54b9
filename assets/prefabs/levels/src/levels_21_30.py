"""Levels 21 to 30 and bonus level 3 (it follows level 29), their solutions and the
tempting lines that lose. make_levels.py imports this module; see its notes on world units."""
from level_kit import *  # noqa: F401,F403


def dip(x0, y0, x1, y1, power, n=16):
    """A stroke from (x0, y0) to (x1, y1) that keeps low and climbs late: its height grows
    as the distance along it to the `power` (a straight line at 1)."""
    return [[round(x0 + (x1 - x0) * i / n, 2), round(y0 + (y1 - y0) * (i / n) ** power, 2)]
            for i in range(n + 1)]


def rise(x0, y0, x1, y1, n=12):
    """A stroke from (x0, y0) to (x1, y1) that leaves and meets the level gently: an S, flat
    at both ends (a smoothstep)."""
    return [[round(x0 + (x1 - x0) * i / n, 2),
             round(y0 + (y1 - y0) * (3 * (i / n) ** 2 - 2 * (i / n) ** 3), 2)]
            for i in range(n + 1)]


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


@L("level-23")
def level23():
    """A saw spins where a straight ramp up to the ledge would carry the car's roof: the ramp
    must keep low under the saw and climb steeply after it."""
    r = -4.0
    return level("Level 23", [
        group("Ground", [
            ground("road", -6.5, 9, r, "desert", left_cap=False),
            ground("ledge", 2.5, 4, r + 1.4, "desert", right_cap=False),
        ]),
        block("Arm", [0.8, r + 4.3], [0.3, 3.0], sprite="wall", collider=False),
        piece("saw", "Saw", [0.8, r + 2.7]),
        spawn("Spawn", [-4.2, r]),
        goal("Goal", [3.4, r + 1.4]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Keep your head down!")


@L("level-24")
def level24():
    """The green car sits in a laser's reach across the gap, and the button that switches the
    laser on lies past the gap: the car gets there too late, so the bridge must reach on over
    the button and switch the laser on as it lands."""
    r = -3.0
    return level("Level 24", [
        group("Ground", [
            ground("left", -6.5, 4, r, "snow", left_cap=False),
            ground("right", 0.2, 7, r, "snow", right_cap=False, notches=[(0.9, 1.0, 0.3)]),
        ]),
        piece("laser", "Laser", [3.45, r + 1.5], fields={":LazerTrap": {"isTriggerable": True}}),
        button("Button", [1.4, r], push=[("Laser", "LazerOn")]),
        piece("green_car_reverted", "GreenCar", [4.3, r]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [1.6, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Switch it on in time!")


@L("level-25")
def level25():
    """A man stands on a post in the gap with his head above the road, and a laser hangs over
    him: a low arch, clear of his head and under the beam."""
    r = -3.0
    return level("Level 25", [
        group("Ground", [
            ground("left", -6.5, 5, r, "grass", left_cap=False),
            ground("right", 1.5, 5, r, "grass", right_cap=False),
        ]),
        block("Post", [0.0, (r - 0.95 - 10.0) / 2], [0.8, 10.0 + r - 0.95], sprite="wall"),
        piece("stickman", "Stickman", [0.0, r - 0.95]),
        piece("laser", "Laser", [0.0, r + 3.45]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Between his head and the beam!")


@L("level-26")
def level26():
    """The road over the pit is a trap door that the car's own button lets drop: the bridge
    must span the whole pit, resting on its edges, not on the door."""
    r = -3.0
    w = 3.4  # the trap door's width (the lift's bar, stretched)
    c = -1.5 + w / 2
    return level("Level 26", [
        group("Ground", [
            ground("left", -6.5, 5, r, "desert", left_cap=False, notches=[(-3.3, 1.0, 0.3)]),
            ground("right", -1.5 + w, 5, r, "desert", right_cap=False),
        ]),
        block("Stem", [c, (r - 2.78 - 10.0) / 2], [1.0, 10.0 + r - 2.78]),
        piece("push_bar", "TrapDoor", [c, r - 2.78], scale=[w / 1.6, 1.0],
              fields={":TrapPushBar": {"liftType": "DOWN", "timeLift": 0.5}}),
        {"name": "PitKill", "tag": "KILLZONE", "position": [c, r - 1.4], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w, 0.6]}]},
        button("Button", [-2.8, r], push=[("TrapDoor", "DoLift")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.0, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="The floor gives way!")


@L("level-27")
def level27():
    """The flag is up on a ledge whose near end is a trap door, let drop by the button at the
    ramp's foot, with spikes hanging low over it: the ramp must climb to the ledge's height
    before the door, pass over the door between it and the spikes, and land on the solid
    ledge behind it."""
    r, top = -4.0, -2.5
    w = 2.0  # the trap door's width
    edge = -0.5  # where the ledge begins
    c = edge + w / 2
    return level("Level 27", [
        group("Ground", [
            ground("road", -6.5, 6, r, "snow", left_cap=False, notches=[(-3.3, 1.0, 0.3)]),
            ground("ledge", edge + w, 7, top, "snow", right_cap=False),
        ]),
        block("Stem", [c, (top - 2.78 - 10.0) / 2], [1.0, 10.0 + top - 2.78]),
        piece("push_bar", "TrapDoor", [c, top - 2.78], scale=[w / 1.6, 1.0],
              fields={":TrapPushBar": {"liftType": "DOWN", "timeLift": 0.5}}),
        {"name": "PitKill", "tag": "KILLZONE", "position": [c, top - 1.4], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w, 0.6]}]},
        block("Beam", [c, top + 2.57], [2.4, 0.5]),
        piece("spike_row", "Spikes", [c, top + 1.92],
              fields={":CellingSpike": {"isDropOnTrigger": True}}),
        button("Button", [-2.8, r], push=[("TrapDoor", "DoLift")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.0, top]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Land past the trap door!")


@L("level-28")
def level28():
    """A barrel stands on a trap door, and the button just past them sets it off and drops the
    door: pressed by the car, the barrel goes off right behind it. The arch over the barrel,
    under the spikes, must reach on over the button, so it goes off while the car is still
    far away, and span the pit it leaves."""
    r = -3.5
    w = 2.2  # the trap door's width
    edge = -1.5
    c = edge + w / 2
    return level("Level 28", [
        group("Ground", [
            ground("left", -6.5, 5, r, "desert", left_cap=False),
            ground("right", edge + w, 6, r, "desert", right_cap=False,
                   notches=[(1.8, 1.0, 0.3)]),
        ]),
        block("Stem", [c, (r - 2.78 - 10.0) / 2], [1.0, 10.0 + r - 2.78]),
        piece("push_bar", "TrapDoor", [c, r - 2.78], scale=[w / 1.6, 1.0],
              fields={":TrapPushBar": {"liftType": "DOWN", "timeLift": 0.5}}),
        {"name": "PitKill", "tag": "KILLZONE", "position": [c, r - 1.4], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w, 0.6]}]},
        piece("barrel", "Barrel", [c, r + 0.48]),
        block("Beam", [c, r + 3.67], [2.4, 0.5]),
        piece("spike_row", "Spikes", [c, r + 3.02],
              fields={":CellingSpike": {"isDropOnTrigger": True}}),
        button("Button", [2.3, r], push=[("Barrel", "DetonateBarrel"), ("TrapDoor", "DoLift")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Set it off from afar!")


@L("level-29")
def level29():
    """A man stands at the foot of the ledge and a saw hangs over the way up: a straight ramp
    hits his head, so the ramp must climb early and bend flat before the ledge, under the
    saw."""
    r, top = -4.0, -2.3
    return level("Level 29", [
        group("Ground", [
            ground("road", -6.5, 9, r, "snow", left_cap=False),
            ground("ledge", 2.5, 4, top, "snow", right_cap=False),
        ]),
        piece("stickman", "Stickman", [1.7, r]),
        block("Arm", [0.0, r + 4.5], [0.3, 2.5], sprite="wall", collider=False),
        piece("saw", "Saw", [0.0, r + 3.25]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.3, top]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Over his head, under the saw!")


@L("bonus-3")
def bonus3():
    """Two gaps with an island between them, and the island is a trap door the car's button
    lets drop: one long bridge over the whole width, resting on the far sides."""
    r = -3.0
    w = 1.6  # the island, a trap door
    c = 0.1
    return level("Bonus 3", [
        group("Ground", [
            ground("left", -6.5, 5, r, "grass", left_cap=False, notches=[(-2.9, 1.0, 0.3)]),
            ground("right", 2.5, 4, r, "grass", right_cap=False),
        ]),
        block("Stem", [c, (r - 2.78 - 10.0) / 2], [1.0, 10.0 + r - 2.78]),
        piece("push_bar", "TrapDoor", [c, r - 2.78], scale=[w / 1.6, 1.0],
              fields={":TrapPushBar": {"liftType": "DOWN", "timeLift": 0.5}}),
        {"name": "PitKill", "tag": "KILLZONE", "position": [c, r - 1.4], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w, 0.6]}]},
        button("Button", [-2.4, r], push=[("TrapDoor", "DoLift")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], bonus=True)


@L("level-30")
def level30():
    """Everything of the last levels in one line: two lasers guard the gap with a narrow window
    between them, and the green car waits in the reach of a third laser whose button lies past
    the gap, with a man just beyond it. One low arch threads the window and reaches on over
    the button, short of the man, so the green car is gone before the car is across."""
    r = -3.0
    x = -0.9  # the window over the gap
    return level("Level 30", [
        group("Ground", [
            ground("left", -6.5, 4, r, "desert", left_cap=False),
            ground("right", 0.6, 6, r, "desert", right_cap=False, notches=[(1.0, 1.0, 0.3)]),
        ]),
        piece("laser", "LaserLow", [x, r + 0.13]),
        piece("laser", "LaserHigh", [x, r + 4.05]),
        piece("laser", "LaserGreen", [3.45, r + 1.5], fields={":LazerTrap": {"isTriggerable": True}}),
        button("Button", [1.5, r], push=[("LaserGreen", "LazerOn")]),
        piece("stickman", "Stickman", [2.3, r]),
        piece("green_car_reverted", "GreenCar", [4.3, r]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [1.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Thread it and switch it!")

SOLUTIONS.update({
    "level-30": (raised(bump(-3.2, 1.5, -2.88, -2.88, 1.15, 20) + [[1.8, -2.88]], 0.08), 0.6),
    "bonus-3": (raised([[-3.3, -2.88], [3.2, -2.88]], 0.1), 0.6),
    "level-29": (rise(-3.38, -3.8, 2.2, -2.1) + [[3.0, -2.1]], 0.6),
    "level-28": (raised([[-3.3, -3.38]] + bump(-3.2, 2.5, -3.38, -3.38, 1.15, 20) + [[2.9, -3.38]], 0.08), 0.6),
    "level-27": (rise(-3.3, -3.8, 0.8, -2.3) + [[2.4, -2.3]], 0.6),
    "level-26": (raised([[-3.3, -2.88], [2.6, -2.88]], 0.08), 0.5),
    "level-25": (raised(bump(-3.3, 2.6, -2.88, -2.88, 0.6, 20), 0.08), 0.6),
    "level-24": (raised([[-3.3, -2.88], [1.6, -2.88]], 0.08), 0.5),
    "level-23": (dip(-3.2, -3.8, 2.9, -2.42, 2.4) + [[3.5, -2.45]], 0.6),
    "level-22": (raised([[3.6, 0.12], [-2.8, -1.08]], 0.08), 0.6),
    "level-21": (raised(bump(-2.6, 2.8, -2.88, -2.88, 1.15, 20), 0.08), 0.6),
})
WRONG_LINES.update({
    "level-30": [("level 24's bridge on to the button", raised([[-3.2, -2.88], [1.8, -2.88]], 0.08),
                  0.5),
                 ("an arch through the window that stops short of the button",
                  raised(bump(-3.3, 0.9, -2.88, -2.88, 1.1, 20), 0.08), 0.6),
                 ("a high arch into the upper beam", raised(bump(-3.2, 1.5, -2.88, -2.88, 1.4, 20)
                                                            + [[1.8, -2.88]], 0.08), 0.6),
                 ("a bridge on to the man", raised(bump(-3.2, 1.5, -2.88, -2.88, 1.15, 20)
                                                    + [[2.4, -2.88]], 0.08), 0.6)],
    "bonus-3": [("a bridge over the first gap to the island", raised([[-2.2, -2.88], [0.7, -2.88]],
                                                                      0.1), 0.4),
                 ("a bridge from the island over the second gap",
                  raised([[-0.5, -2.88], [3.0, -2.88]], 0.1), 0.4)],
    "level-29": [("a straight ramp onto the ledge", [[-3.3, -3.8], [3.0, -2.15]], 0.5),
                 ("a ramp that climbs too early", rise(-3.3, -3.8, 0.6, -2.0) + [[3.0, -2.05]], 0.6)],
    "level-28": [("level 16's arch over the barrel", raised(bump(-3.2, 1.3, -3.38, -3.38, 1.15, 20),
                                                           0.08), 0.6),
                 ("a flat bridge on the barrel", [[-2.0, -2.3], [1.3, -2.3]], 0.4)],
    "level-27": [("a ramp up to the ledge's edge", [[-3.2, -3.8], [0.0, -2.35]], 0.5),
                 ("a ramp onto the trap door", [[-3.2, -3.8], [1.0, -2.35]], 0.5)],
    "level-26": [("a bridge on the door only", raised([[-1.3, -2.88], [1.7, -2.88]], 0.08), 0.4),
                 ("a lid on the button", raised([[-3.2, -2.88], [-2.4, -2.88]], 0.08), 0.3)],
    "level-25": [("a flat bridge on his head", raised([[-2.4, -2.88], [2.4, -2.88]], 0.08), 0.4),
                 ("level 15's high arch", raised(bump(-3.1, 3.1, -3.0, -3.0, 1.6, 20), 0.08),
                  0.6)],
    "level-24": [("a bridge just over the gap", raised([[-3.2, -2.88], [0.6, -2.88]], 0.08), 0.4),
                 ("level 13's bridge and post", [[-3.2, -2.8], [0.8, -2.8], [0.8, -1.8]], 0.5)],
    "level-23": [("a straight ramp up to the ledge", [[-3.0, -3.8], [3.1, -2.42]], 0.5),
                 ("a ramp that bends too little", dip(-3.2, -3.8, 2.9, -2.42, 1.5) + [[3.5, -2.45]],
                  0.6)],
    "level-22": [("a post on the shelf's edge", [[3.5, 1.4], [3.5, 0.1]], 0.3),
                 ("a roof over the car", [[-2.0, -2.3], [2.5, -2.3]], 0.4),
                 ("a bridge that stops short", [[3.6, 0.12], [0.5, -0.3]], 0.4)],
    "level-21": [("a flat bridge through the beam", [[-2.4, -2.88], [2.6, -2.88]], 0.4),
                 ("a high arch into the upper beam",
                  raised(bump(-2.6, 2.8, -2.88, -2.88, 1.6, 20), 0.08), 0.6)],
})
