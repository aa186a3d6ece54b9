"""Levels 31 to 40 (33 and 37 are in levels_crossing.py) and bonus level 4 (it follows level
39), their solutions and the tempting lines that lose. make_levels.py imports this module; see
its notes on world units."""
import os

from level_kit import *  # noqa: F401,F403



def lift(name, x, y0, sy, up_type=True, time=2.4, width=2.56):
    """A push bar stretched into a lift for a car, on a stem down to below the screen: its
    housing at `y0`, its bar `width` wide, rising (or, with up_type False, sinking) 2.6 x `sy`
    metres in `time` seconds when its DoLift is called."""
    fields = {"timeLift": time}
    if not up_type:
        fields["liftType"] = "DOWN"
    return [block(name + "Stem", [x, (y0 - 10.0) / 2], [1.2, 10.0 + y0]),
            piece("push_bar", name, [x, y0], scale=[width / 1.6, sy],
                  fields={":TrapPushBar": fields})]



def wall_button(name, pos, target):
    """A button set into a wall's left face: a car standing right against the wall presses it
    with its nose, a line lying on the road below does not reach it."""
    return piece("pressure_button", name, pos, rotation=90, fields={
        "button_cap:PressureButton": {"onPressPush": [{"target": {"ref": target},
                                                       "event": "DoLift"}]},
        "button_cap:BoxCollider2D": {"size": [0.8, 0.3], "offset": [0.0, 0.25]}})



@L("level-31")
def level31():
    """A tunnel ends at a lift shaft with the flag high above; the lift sits at the road's
    height past a wide gap, and a button on the shaft's far wall raises it once the car is on
    it: a bridge over the gap onto the post by the lift, no ramp."""
    r = -4.0
    sy = 1.6  # the lift's height, stretched: it rises 2.6 m
    # The lift's top starts a line's thickness above the road, so the car rolls off a bridge
    # onto it without a step.
    y0 = r + 0.3 - 0.18 * sy - 0.98 * sy
    up = y0 + (2.6 + 0.18) * sy
    return level("Level 31", [
        group("Ground", [
            ground("left", -7.1, 4, r, "grass", left_cap=False),
            ground("ledge", 2.4, 6, up, "grass", right_cap=False),
        ]),
        # A narrow post across a wide gap, against the lift: the bridge must reach it.
        block("Post", [-0.35, (r - 10.0) / 2], [0.3, r + 10.0], sprite="wall"),
        block("TunnelRoof", [-4.35, r + 2.0], [4.3, 0.8]),
        block("Stem", [1.08, (y0 - 10.0) / 2], [1.2, 10.0 + y0]),
        piece("push_bar", "Lift", [1.08, y0], scale=[1.6, sy],
              fields={":TrapPushBar": {"timeLift": 2.4}}),
        # Set into the shaft's wall, pointing back at the lift; it reaches only a little way
        # out, so the car is wholly on the lift when it presses it.
        piece("pressure_button", "Button", [2.7, r + 1.3], rotation=90, fields={
            "button_cap:PressureButton": {"onPressPush": [{"target": {"ref": "Lift"},
                                                           "event": "DoLift"}]},
            "button_cap:BoxCollider2D": {"size": [0.8, 0.3], "offset": [0.0, 0.25]}}),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, up]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Going up!")



@L("level-32")
def level32():
    """A man waits on a lift down in the pit, out of the way of a bridge, until the car's own
    button brings him up to the road; a saw spins above: the bridge must arch over his head
    and still keep the car under the saw."""
    r = -3.0
    return level("Level 32", [
        group("Ground", [
            ground("left", -6.5, 5, r, "snow", left_cap=False, notches=[(-3.3, 1.0, 0.3)]),
            ground("right", 1.5, 5, r, "snow", right_cap=False),
        ]),
        block("Stem", [0.0, (r - 2.78 - 10.0) / 2], [1.0, 10.0 + r - 2.78]),
        piece("push_bar", "Lift", [0.0, r - 2.78], fields={":TrapPushBar": {"timeLift": 1.2}}),
        piece("stickman", "Stickman", [0.0, r - 1.62]),
        block("Arm", [0.0, r + 3.5 + 1.6], [0.3, 3.0], sprite="wall", collider=False),
        piece("saw", "Saw", [0.0, r + 3.5]),
        button("Button", [-2.8, r], push=[("Lift", "DoLift")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Who is down there?")



@L("level-34")
def level34():
    """The car drives straight onto a lift, and a button in the pillar before it sends the
    lift up; up there a gap lies between the pillar and the flag, and a man stands by the
    flag. The bridge is drawn up high, before the car gets there, and short of the man."""
    r = -4.0
    sy = 1.6  # the lift's height, stretched: it rises 2.6 m
    y0 = r - 0.18 * sy - 0.98 * sy  # its top starts flush with the road
    up = y0 + (2.6 + 0.18) * sy
    top = up - 0.3  # the pillar and the ledge: a line lying on them is flush with the lift
    x = -1.2  # the lift's middle
    return level("Level 34", [
        group("Ground", [
            ground("road", -6.5, 4, r, "desert", left_cap=False),
            ground("ledge", 2.4, 4, top, "desert", right_cap=False),
        ]),
        # Narrow: the bridge must begin on its top, yet far enough from the car waiting with
        # its nose on the button to be met rolling, not from rest.
        block("Pillar", [0.29, (top - 10.0) / 2], [0.38, top + 10.0], sprite="wall"),
        block("TunnelRoof", [-4.5, r + 2.0], [4.0, 0.8]),
        block("Stem", [x, (y0 - 10.0) / 2], [1.2, 10.0 + y0]),
        piece("push_bar", "Lift", [x, y0], scale=[1.6, sy],
              fields={":TrapPushBar": {"timeLift": 2.4}}),
        piece("pressure_button", "Button", [0.4, r + 1.0], rotation=90, fields={
            "button_cap:PressureButton": {"onPressPush": [{"target": {"ref": "Lift"},
                                                           "event": "DoLift"}]},
            "button_cap:BoxCollider2D": {"size": [0.8, 0.3], "offset": [0.0, 0.25]}}),
        piece("stickman", "Stickman", [3.3, top], fields={":Stickman": {"isRandomAction": False}}),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, top]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Think ahead!")



@L("level-35")
def level35():
    """A barrel blocks a tunnel too low to arch over, and the button before it sets it off
    when the car is already too close: the bridge over the gap must reach on to the button."""
    r = -3.0
    return level("Level 35", [
        group("Ground", [
            ground("left", -6.5, 4, r, "desert", left_cap=False),
            ground("right", -0.6, 2, r, "desert", right_cap=False, notches=[(0.3, 1.0, 0.3)]),
            # The tunnel's floor is a line's thickness higher: a line ending at it is flush.
            ground("tunnel", 1.4, 6, r + 0.3, "desert", left_cap=False, right_cap=False),
        ]),
        block("TunnelRoof", [2.1, r + 2.4], [1.6, 0.8]),
        piece("barrel", "Barrel", [1.9, r + 0.78]),
        button("Button", [0.8, r], push=[("Barrel", "DetonateBarrel")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r + 0.3]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Set it off from afar!")



@L("level-36")
def level36():
    """The car starts high on a shelf that ends in a lift; a button under the overhang sends it
    down, and at the bottom a gap lies between the shaft and the flag. The bridge down there
    is drawn before the car arrives; a ramp down would run into the overhang."""
    low = -4.3  # the floor and the road below: a line lying on them is flush with the lift
    sy = 1.6  # the lift's travel, stretched: 2.6 m
    y0 = low + 0.3 - 0.18 * sy - 0.98 * sy  # the housing: the lift comes down to the line's top
    up = y0 + (2.6 + 0.18) * sy  # the lift's top as it starts, flush with the shelf
    x = -2.2  # the lift's middle
    return level("Level 36", [
        group("Ground", [
            ground("shelf", -6.5, 3, up, "snow", left_cap=False),
            ground("road", 2.5, 4, low, "snow", right_cap=False),
        ]),
        block("Floor", [-0.4, (low - 10.0) / 2], [0.6, low + 10.0], sprite="wall"),
        block("Overhang", [0.0, low + 2.8], [1.8, 2.6], sprite="wall"),
        {"name": "GapKill", "tag": "KILLZONE", "position": [1.1, low - 1.0], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2.4, 0.6]}]},
        block("Stem", [x, (y0 - 10.0) / 2], [1.2, 10.0 + y0]),
        piece("push_bar", "Lift", [x, y0], scale=[1.6, sy],
              fields={":TrapPushBar": {"liftType": "DOWN", "timeLift": 5.0}}),
        piece("pressure_button", "Button", [-0.6, up + 1.0], rotation=90, fields={
            "button_cap:PressureButton": {"onPressPush": [{"target": {"ref": "Lift"},
                                                           "event": "DoLift"}]},
            "button_cap:BoxCollider2D": {"size": [0.8, 0.3], "offset": [0.0, 0.25]}}),
        # He stands close by the flag: the bridge only just reaches the road.
        piece("stickman", "Stickman", [3.0, low], fields={":Stickman": {"isRandomAction": False}}),
        spawn("Spawn", [-4.3, up]),
        goal("Goal", [3.05, low]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Going down!")


@L("level-38")
def level38():
    """A man stands on a lift in the middle of the road, and the car's own button takes him
    down into the shaft, leaving a hole. A bridge drawn over the hole at once would hit him;
    drawn high above him, it falls into place after he has gone down."""
    r = -3.0
    x, w = 1.7, 2.0  # the shaft's middle and width; the lift's bar is stretched to fill it
    return level("Level 38", [
        group("Ground", [
            ground("left", -6.5, 7, r, "grass", left_cap=False,
                   notches=[(-3.3, 1.0, 0.3), (x - w / 2 - 0.5, 0.5, 0.3)]),
            ground("right", x + w / 2, 4, r, "grass", right_cap=False,
                   notches=[(x + w / 2, 0.6, 0.3)]),
        ]),
        block("Stem", [x, (r - 2.78 * 1.3 - 10.0) / 2], [1.0, 10.0 + r - 2.78 * 1.3]),
        # Stretched down too: it takes him deep enough for a line lying flush with the road.
        piece("push_bar", "Lift", [x, r - 2.78 * 1.3], scale=[w / 1.6, 1.3],
              fields={":TrapPushBar": {"liftType": "DOWN", "timeLift": 0.8}}),
        piece("stickman", "Stickman", [x, r], fields={":Stickman": {"isRandomAction": False}}),
        # His friend waits by the flag: a bridge laid on too far lands on him, and one that
        # begins short of the seat before the hole lies on its lip, a step in the road.
        piece("stickman", "Friend", [3.45, r], fields={":Stickman": {"isRandomAction": False}}),
        button("Button", [-2.8, r], push=[("Lift", "DoLift")]),
        spawn("Spawn", [-4.3, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Let him go down first!")


@L("level-39")
def level39():
    """The other way round: the car rides a lift down, crosses a gap between two low pillars
    at the bottom and rides a second lift up to the flag. The bridge is drawn down there,
    before the car has left the top; a bridge along the top runs into the first lift's wall."""
    r = -4.5  # the bottom: the lifts' bars come down flush with it
    sy = 1.7  # both lifts travel (2.6 - 0.98) x 1.7 = 2.75 m
    y0 = r - (0.98 + 0.18) * sy  # the housings
    top = y0 + (2.6 + 0.18) * sy  # a bar's top when up
    # The pillars stand a little below the lifts' bars, the first a little higher than the
    # second: a bridge must begin at the first pillar's edge, where the car rolls down onto it;
    # one reaching back over the first shaft meets the car end on, a step too high to climb.
    left, right = r - 0.1, r - 0.25
    ax, bx = -3.72, 1.64  # the lifts' middles
    return level("Level 39", [
        group("Ground", [ground("ledge", 2.92, 4, top, "snow", right_cap=False)]),
        block("PillarLeft", [-2.19, (left - 10.0) / 2], [0.5, left + 10.0], sprite="wall"),
        block("PillarRight", [0.11, (right - 10.0) / 2], [0.5, right + 10.0], sprite="wall"),
        # The first shaft's far wall holds the car on its lift until it is down.
        block("Wall", [-2.09, (r + 1.15 + top + 2.2) / 2], [0.7, top + 2.2 - r - 1.15], sprite="wall"),
        {"name": "GapKill", "tag": "KILLZONE", "position": [-1.04, r - 1.5], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [1.8, 0.6]}]},
        *lift("LiftDown", ax, y0, sy, up_type=False, time=8.0),
        *lift("LiftUp", bx, y0, sy),
        wall_button("ButtonDown", [-2.14, top + 1.0], "LiftDown"),
        wall_button("ButtonUp", [3.22, r + 1.0], "LiftUp"),
        spawn("Spawn", [ax, top]),
        goal("Goal", [3.2, top]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Down, over and up!")



@L("level-40")
def level40():
    """The grand tour: the car rides one lift up, crosses a gap high above the ground and
    rides a second lift down to the flag. The only line is the bridge up there, between two
    narrow pillars, drawn before the car has left the ground."""
    r = -4.5  # the ground
    sy = 1.7  # both lifts travel (2.6 - 0.98) x 1.7 = 2.75 m
    y0 = r - (0.98 + 0.18) * sy  # the housings: a bar down is flush with the ground
    top = y0 + (2.6 + 0.18) * sy  # a bar's top when up
    # The pillars stand a little below the lifts' bars, the first one narrow: the bridge
    # must begin on its top, where the car rolls down onto it; one reaching back over the
    # first shaft meets the car end on, a step too high to climb.
    pillar, pright, pw = top - 0.2, top - 0.25, 0.25
    ax, bx = -3.72, 1.64  # the lifts' middles
    return level("Level 40", [
        group("Ground", [
            ground("start", -7.0, 2, r, "grass", left_cap=False),
            ground("finish", 2.92, 4, r, "grass", right_cap=False),
        ]),
        block("PillarLeft", [-1.94 - pw / 2, (pillar - 10.0) / 2], [pw, pillar + 10.0], sprite="wall"),
        block("PillarRight", [0.11, (pright - 10.0) / 2], [0.5, pright + 10.0], sprite="wall"),
        # The far wall of the second shaft keeps the car on the lift until it is down.
        block("Wall", [3.27, (r + 1.3 + top + 2.2) / 2], [0.7, top + 2.2 - r - 1.3], sprite="wall"),
        *lift("LiftUp", ax, y0, sy),
        *lift("LiftDown", bx, y0, sy, up_type=False, time=8.0),
        wall_button("ButtonUp", [-2.14, r + 1.0], "LiftUp"),
        wall_button("ButtonDown", [3.22, top + 1.0], "LiftDown"),
        spawn("Spawn", [ax, r]),
        goal("Goal", [3.2, r]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Up, over and down!")


@L("bonus-4")
def bonus4():
    """The green car hangs over the far edge of the pit and drops into it as play starts; a
    bridge drawn across at once would carry him over to the car instead. Drawn high above the
    pit, the bridge falls into place after he has gone: lines fall. His friend waits close
    by the flag, so the bridge is only just long enough, and it must land before the car is
    at the edge: not too high, and not reaching back over the car."""
    r = -3.0
    step = r - 0.3  # a line's thickness lower: a bridge lying on it is flush with the road
    return level("Bonus 4", [
        group("Ground", [
            ground("left", -7.5, 5, r, "desert", left_cap=False, right_cap=False),
            # As low as the far side: a bridge lying on both is flush with the road.
            ground("leftStep", -2.5, 1, step, "desert", left_cap=False),
            ground("rightStep", 2.2, 3, step, "desert", right_cap=False),
            ground("right", 5.2, 2, r, "desert", right_cap=False),
        ]),
        {"name": "PitKill", "tag": "KILLZONE", "position": [0.35, r - 2.6], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [3.2, 0.6]}]},
        piece("green_car_reverted", "GreenCar", [1.25, step]),
        piece("stickman", "Stickman", [2.8, step], fields={":Stickman": {"isRandomAction": False}}),
        spawn("Spawn", [-4.0, r]),
        goal("Goal", [2.8, step]),
        kill_floor(),
    ], [("Spawn", "Goal")], custom_text="Let him fall first!", bonus=True)


SOLUTIONS.update({
    "level-31": ([[-3.2, -3.8], [-0.35, -3.8]], 0.4),
    "level-32": (raised(bump(-3.2, 3.0, -2.85, -2.85, 1.55, 20), 0.08), 0.6),
    "level-34": ([[0.45, -1.45], [2.75, -1.45]], 0.4),
    "level-35": ([[-3.2, -2.75], [1.25, -2.8]], 0.5),
    "level-36": ([[-0.4, -4.07], [2.55, -4.07]], 0.4),
    "level-38": ([[0.35, 1.5], [2.95, 1.5]], 0.4),
    "level-39": ([[-1.9, -4.4], [0.15, -4.5]], 0.4),
    "level-40": ([[-1.9, -1.75], [0.2, -1.75]], 0.4),
    "bonus-4": ([[-2.3, -1.8], [2.25, -1.8]], 0.4),
})
WRONG_LINES.update({
    "level-31": [("a ramp up to the flag, under the tunnel roof", [[-3.2, -3.88], [1.0, -1.3]], 0.5),
                 ("a bridge that stops short of the post", [[-3.2, -3.8], [-1.4, -3.8]], 0.4)],
    "level-32": [("a flat bridge, before he comes up", [[-2.8, -2.85], [2.8, -2.85]], 0.4),
                 ("level 15's arch, too low for him", bump(-3.2, 3.0, -2.85, -2.85, 1.3, 20), 0.5),
                 ("a high arch into the saw", bump(-3.4, 3.2, -2.85, -2.85, 1.85, 20), 0.6)],
    "level-34": [("a ramp up to the pillar, under the tunnel roof", [[-3.2, -3.88], [0.3, -1.3]],
                  0.5),
                 ("a bridge too short for the gap up there", [[0.4, -1.45], [1.6, -1.45]], 0.3)],
    "level-35": [("a bridge over the gap alone: the car sets the barrel off beside it",
                  [[-3.1, -2.85], [-0.3, -2.85]], 0.4),
                 ("an arch over the barrel, into the tunnel roof", bump(-3.5, 3.0, -2.85, -2.55, 1.2),
                  0.5)],
    "level-36": [("a ramp down into the overhang", [[-1.9, -1.5], [2.6, -4.1]], 0.5),
                 ("a bridge too short for the gap down there", [[-0.7, -4.1], [1.6, -4.1]], 0.3),
                 ("a bridge laid on to the flag, onto the man", [[-0.4, -4.07], [2.95, -4.07]], 0.4)],
    "level-38": [("a bridge over the hole at once, through him", [[0.25, -2.85], [3.05, -2.85]],
                  0.4),
                 ("a bridge just over his head, landing on it", [[0.25, -1.0], [3.05, -1.0]], 0.4)],
    "level-39": [("a bridge along the top, past the lift's wall", [[-1.6, -1.6], [2.8, -1.6]], 0.5),
                 ("a bridge too short for the gap down there", [[-2.1, -4.4], [-0.9, -4.4]], 0.3),
                 ("a bridge reaching back over the first shaft", [[-3.0, -4.45], [0.15, -4.45]], 0.4)],
    "level-40": [("a road along the bottom, cut short at the pillar", [[-1.7, -4.35], [3.0, -4.35]],
                  0.5),
                 ("a bridge reaching back over the first shaft", [[-2.6, -1.75], [0.2, -1.8]], 0.4),
                 ("a bridge from the lift's top, hanging over its shaft", [[-3.0, -1.65], [0.2, -1.65]],
                  0.5)],
    "bonus-4": [("a bridge laid across at once: he drives over it", [[-2.4, -3.15], [2.5, -3.15]],
                  0.4),
                ("a bridge drawn high up, onto the man by the flag", [[-2.3, -1.8], [2.9, -1.8]], 0.4),
                ("a bridge drawn very high, landing on the car", [[-2.3, 1.5], [2.25, 1.5]], 0.4),
                 ("a post to stop him at the edge", [[2.4, -1.8], [2.4, -3.25]], 0.3)],
})


# The game goes back to level 1 at the first missing number, so levels 31 to 40 are only
# listed once levels 21 to 30 are all there; until then they are kept out of the registry
# (and their solutions out of the level tests) rather than ship behind a gap. Bonus level 4
# stands on its own. LEVELS_PREVIEW=1 in the environment lists them anyway, to build and
# play them before then.
_OWN = [f"level-{n}" for n in range(31, 41)]
if (not all(f"level-{n}" in LEVELS for n in range(21, 31))
        and not os.environ.get("LEVELS_PREVIEW")):
    for _key in _OWN:
        for _table in (LEVELS, SOLUTIONS, WRONG_LINES, ROUGH):
            _table.pop(_key, None)
