"""Shared style helpers for the Plumora art generator.

World sprites are authored in centimetres (1 viewBox unit = 1 cm = 1 reference pixel at the
default camera zoom), UI sprites in reference-canvas pixels. Outline weights are therefore
comparable across every sprite on screen.
"""
import json
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

INK = "#2b2340"        # the one outline colour
INK_SOFT = "#4a3f63"   # inner detail lines
OL = 6                 # world outline width (cm)
OL_IN = 3.5            # world inner detail width
UI_OL = 8              # UI outline width (px)

MANIFEST = {}


def f(v):
    """Compact number formatting."""
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1, user=False):
    """Linear gradient. stops: list of (offset, colour[, opacity])."""
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    s = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>' % (gid, f(x1), f(y1), f(x2), f(y2), units)]
    for st in stops:
        op = ' stop-opacity="%s"' % f(st[2]) if len(st) > 2 else ""
        s.append('<stop offset="%s" stop-color="%s"%s/>' % (f(st[0]), st[1], op))
    s.append("</linearGradient>")
    return "".join(s)


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    fxy = ""
    if fx is not None:
        fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy))
    s = ['<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>' % (gid, f(cx), f(cy), f(r), fxy, units)]
    for st in stops:
        op = ' stop-opacity="%s"' % f(st[2]) if len(st) > 2 else ""
        s.append('<stop offset="%s" stop-color="%s"%s/>' % (f(st[0]), st[1], op))
    s.append("</radialGradient>")
    return "".join(s)


def blur_filter(fid, sd, pad=0.3):
    p = f(pad)
    w = f(1 + 2 * pad)
    return ('<filter id="%s" x="-%s" y="-%s" width="%s" height="%s">'
            '<feGaussianBlur stdDeviation="%s"/></filter>') % (fid, p, p, w, w, f(sd))


def drop_shadow_filter(fid, sd=4, dy=6, opacity=0.3, pad=0.25):
    p = f(pad)
    w = f(1 + 2 * pad)
    return ('<filter id="%s" x="-%s" y="-%s" width="%s" height="%s">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s"/>'
            '<feOffset dy="%s" result="o"/>'
            '<feFlood flood-color="%s" flood-opacity="%s"/>'
            '<feComposite in2="o" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>') % (
        fid, p, p, w, w, f(sd), f(dy), INK, f(opacity))


def stroke(w=OL, color=INK):
    return 'fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (color, f(w))


def outlined(fill, w=OL, color=INK):
    return 'fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (fill, color, f(w))


def circle(cx, cy, r, attrs):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs)


def ellipse(cx, cy, rx, ry, attrs):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs)


def rect(x, y, w, h, attrs, r=0):
    rr = ' rx="%s"' % f(r) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (f(x), f(y), f(w), f(h), rr, attrs)


def path(d, attrs):
    return '<path d="%s" %s/>' % (d, attrs)


def poly(points, attrs):
    return '<polygon points="%s" %s/>' % (pts(points), attrs)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_poly_path(points, radius):
    """Closed path through points with corners rounded by quadratic curves."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        r = radius[i] if isinstance(radius, (list, tuple)) else radius
        def towards(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            L = math.hypot(dx, dy) or 1
            dist = min(dist, L / 2)
            return (a[0] + dx / L * dist, a[1] + dy / L * dist)
        a = towards(p1, p0, r)
        b = towards(p1, p2, r)
        d.append(("M" if i == 0 else "L") + "%s,%s" % (f(a[0]), f(a[1])))
        d.append("Q%s,%s %s,%s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    d.append("Z")
    return " ".join(d)


_TAG = re.compile(r'<(/?)([A-Za-z]+)((?:[^>"]|"[^"]*")*?)(/?)>')
_ATTR = re.compile(r'\s([A-Za-z:-]+)="([^"]*)"')
# Only these: on rectangles and paths the layer-free fill lays antialiased edges a few levels
# apart from the layered one.
_SHAPES = {"circle", "ellipse"}
_LAYERED = ("filter", "mask", "clip-path", "marker-start", "marker-mid", "marker-end", "style")


def fold_opacity(svg):
    """The same picture, cheaper to rasterise. A shape's own opacity makes the rasteriser paint
    the shape on a layer of its own, as large as the whole picture, and blend that layer in; on
    a circle or ellipse painted only by its fill (or only by its stroke) the fill's (or the
    stroke's) own opacity gives the same pixels (within rounding) without the layer. Shapes
    with both a fill and a stroke keep their opacity (there the two overlap), and so do groups
    and whatever lies in a clip path, mask or pattern."""
    out = []
    pos = 0
    # What an element inherits: SVG paints with a black fill and no stroke unless told.
    stack = [{"fill": True, "stroke": False, "fill-opacity": 1.0, "stroke-opacity": 1.0,
              "inside": False}]
    for m in _TAG.finditer(svg):
        closing, name, attrs, selfclose = m.groups()
        if closing:
            if len(stack) > 1:
                stack.pop()
            continue
        a = dict(_ATTR.findall(attrs))
        paint = dict(stack[-1])
        for key in ("fill", "stroke"):
            if key in a:
                paint[key] = a[key] != "none"
        for key in ("fill-opacity", "stroke-opacity"):
            if key in a:
                paint[key] = float(a[key])
        if name in ("clipPath", "mask", "pattern", "defs"):
            paint["inside"] = True
        if (name in _SHAPES and selfclose and "opacity" in a and not paint["inside"] and
                not any(k in a for k in _LAYERED) and paint["fill"] != paint["stroke"]):
            which = "fill-opacity" if paint["fill"] else "stroke-opacity"
            tag = m.group(0)
            if which in a or paint[which] != 1.0:
                value = ("%.4f" % (float(a["opacity"]) * paint[which])).rstrip("0").rstrip(".")
                tag = re.sub(r'\s%s="[^"]*"' % which, "", tag)
            else:
                value = a["opacity"]
            tag = re.sub(r'(\s)opacity="[^"]*"', r'\1%s="%s"' % (which, value), tag, count=1)
            out.append(svg[pos:m.start()])
            out.append(tag)
            pos = m.end()
        if not selfclose:
            stack.append(paint)
    out.append(svg[pos:])
    return "".join(out)


def write(name, rel, w, h, body, defs="", size=None, pivot=(0.5, 0.5), ui=False, extra=None):
    """Write one sprite. w,h: viewBox extent. size: manifest size (metres or px)."""
    if size is None:
        size = [w, h] if ui else [round(w / 100.0, 4), round(h / 100.0, 4)]
    ar_vb = w / float(h)
    ar_sz = size[0] / float(size[1])
    assert abs(ar_vb - ar_sz) < 1e-3, (name, ar_vb, ar_sz)
    d = "<defs>%s</defs>" % defs if defs else ""
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">%s%s</svg>\n'
           % (f(w), f(h), f(w), f(h), d, body))
    svg = fold_opacity(svg)
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(svg)
    entry = {"file": rel, "size": [float(size[0]) if not ui else int(size[0]), float(size[1]) if not ui else int(size[1])],
             "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}
    if ui:
        entry["ui"] = True
    if extra:
        entry.update(extra)
    MANIFEST[name] = entry


def offset_m(x, y, w, h, pivot):
    """viewBox point (cm, y down) -> metres offset from the pivot (y up)."""
    px, py = pivot[0] * w, (1 - pivot[1]) * h
    return [round((x - px) / 100.0, 3) + 0.0, round((py - y) / 100.0, 3) + 0.0]


def save_manifest():
    lines = ['  "%s": %s' % (k, json.dumps(MANIFEST[k], sort_keys=True)) for k in sorted(MANIFEST)]
    with open(os.path.join(ROOT, "sprites.json"), "w") as fh:
        fh.write("{\n" + ",\n".join(lines) + "\n}\n")
