"""Ground tile sets and static level pieces. All 1 m tiles are 100 x 100 viewBox units."""
import math
import random
from common import *

SETS = {
    # top lip light/mid/dark, fill colour, fill dark, pebble light, pebble dark
    "grass": ("#a6ee5e", "#5cc23a", "#34912a", "#c07a44", "#9a5a30", "#dca06a", "#7e4524"),
    "desert": ("#fff1b8", "#ffd86e", "#e8ab45", "#eea35a", "#c97c3a", "#ffc98a", "#b0642c"),
    "snow": ("#ffffff", "#e6f4ff", "#a9cdf2", "#86a3dd", "#6782c4", "#b4c8f2", "#566fb0"),
}


def lip_path(kind):
    """The top lip shape, from the top edge down to a decorated lower edge, for one 1 m tile."""
    if kind == "grass":
        d = "M-2,0 L102,0 L102,30"
        for k in range(4, 0, -1):
            x1 = k * 25
            d += " Q%s,%s %s,30" % (f(x1 - 12.5), 48 if k % 2 else 43, x1 - 25)
        return d + " L-2,30 Z"
    if kind == "desert":
        return "M-2,0 L102,0 L102,32 C88,42 70,42 50,32 C30,22 12,22 0,32 L-2,32 Z"
    drips = [(0, 12, 34), (12, 30, 52), (30, 44, 38), (44, 64, 56), (64, 78, 40), (78, 100, 50)]
    d = "M-2,0 L102,0 L102,30"
    for a, b, depth in reversed(drips):
        d += " C%s,%s %s,%s %s,30" % (f(b - 1), depth, f(a + 1), depth, a)
    return d + " L-2,30 Z"


def pebbles(col_l, col_d, seed, n=4):
    rnd = random.Random(seed)
    out = []
    spots = [(22, 40), (70, 30), (45, 72), (84, 78), (14, 86), (60, 52)]
    rnd.shuffle(spots)
    for (x, y) in spots[:n]:
        rx = rnd.uniform(4.5, 7.5)
        ry = rx * rnd.uniform(0.6, 0.8)
        out.append(ellipse(x, y, rx, ry, 'fill="%s" stroke="%s" stroke-width="2.5"' % (col_d, INK_SOFT) + ' stroke-opacity="0.55"'))
        out.append(ellipse(x - rx * 0.3, y - ry * 0.35, rx * 0.35, ry * 0.3, 'fill="%s"' % col_l))
    return "".join(out)


def specks(col, seed, n=7):
    rnd = random.Random(seed)
    return "".join(circle(rnd.uniform(8, 92), rnd.uniform(8, 92), rnd.uniform(1.4, 2.4), 'fill="%s" opacity="0.6"' % col)
                   for _ in range(n))


def blobs(col):
    return (ellipse(30, 66, 22, 12, 'fill="%s" opacity="0.22"' % col) +
            ellipse(76, 44, 16, 9, 'fill="%s" opacity="0.18"' % col))


def lip(s, kind):
    l, m, dk = SETS[s][:3]
    sh = SETS[s][4]
    lp = lip_path(kind)
    g = ('<g transform="translate(0 5)">' + path(lp, 'fill="%s" opacity="0.45"' % sh) + "</g>" +
         path(lp, 'fill="url(#lip)" stroke="%s" stroke-width="3" stroke-opacity="0.55"' % INK_SOFT))
    if kind == "grass":
        g += "".join(path("M%s,%s l3,-7 l3,7" % (x, y), stroke(2.5, dk) + ' opacity="0.7"')
                     for x, y in ((12, 24), (40, 20), (63, 25), (86, 21)))
    elif kind == "desert":
        g += path("M10,20 C20,16 28,16 36,20 M58,16 C68,12 78,12 88,16", stroke(2.5, dk) + ' opacity="0.6"')
    else:
        g += "".join(circle(x, y, 1.8, 'fill="#ffffff"') for x, y in ((18, 16), (52, 12), (80, 20)))
    g += path("M-2,10 L102,10", stroke(3.5, "#ffffff") + ' opacity="0.5"')
    return g


def tile_defs(s):
    l, m, dk = SETS[s][:3]
    return lin("lip", [(0, l), (0.45, m), (1, dk)], 0, 0, 0, 50, user=True)


def tiles():
    for s in SETS:
        l, m, dk, fill, fdark, pl, pd = SETS[s]
        kind = s
        base = rect(0, 0, 100, 100, 'fill="%s"' % fill)
        tex = blobs(fdark) + pebbles(pl, pd, 3, 2) + specks(fdark, 5, 5)
        d = tile_defs(s)
        top = base + tex + lip(s, kind) + path("M-5,3 L105,3", stroke(OL))
        write("tile_%s_top" % s, "tiles/%s/tile_%s_top.svg" % (s, s), 100, 100, top, d)
        fillb = base + blobs(fdark) + pebbles(pl, pd, 11, 3) + specks(fdark, 9, 7)
        write("tile_%s_fill" % s, "tiles/%s/tile_%s_fill.svg" % (s, s), 100, 100, fillb)
        # corner caps: top lip wrapping round a rounded corner, outline on top and on the outer side
        R = 22
        shape = "M3,100 L3,%s Q3,3 %s,3 L105,3 L105,105 L3,105 Z" % (R + 3, R + 3)
        side_lip = path("M-2,0 L22,0 L22,40 Q22,52 12,52 Q3,52 -2,44 Z", 'fill="url(#lip)"')
        cap = ('<clipPath id="cp"><path d="%s"/></clipPath>' % shape)
        body = ('<g clip-path="url(#cp)">' + base + blobs(fdark) + pebbles(pl, pd, 23, 2) + specks(fdark, 13, 5) + lip(s, kind) +
                path("M3,6 L16,6 L16,52 Q16,60 9,60 Q3,60 3,54 Z", 'fill="url(#lip)"') + "</g>" +
                path("M105,3 L%s,3 Q3,3 3,%s L3,105" % (R + 3, R + 3), stroke(OL)))
        write("tile_%s_left" % s, "tiles/%s/tile_%s_left.svg" % (s, s), 100, 100, body, d + cap)
        write("tile_%s_right" % s, "tiles/%s/tile_%s_right.svg" % (s, s), 100, 100,
              '<g transform="matrix(-1 0 0 1 100 0)">' + body + "</g>", d + cap)
        side = base + blobs(fdark) + pebbles(pl, pd, 31, 3) + specks(fdark, 17, 7) + path("M3,-5 L3,105", stroke(OL))
        write("tile_%s_fill_left" % s, "tiles/%s/tile_%s_fill_left.svg" % (s, s), 100, 100, side)
        write("tile_%s_fill_right" % s, "tiles/%s/tile_%s_fill_right.svg" % (s, s), 100, 100,
              '<g transform="matrix(-1 0 0 1 100 0)">' + side + "</g>")


def pieces():
    # wooden plank 1 x 0.3 m, tileable horizontally (half-width joints at both ends)
    d = lin("wood", [(0, "#f3b56a"), (0.5, "#d98b45"), (1, "#a85c2c")])
    b = (rect(0, 3, 100, 24, 'fill="url(#wood)"') +
         path("M6,12 C30,10 50,14 70,11 C80,10 88,12 94,12 M10,20 C34,22 56,18 90,21", stroke(2, "#8a4a22") + ' opacity="0.55"') +
         ellipse(60, 16, 6, 2.6, 'fill="none" stroke="#8a4a22" stroke-width="2" opacity="0.6"') +
         path("M-2,7.5 L102,7.5", stroke(2.5, "#ffe0b0") + ' opacity="0.8"') +
         circle(9, 15, 2.6, outlined("#c9cfdc", 1.5)) + circle(91, 15, 2.6, outlined("#c9cfdc", 1.5)) +
         path("M-5,3 L105,3 M-5,27 L105,27", stroke(OL)) + path("M0,0 L0,30 M100,0 L100,30", stroke(OL)))
    write("platform_wood", "level/platform_wood.svg", 100, 30, b, d)
    # stone block 1 x 1 m
    d = lin("rock", [(0, "#c9c6dc"), (0.5, "#9a96b4"), (1, "#6e6a8c")])
    b = (rect(3, 3, 94, 94, 'fill="url(#rock)"', r=16) +
         path("M14,58 L34,52 L44,62 L40,78", stroke(3, INK_SOFT) + ' opacity="0.7"') +
         path("M66,16 L72,30 L86,34", stroke(3, INK_SOFT) + ' opacity="0.7"') +
         ellipse(70, 72, 9, 6, 'fill="#7f7a9e" opacity="0.6"') + ellipse(28, 26, 6, 4, 'fill="#dedbee" opacity="0.8"') +
         path("M14,12 Q40,8 64,10", stroke(4, "#ffffff") + ' opacity="0.55"') +
         rect(3, 80, 94, 17, 'fill="#4e4a6c" opacity="0.2"', r=8) +
         rect(3, 3, 94, 94, stroke(OL), r=16))
    write("rock_block", "level/rock_block.svg", 100, 100, b, d)
    # brick wall 1 x 1 m, tileable in both directions
    rnd = random.Random(7)
    cols = ["#e2724c", "#d8633f", "#ec8158", "#cf5a3a"]
    bricks = []
    for row in range(4):
        y = row * 25
        off = 0 if row % 2 == 0 else 25
        for k in range(-1, 3):
            x = off + k * 50
            c = rnd.choice(cols)
            bricks.append(rect(x + 2.5, y + 2.5, 45, 20, 'fill="%s"' % c, r=3))
            bricks.append(rect(x + 6, y + 5, 30, 3, 'fill="#ffb08a" opacity="0.7"', r=1.5))
            bricks.append(rect(x + 2.5, y + 18, 45, 4.5, 'fill="#9a3a26" opacity="0.45"', r=2))
    b = rect(0, 0, 100, 100, 'fill="#5a3b52"') + '<g>' + "".join(bricks) + "</g>"
    write("wall", "level/wall.svg", 100, 100, '<clipPath id="t"><rect width="100" height="100"/></clipPath><g clip-path="url(#t)">' + b + "</g>")
    # no-draw area: translucent red with a tileable 45 degree hatch
    lines = "".join(path("M%s,-5 L%s,105" % (f(x), f(x - 110)), stroke(7, "#ff2f45")) for x in range(0, 226, 25))
    b = (rect(0, 0, 100, 100, 'fill="#ff3b50" opacity="0.22"') +
         '<clipPath id="t"><rect width="100" height="100"/></clipPath><g clip-path="url(#t)" opacity="0.55">' + lines + "</g>")
    write("nodraw_zone", "level/nodraw_zone.svg", 100, 100, b)
    # sign to place at the centre of a no-draw area: a crossed-out crayon
    d = lin("cray", [(0, "#7fd0ff"), (1, "#2f8cf0")], 0, 0, 1, 0)
    b = (circle(40, 40, 34, outlined("#ffffff", OL)) +
         '<g transform="rotate(-45 40 40)">' + rect(22, 33, 34, 14, outlined("url(#cray)", 4), r=3) +
         path("M56,33 L68,40 L56,47 Z", outlined("#ffe0b0", 3.5)) + path("M64,37.7 L68,40 L64,42.3 Z", 'fill="%s"' % INK) +
         rect(28, 33, 4, 14, 'fill="%s" opacity="0.35"' % INK) + "</g>" +
         circle(40, 40, 29, 'fill="none" stroke="#ff2f45" stroke-width="9"') +
         path("M19.5,19.5 L60.5,60.5", stroke(9, "#ff2f45")) + circle(40, 40, 34, stroke(OL)))
    write("nodraw_icon", "level/nodraw_icon.svg", 80, 80, b, d)


def make_all():
    tiles()
    pieces()
