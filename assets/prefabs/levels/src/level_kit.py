"""Building blocks for level prefabs: the JSON object trees that engine::DataPrefab reads."""
import json
import math
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TEMPLATES = "prefabs/templates"

TILE = {"top": 0, "fill": 1, "left": 2, "right": 3, "fill_left": 4, "fill_right": 5}
SCREEN_X = 5.4


def template(name):
    with open(os.path.join(ASSETS, TEMPLATES, name + ".json")) as f:
        return json.load(f)


def _prefix_refs(node, prefix):
    """Rewrites {"ref": p} written against a template's root to paths from the level root."""
    if isinstance(node, dict):
        if set(node.keys()) == {"ref"} and isinstance(node["ref"], str):
            p = node["ref"]
            return {"ref": prefix if p in (".", "") else prefix + "/" + p}
        return {k: _prefix_refs(v, prefix) for k, v in node.items()}
    if isinstance(node, list):
        return [_prefix_refs(v, prefix) for v in node]
    return node


def _find(node, path):
    if not path:
        return node
    head, _, rest = path.partition("/")
    for c in node.get("children", []):
        if c.get("name") == head:
            return _find(c, rest)
    raise KeyError(path)


def piece(tname, name, pos, rotation=None, scale=None, fields=None, extra=None, nodes=None):
    """A template placed in the level. `fields` ({"object/path:Type": {field: value}}, the path
    from the template's root, empty for the root) become the instance's overrides; references
    in them are paths from the level's root. `nodes` ({"object/path": {"rotation": ...}})
    change objects of the template themselves, which an instance cannot do: such a piece is
    written out in full."""
    if nodes:
        return _inline(tname, name, pos, rotation, scale, fields, extra, nodes)
    # "active" is written out: an instance node without it comes out inactive.
    node = {"prefab": f"{TEMPLATES}/{tname}.json", "name": name, "position": list(pos),
            "active": True}
    if rotation is not None:
        node["rotation"] = rotation
    if scale is not None:
        node["scale"] = scale
    if fields:
        node["overrides"] = []
        for key, values in fields.items():
            path, _, ctype = key.rpartition(":")
            _find_component(template(tname), path, ctype)  # a typo fails here, not in the game
            node["overrides"].append({"path": path or ".", "type": ctype, "fields": values})
    if extra:
        node.update(extra)
    return node


def _find_component(tree, path, ctype):
    for comp in _find(tree, path).get("components", []):
        if comp["type"] == ctype:
            return comp
    raise KeyError(f"{path}:{ctype}")


def _inline(tname, name, pos, rotation, scale, fields, extra, nodes):
    # References inside the copy resolve from the level root, so they get the piece's path;
    # the changed fields are written against the level root already.
    t = _prefix_refs(template(tname), name)
    for key, values in (fields or {}).items():
        path, _, ctype = key.rpartition(":")
        _find_component(t, path, ctype).update(values)
    for path, values in nodes.items():
        _find(t, path).update(values)
    t["name"] = name
    t["position"] = list(pos)
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if extra:
        t.update(extra)
    return t


def ground(name, x0, width, top, tileset, bottom=-10.0, left_cap=True, right_cap=True, order=4,
           notches=(), tag=None):
    """A block of ground tiles, x0..x0+width, from `top` down to below the screen, with static
    box colliders over the same rectangle. `notches` are (x, width, depth) recesses cut into the
    colliders' top (in world x), where a pressure button sits flush with the road."""
    depth = int(round(top - bottom))
    tiles = []
    for y in range(-depth, 0):
        for x in range(width):
            first, last = x == 0, x == width - 1
            if y == -1:
                kind = "left" if first and left_cap else "right" if last and right_cap else "top"
            else:
                kind = ("fill_left" if first and left_cap else
                        "fill_right" if last and right_cap else "fill")
            tiles.append({"x": x, "y": y, "tile": TILE[kind]})
    def box(a, b, t):  # local x from a to b, top t
        return {"type": "BoxCollider2D", "size": [round(b - a, 3), round(t + depth, 3)],
                "offset": [round((a + b) / 2, 3), round((t - depth) / 2, 3)], "friction": 0.8}
    colliders, at = [], 0.0
    for nx, nw, nd in sorted(notches):
        a = nx - x0
        colliders += [box(at, a, 0.0), box(a, a + nw, -nd)]
        at = a + nw
    colliders.append(box(at, width, 0.0))
    node = {
        "name": name,
        "position": [x0, top],
        "components": [{"type": "Tilemap", "tileSet": tileset, "tiles": tiles,
                        "sortingOrder": order}] + colliders,
    }
    if tag:
        node["tag"] = tag  # "Ground": a barrel set to go off when dropped explodes on it
    return node


def block(name, center, size, sprite="wall", rotation=None, order=4, collider=True, tag=None,
          layer=None, friction=0.8, extra=None):
    """A tiled sprite (wall bricks, wood planks, rock) with a matching static box collider."""
    node = {"name": name, "position": list(center), "components": [
        {"type": "SpriteRenderer", "sprite": sprite, "drawMode": "tiled", "size": list(size),
         "sortingOrder": order, **(extra or {})}]}
    if collider:
        node["components"].append({"type": "BoxCollider2D", "size": list(size),
                                   "friction": friction})
    if rotation is not None:
        node["rotation"] = rotation
    if tag:
        node["tag"] = tag
    if layer:
        node["layer"] = layer
    return node


def spawn(name, pos, car="REDCAR", direction="NORMAL"):
    return {"name": name, "position": list(pos), "components": [
        {"type": "SpawnPoint", "carType": car, "carDirection": direction}]}


def goal(name, pos):
    return piece("goal", name, pos)


def kill_floor(y=-11.5):
    return piece("kill_zone", "KillFloor", [0, y], scale=[7, 2])


def nodraw(name, center, size):
    """A no-draw area of any size: the template's trigger and hatch, resized."""
    return piece("nodraw_zone", name, center, fields={
        ":BoxCollider2D": {"size": list(size)}, ":SpriteRenderer": {"size": list(size)}})


def level(name, children, spawns, custom_text="", bonus=False, cars=None):
    comp = {"type": "LevelController",
            "spawnControllers": [{"goal": {"ref": g}, "spawn": {"ref": s}} for s, g in spawns],
            "isLevelBonus": bonus, "customText": custom_text, "TimeCD": 5.0,
            "_tileMapGroup": {"ref": "Ground"}}
    if cars:
        comp["carControllers"] = [{"ref": c} for c in cars]
    return {"name": name, "components": [comp], "children": children}


def group(name, children):
    return {"name": name, "children": children}


def button(name, pos, push=(), exit=(), tap_and_push=False, sunk=0.3):
    """A pressure button whose event lists call `event` on `target` (paths from the level root).
    `pos` is the road under it; the button sits `sunk` deep in a notch of the ground there."""
    pos = [pos[0], pos[1] - sunk]
    def entries(pairs):
        return [{"target": {"ref": t}, "event": e} for t, e in pairs]
    return piece("pressure_button", name, pos, fields={"button_cap:PressureButton": {
        "tapAndPush": tap_and_push, "onPressPush": entries(push), "onPressExit": entries(exit)}})


def dumps(value, indent=0, width=100):
    """JSON with small objects and lists kept on one line, so tile lists stay readable."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, dict):
        items = [f"{inner}{json.dumps(k)}: {dumps(v, indent + 2, width)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [inner + dumps(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + pad + "]"


def _rounded(value):
    if isinstance(value, float):
        return round(value, 4)
    if isinstance(value, dict):
        return {k: _rounded(v) for k, v in value.items()}
    if isinstance(value, list):
        return [_rounded(v) for v in value]
    return value


def write(path, tree):
    with open(path, "w") as f:
        f.write(dumps(_rounded(tree)) + "\n")


# Every shipped level by key ("level-N", "bonus-B"), the stroke that wins it (points, seconds of
# drawing), the solutions that are no road, and the tempting lines that must lose. make_levels.py
# and the modules it imports fill them with the @L decorator and update().
LEVELS = {}
SOLUTIONS = {}
ROUGH = {}
WRONG_LINES = {}


def L(key):
    def deco(f):
        LEVELS[key] = f
        return f
    return deco


def bump(x0, x1, y0, y1, height, n=16):
    """A smooth stroke from (x0, y0) to (x1, y1) raised by a cosine hump of `height` in the
    middle (a dip when negative): the kind of line a car can follow without leaving it."""
    points = []
    for i in range(n + 1):
        t = i / n
        points.append([round(x0 + (x1 - x0) * t, 2),
                       round(y0 + (y1 - y0) * t + height * (0.5 - 0.5 * math.cos(2 * math.pi * t)),
                             2)])
    return points


def raised(points, dy):
    """The stroke drawn `dy` higher: a line drawn a little above where it comes to rest falls
    onto it, and a hand that strays lower still draws it whole."""
    return [[x, round(y + dy, 2)] for x, y in points]
