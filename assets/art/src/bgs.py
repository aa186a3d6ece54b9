"""Backgrounds: eight themes, two layers each, 10.8 x 19.2 m, horizontally tileable, and a
shop preview card of each."""
import math
import random
from common import *

W, H = 1080, 1920


def wave(base, terms, x0=0, x1=W, step=30):
    """Smooth periodic ridge y(x); terms: (amplitude, integer frequency, phase)."""
    def y(x):
        return base + sum(a * math.sin(2 * math.pi * k * x / W + ph) for a, k, ph in terms)
    xs = list(range(x0 - step, x1 + 2 * step, step))
    p = [(x, y(x)) for x in xs]
    d = "M%s,%s" % (f(p[1][0]), f(p[1][1]))
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += " C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d, y


def ridge(base, terms, fill, extra="", rim=None, rim_w=5):
    d, y = wave(base, terms)
    shape = d + " L%s,%s L0,%s Z" % (W + 30, H, H)
    s = path(shape, 'fill="%s"%s' % (fill, extra))
    if rim:
        s += path(d, 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"' % (rim, rim_w))
    return s, y


def wrap(fn, x, half, *a):
    out = fn(x, *a)
    if x - half < 0:
        out += fn(x + W, *a)
    if x + half > W:
        out += fn(x - W, *a)
    return out


def cloud(x, y, s, fill="#ffffff", shade="#d8eefc", op=1.0):
    parts = [(-60, 10, 38), (-20, -14, 50), (30, -4, 44), (68, 14, 30), (0, 18, 40)]
    a = "".join(circle(x + dx * s, y + dy * s + 8 * s, r * s, 'fill="%s"' % shade) for dx, dy, r in parts)
    b = "".join(circle(x + dx * s, y + dy * s, r * s, 'fill="%s"' % fill) for dx, dy, r in parts)
    base = rect(x - 92 * s, y + 14 * s, 184 * s, 30 * s, 'fill="%s"' % fill, r=15 * s)
    return '<g opacity="%s">' % f(op) + a + b + base + "</g>"


def sun(x, y, r, core="#fff6b0", edge="#ffd23f", glow="#fff3a0"):
    return (circle(x, y, r * 2.0, 'fill="%s" opacity="0.18"' % glow) + circle(x, y, r * 1.45, 'fill="%s" opacity="0.3"' % glow) +
            circle(x, y, r, 'fill="url(#sun)"'))


def sparkle(x, y, r, col="#ffffff", op=1.0):
    return path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(x), f(y - r), f(x + r * 0.15), f(y - r * 0.15), f(x + r), f(y), f(x + r * 0.15), f(y + r * 0.15), f(x), f(y + r),
        f(x - r * 0.15), f(y + r * 0.15), f(x - r), f(y), f(x - r * 0.15), f(y - r * 0.15), f(x), f(y - r)),
        'fill="%s" opacity="%s"' % (col, f(op)))


def round_tree(x, ground, h, col, dark, trunk):
    r = h * 0.32
    cy = ground - h + r
    return (rect(x - h * 0.05, cy, h * 0.1, ground - cy + 40, 'fill="%s"' % trunk, r=h * 0.04) +
            circle(x, cy, r, 'fill="%s"' % dark) + circle(x - r * 0.12, cy - r * 0.1, r * 0.86, 'fill="%s"' % col) +
            circle(x - r * 0.35, cy - r * 0.35, r * 0.25, 'fill="#ffffff" opacity="0.18"'))


def pine(x, ground, h, col):
    w = h * 0.42
    p = [(x, ground - h)]
    tiers = 3
    for i in range(1, tiers + 1):
        yy = ground - h + h * 0.85 * i / tiers
        ww = w * (0.45 + 0.55 * i / tiers)
        p.append((x + ww, yy))
        if i < tiers:
            p.append((x + ww * 0.45, yy - h * 0.04))
    right = p[1:]
    left = [(2 * x - px, py) for px, py in reversed(right)]
    return rect(x - h * 0.04, ground - h * 0.2, h * 0.08, h * 0.25 + 40, 'fill="%s"' % col) + \
        path(rounded_poly_path(p + left, 6), 'fill="%s"' % col)


def palm(x, ground, h, trunk, leaf, lean=1):
    tx, ty = x + lean * h * 0.22, ground - h
    s = path("M%s,%s Q%s,%s %s,%s" % (f(x), f(ground + 40), f(x + lean * h * 0.02), f(ground - h * 0.55), f(tx), f(ty)),
             'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"' % (trunk, f(h * 0.07)))
    for k in range(6):
        y0 = ground - h * (0.12 + 0.14 * k)
        s += path("M%s,%s l%s,0" % (f(x + lean * h * (0.03 * k) - h * 0.025), f(y0), f(h * 0.05)),
                  'stroke="#000000" stroke-opacity="0.15" stroke-width="5"')
    for ang in (-160, -120, -60, -20, 10, 190):
        a = math.radians(ang)
        ex, ey = tx + math.cos(a) * h * 0.42, ty + math.sin(a) * h * 0.32 + h * 0.12
        mx, my = tx + math.cos(a) * h * 0.22, ty - h * 0.1 + math.sin(a) * h * 0.1
        s += path("M%s,%s Q%s,%s %s,%s" % (f(tx), f(ty), f(mx), f(my), f(ex), f(ey)),
                  'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"' % (leaf, f(h * 0.07)))
    s += circle(tx, ty + 6, h * 0.045, 'fill="%s"' % trunk)
    return s


def house(x, ground, w, h, body, roof, win, lit=False):
    rh = h * 0.45
    s = rect(x - w / 2, ground - h, w, h + 60, 'fill="%s"' % body)
    s += poly([(x - w / 2 - 14, ground - h + 2), (x, ground - h - rh), (x + w / 2 + 14, ground - h + 2)], 'fill="%s"' % roof)
    s += rect(x + w * 0.18, ground - h - rh * 0.9, w * 0.12, rh * 0.6, 'fill="%s"' % roof)
    wc = win
    s += rect(x - w * 0.32, ground - h * 0.7, w * 0.22, h * 0.26, 'fill="%s"' % wc, r=4)
    s += rect(x + w * 0.1, ground - h * 0.7, w * 0.22, h * 0.26, 'fill="%s"' % wc, r=4)
    s += rect(x - w * 0.1, ground - h * 0.36, w * 0.2, h * 0.36 + 10, 'fill="%s" opacity="0.6"' % roof, r=4)
    if lit:
        s += circle(x - w * 0.21, ground - h * 0.57, w * 0.3, 'fill="%s" opacity="0.12"' % win)
        s += circle(x + w * 0.21, ground - h * 0.57, w * 0.3, 'fill="%s" opacity="0.12"' % win)
    return s


def building(x, ground, w, h, col, win, rnd, lit_prob=1.0, roof=None, win_op=1.0):
    s = rect(x, ground - h, w, h + 80, 'fill="%s"' % col)
    s += rect(x - 6, ground - h - 10, w + 12, 14, 'fill="%s"' % (roof or col), r=4)
    cols = max(2, int(w // 34))
    gap = w / float(cols)
    rows = int((h - 40) // 50)
    for r in range(rows):
        for c in range(cols):
            if rnd.random() < lit_prob:
                s += rect(x + c * gap + gap * 0.25, ground - h + 26 + r * 50, gap * 0.5, 26, 'fill="%s" opacity="%s"' % (win, f(win_op)), r=4)
    return s


def layer(name, body, defs=""):
    write(name, "backgrounds/%s.svg" % name, W, H, body, defs, pivot=(0.5, 0.5))


def meadow():
    d = (lin("sky", [(0, "#49b8ff"), (0.55, "#9fe0ff"), (0.75, "#dff7ff")]) +
         rad("sun", [(0, "#ffffff"), (0.5, "#fff6a0"), (1, "#ffd23f")], 0.45, 0.4, 0.6))
    b = rect(0, 0, W, H, 'fill="url(#sky)"') + sun(820, 330, 90)
    b += cloud(230, 420, 1.2) + cloud(700, 700, 0.9) + wrap(cloud, 1010, 110, 1050, 0.8) + cloud(330, 960, 0.7, op=0.9)
    r1, _ = ridge(1240, [(40, 2, 0.5), (25, 3, 1.7), (12, 7, 0.2)], "#a9e7c2")
    r2, y2 = ridge(1380, [(50, 1, 2.0), (30, 3, 0.3), (14, 5, 1.1)], "#7fd88a", rim="#b8f0a8", rim_w=6)
    b += r1 + r2
    for x in range(40, 1080, 130):
        yy = y2(x)
        b += circle(x, yy - 14, 18, 'fill="#5fbf6a"') + rect(x - 3, yy - 4, 6, 14, 'fill="#4f9a58"')
    r3, _ = ridge(1560, [(40, 2, 3.1), (22, 4, 0.9)], "#5fc45a", rim="#8ee46e", rim_w=6)
    b += r3
    layer("bg_meadow_l1", b, d)
    # near: trees and bushes on a front hill
    rg, y = ridge(1660, [(36, 1, 0.8), (22, 3, 2.2), (10, 6, 0.4)], "#3fa34a", rim="#62c45a", rim_w=8)
    b = ""
    for x, h in ((80, 330), (300, 250), (560, 360), (760, 270), (980, 310)):
        b += wrap(lambda xx, hh: round_tree(xx, y(xx) + 10, hh, "#4cb552", "#2f8a3f", "#7a4a2c"), x, 110, h)
    for x in (200, 440, 660, 880):
        yy = y(x)
        b += circle(x - 26, yy, 30, 'fill="#3b9a45"') + circle(x + 10, yy - 10, 36, 'fill="#45ad4e"') + circle(x + 44, yy + 2, 26, 'fill="#3b9a45"')
    b += rg
    for x in range(30, 1080, 90):
        b += circle(x, y(x) + 60, 5, 'fill="#ffffff" opacity="0.8"') + circle(x + 40, y(x + 40) + 110, 5, 'fill="#ffe24a" opacity="0.9"')
    layer("bg_meadow_l2", b)


def sunset():
    d = (lin("sky", [(0, "#3a2a80"), (0.3, "#8a3f9c"), (0.5, "#e2588a"), (0.62, "#ff9a5c"), (0.7, "#ffd27a")]) +
         rad("sun", [(0, "#fffbe0"), (0.5, "#ffe27a"), (1, "#ff9a3c")], 0.5, 0.45, 0.55))
    b = rect(0, 0, W, H, 'fill="url(#sky)"')
    rnd = random.Random(3)
    for _ in range(26):
        b += circle(rnd.uniform(10, 1070), rnd.uniform(30, 520), rnd.uniform(1.5, 3.5), 'fill="#ffffff" opacity="%s"' % f(rnd.uniform(0.3, 0.8)))
    b += sun(540, 1200, 170, glow="#ffd27a")
    for x, y, w_, c in ((200, 760, 360, "#ff9ab8"), (820, 880, 300, "#ffb08a"), (520, 1010, 420, "#ffc58a"), (-40, 1060, 280, "#ffb08a"), (1040, 1060, 280, "#ffb08a")):
        b += rect(x - w_ / 2, y, w_, 26, 'fill="%s" opacity="0.7"' % c, r=13) + rect(x - w_ / 2 + 60, y + 30, w_ * 0.6, 18, 'fill="%s" opacity="0.5"' % c, r=9)
    # mountains: periodic jagged ridges
    def mountains(base, peaks, amp, col, snow=None):
        pts_ = [(0, base)]
        n = len(peaks)
        for i, (px, ph) in enumerate(peaks):
            pts_.append((px, base - ph))
            nx = peaks[i + 1][0] if i + 1 < n else W
            pts_.append(((px + nx) / 2.0, base - amp))
        pts_.append((W, base))
        shape = "M%s,%s " % (-10, base) + " ".join("L%s,%s" % (f(x), f(y)) for x, y in pts_) + " L%s,%s L%s,%s L-10,%s Z" % (W + 10, base, W + 10, H, H)
        s = path(shape, 'fill="%s" stroke="%s" stroke-width="12" stroke-linejoin="round"' % (col, col))
        # sunlit faces towards the low sun in the middle of the picture
        for i, (px, ph) in enumerate(peaks):
            side = 1 if px < W / 2 else -1
            nx = peaks[i + 1][0] if i + 1 < n else W
            prv = peaks[i - 1][0] if i > 0 else 0
            vx = (px + nx) / 2.0 if side > 0 else (px + prv) / 2.0
            s += poly([(px, base - ph), (vx, base - amp), (px + side * 8, base - amp * 0.4)], 'fill="#ffb8c8" opacity="0.28"')
            if snow:
                s += poly([(px, base - ph), (px + 0.18 * (vx - px), base - ph + 0.25 * (ph - amp)),
                           (px, base - ph + 0.18 * (ph - amp)), (px - 0.14 * (vx - px), base - ph + 0.22 * (ph - amp))], 'fill="%s"' % snow)
        return s
    b += mountains(1330, [(90, 260), (330, 180), (560, 300), (800, 200), (1000, 280)], 90, "#a4579e", "#ffd6e6")
    b += mountains(1430, [(0, 120), (200, 220), (450, 140), (700, 250), (930, 160)], 60, "#7a3f8e")
    r, _ = ridge(1560, [(30, 2, 0.2), (16, 5, 1.4)], "#5a2f7e", rim="#8a4a9e", rim_w=5)
    b += r
    layer("bg_sunset_l1", b, d)
    rg, y = ridge(1680, [(30, 1, 2.4), (20, 3, 0.6), (8, 7, 1.0)], "#3a1f5e", rim="#5c3482", rim_w=7)
    b = ""
    for x, h in ((60, 300), (150, 220), (380, 340), (470, 240), (720, 280), (860, 360), (960, 250)):
        b += wrap(lambda xx, hh: pine(xx, y(xx) + 20, hh, "#2e1850"), x, 80, h)
    b += house(620, y(620) + 10, 120, 100, "#2e1850", "#2e1850", "#ffc86a")
    b += rg
    layer("bg_sunset_l2", b)


def city():
    d = (lin("sky", [(0, "#5cc0ff"), (0.6, "#bfeaff"), (0.75, "#eafaff")]) +
         rad("sun", [(0, "#ffffff"), (0.5, "#fff6a0"), (1, "#ffd23f")], 0.45, 0.4, 0.6))
    b = rect(0, 0, W, H, 'fill="url(#sky)"') + sun(200, 300, 80)
    b += cloud(760, 380, 1.1) + cloud(300, 700, 0.8) + wrap(cloud, 1040, 110, 860, 0.7)
    rnd = random.Random(5)
    x = -20
    while x < W:
        w_ = rnd.choice([70, 90, 110, 80])
        h_ = rnd.uniform(260, 520)
        b += building(x, 1420, w_, h_, "#b7d4f2", "#d9ecff", rnd, 0.7)
        x += w_ + rnd.choice([0, 10, 20])
    x = -40
    while x < W:
        w_ = rnd.choice([100, 120, 140])
        h_ = rnd.uniform(180, 380)
        b += building(x, 1520, w_, h_, "#93b6e4", "#c4dcf7", rnd, 0.8)
        x += w_ + rnd.choice([10, 20, 30])
    b += rect(0, 1500, W, H - 1500, 'fill="#93b6e4"')
    layer("bg_city_l1", b, d)
    b = ""
    rnd = random.Random(9)
    cols = [("#5b7fd0", "#3f63b5"), ("#7a6ad0", "#5a4ab5"), ("#4fa3c4", "#3683a6"), ("#e0786a", "#c45a4e"), ("#f0b04a", "#d08a2a")]
    specs = [(0, 150, 420), (160, 120, 300), (290, 170, 520), (470, 130, 360), (610, 160, 460), (780, 120, 280), (910, 170, 400)]
    for bx, bw, bh in specs:
        c, cr = cols[rnd.randrange(len(cols))]
        b += building(bx, 1700, bw, bh, c, "#fff3b0", rnd, 0.75, cr)
        if rnd.random() < 0.5:
            b += rect(bx + bw * 0.6, 1700 - bh - 60, 8, 50, 'fill="%s"' % cr) + circle(bx + bw * 0.6 + 4, 1700 - bh - 64, 8, 'fill="#ff5a5a"')
    for x in range(40, 1080, 160):
        b += round_tree(x, 1760, 170, "#4cb552", "#2f8a3f", "#7a4a2c")
    b += rect(0, 1740, W, 180, 'fill="#6a7896"') + rect(0, 1740, W, 12, 'fill="#8e9bb8"')
    layer("bg_city_l2", b)


def night():
    d = (lin("sky", [(0, "#0a0f33"), (0.45, "#1e2a66"), (0.72, "#3a4c98")]) +
         rad("moon", [(0, "#ffffff"), (1, "#fff3c0")], 0.4, 0.4, 0.6))
    b = rect(0, 0, W, H, 'fill="url(#sky)"')
    rnd = random.Random(11)
    for _ in range(70):
        x, y = rnd.uniform(10, 1070), rnd.uniform(20, 1250)
        r = rnd.uniform(1.5, 3.5)
        b += circle(x, y, r, 'fill="#ffffff" opacity="%s"' % f(rnd.uniform(0.4, 1)))
    for _ in range(12):
        b += sparkle(rnd.uniform(40, 1040), rnd.uniform(40, 1100), rnd.uniform(8, 14), "#fff6c8", 0.9)
    b += circle(780, 360, 190, 'fill="#fff3c0" opacity="0.07"') + circle(780, 360, 130, 'fill="#fff3c0" opacity="0.12"')
    b += ('<mask id="cm"><rect width="1080" height="1920" fill="#ffffff"/>' + circle(830, 330, 82, 'fill="#000000"') + "</mask>" +
          '<g mask="url(#cm)">' + circle(780, 360, 90, 'fill="url(#moon)"') + "</g>")
    b += cloud(250, 620, 0.9, "#34427e", "#2a3670", 0.8) + cloud(900, 900, 0.7, "#34427e", "#2a3670", 0.7)
    r1, _ = ridge(1330, [(50, 2, 1.0), (24, 4, 2.1)], "#2c3a7a")
    r2, _ = ridge(1470, [(40, 1, 0.1), (28, 3, 1.3), (10, 8, 0.4)], "#223064", rim="#34468a", rim_w=5)
    b += r1 + r2
    layer("bg_night_l1", b, d)
    rg, y = ridge(1680, [(26, 1, 1.9), (18, 3, 0.4)], "#141c44", rim="#26336a", rim_w=6)
    b = ""
    for x, w_, h_ in ((120, 130, 120), (420, 150, 140), (760, 120, 110), (990, 140, 130)):
        b += wrap(lambda xx, ww, hh: house(xx, y(xx) + 20, ww, hh, "#18214f", "#111838", "#ffd86a", True), x, 100, w_, h_)
    for x, h in ((290, 280), (590, 320), (1060, 240)):
        b += wrap(lambda xx, hh: round_tree(xx, y(xx) + 20, hh, "#172152", "#111838", "#111838"), x, 100, h)
    for x in (190, 860):
        yy = y(x)
        b += rect(x - 4, yy - 230, 8, 240, 'fill="#111838"') + circle(x, yy - 236, 40, 'fill="#ffe27a" opacity="0.18"') + circle(x, yy - 236, 12, 'fill="#fff3b0"')
    b += rg
    layer("bg_night_l2", b)


def beach():
    d = (lin("sky", [(0, "#3cbcff"), (0.5, "#a8e8ff"), (0.62, "#e4fbff")]) +
         lin("sea", [(0, "#5fe0ea"), (0.3, "#27b7dc"), (1, "#1477c4")], 0, 1200, 0, 1920, user=True) +
         rad("sun", [(0, "#ffffff"), (0.5, "#fff6a0"), (1, "#ffd23f")], 0.45, 0.4, 0.6))
    b = rect(0, 0, W, H, 'fill="url(#sky)"') + sun(840, 300, 95)
    b += cloud(240, 480, 1.1) + wrap(cloud, 1000, 110, 760, 0.8) + cloud(560, 960, 0.6, op=0.9)
    b += path("M80,1205 Q150,1130 260,1140 Q330,1150 360,1205 Z", 'fill="#7ecf8e"') + palm(220, 1150, 110, "#6f9a6a", "#5fb870", 1)
    b += rect(0, 1200, W, H - 1200, 'fill="url(#sea)"')
    rnd = random.Random(4)
    for _ in range(40):
        x, y = rnd.uniform(0, 1040), rnd.uniform(1230, 1900)
        b += rect(x, y, rnd.uniform(20, 60), 5, 'fill="#ffffff" opacity="%s"' % f(rnd.uniform(0.35, 0.8)), r=2.5)
    b += rect(0, 1200, W, 6, 'fill="#ffffff" opacity="0.6"')
    # sailboat on the sea
    b += path("M640,1292 L740,1292 L724,1312 L656,1312 Z", 'fill="#ff5a5a"') + rect(687, 1170, 5, 122, 'fill="#8a5a3a"') + \
        path("M694,1176 L694,1284 L760,1284 Z", 'fill="#ffffff"') + path("M684,1190 L684,1284 L640,1284 Z", 'fill="#fff3c0"')
    layer("bg_beach_l1", b, d)
    rg, y = ridge(1700, [(30, 1, 0.3), (14, 3, 2.0)], "#ffd98a", rim="#fff1c0", rim_w=10)
    b = ""
    for x, h, lean in ((120, 420, 1), (880, 480, -1), (980, 330, -1)):
        b += wrap(lambda xx, hh, ll: palm(xx, y(xx) + 20, hh, "#b07a4a", "#3fb45a", ll), x, 200, h, lean)
    ux = 560
    uy = y(ux)
    b += rect(ux - 4, uy - 230, 8, 250, 'fill="#8a5a3a"')
    for i, c in enumerate(["#ff5a5a", "#ffffff", "#ff5a5a", "#ffffff", "#ff5a5a"]):
        a0, a1 = math.pi + i * math.pi / 5, math.pi + (i + 1) * math.pi / 5
        b += path("M%s,%s L%s,%s A160,80 0 0 1 %s,%s Z" % (ux, f(uy - 230), f(ux + 160 * math.cos(a0)), f(uy - 230 + 80 * math.sin(a0) + 40),
                                                          f(ux + 160 * math.cos(a1)), f(uy - 230 + 80 * math.sin(a1) + 40)), 'fill="%s"' % c)
    b += rg
    for x in range(20, 1080, 110):
        b += ellipse(x, y(x) + 70, 10, 5, 'fill="#e8b860" opacity="0.7"')
    b += path("M330,%s l14,-14 l14,14 l-14,14 Z" % f(y(330) + 50), 'fill="#ff9ab8"')
    layer("bg_beach_l2", b)


def candy():
    d = (lin("sky", [(0, "#ff9fd6"), (0.45, "#ffd0ec"), (0.7, "#fff3d6")]) +
         rad("sun", [(0, "#ffffff"), (0.6, "#fff0a0"), (1, "#ffc2e0")], 0.45, 0.4, 0.6))
    b = rect(0, 0, W, H, 'fill="url(#sky)"')
    # swirl lollipop sun: two bands spiralling out from the middle on a white disc
    def spiral(cx, cy, r_max, turns, phase):
        pts_ = []
        n = 120
        for i in range(n + 1):
            t = i / float(n)
            a = phase + t * turns * 2 * math.pi
            r = 4 + t * (r_max - 4)
            pts_.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in pts_)
    sw = ('<clipPath id="lol">%s</clipPath>' % circle(860, 330, 100, "") +
          '<g clip-path="url(#lol)">' + circle(860, 330, 100, 'fill="#ffffff"') +
          path(spiral(860, 330, 118, 3, 0), 'fill="none" stroke="#ff5aa8" stroke-width="17" stroke-linecap="round"') +
          path(spiral(860, 330, 118, 3, math.pi), 'fill="none" stroke="#ffd84a" stroke-width="13" stroke-linecap="round"') +
          ellipse(830, 296, 34, 20, 'fill="#ffffff" opacity="0.45" transform="rotate(-35 830 296)"') + "</g>")
    b += circle(860, 330, 160, 'fill="#ffffff" opacity="0.25"') + sw + \
        circle(860, 330, 100, 'fill="none" stroke="#ff5aa8" stroke-width="8"')
    b += cloud(260, 470, 1.1, "#ffffff", "#ffc2e6") + cloud(650, 780, 0.9, "#fff0fa", "#ffb8e0") + wrap(cloud, 1020, 110, 1020, 0.7, "#ffffff", "#ffc2e6")
    r1, y1 = ridge(1300, [(50, 2, 0.7), (26, 3, 2.3)], "#d8b6ff", rim="#f0dcff", rim_w=8)
    r2, y2 = ridge(1450, [(44, 1, 1.5), (30, 4, 0.2)], "#ff9fcf", rim="#ffd0ea", rim_w=8)
    b += r1
    rnd = random.Random(8)
    for _ in range(30):
        x = rnd.uniform(10, 1070)
        yy = y1(x) + rnd.uniform(30, 140)
        b += rect(x, yy, 16, 6, 'fill="%s"' % rnd.choice(["#ffffff", "#ffe27a", "#7fe0ff", "#ff6fae"]), r=3)
    b += r2
    for _ in range(30):
        x = rnd.uniform(10, 1070)
        b += circle(x, y2(x) + rnd.uniform(40, 400), rnd.uniform(6, 10), 'fill="#ffffff" opacity="0.6"')
    layer("bg_candy_l1", b, d)
    rg, y = ridge(1690, [(28, 1, 0.5), (18, 3, 1.8)], "#c77dff", rim="#e2b8ff", rim_w=8)
    b = ""
    def lolly(x, h, c1, c2):
        g = y(x) + 20
        cy = g - h
        s = rect(x - 7, cy, 14, h + 40, 'fill="#ffffff"', r=7)
        s += circle(x, cy, 62, 'fill="%s"' % c1)
        for r, c in ((44, c2), (26, c1), (10, c2)):
            s += circle(x, cy, r, 'fill="none" stroke="%s" stroke-width="10"' % c)
        return s
    def cane(x, h):
        g = y(x) + 20
        s = path("M%s,%s L%s,%s A40,40 0 0 0 %s,%s" % (x, g + 40, x, g - h, x - 80, g - h), 'fill="none" stroke="#ffffff" stroke-width="26" stroke-linecap="round"')
        s += path("M%s,%s L%s,%s A40,40 0 0 0 %s,%s" % (x, g + 40, x, g - h, x - 80, g - h), 'fill="none" stroke="#ff4b7a" stroke-width="26" stroke-dasharray="18 18" stroke-linecap="butt"')
        return s
    def gum(x, r, c):
        g = y(x) + 20
        return path("M%s,%s Q%s,%s %s,%s Z" % (x - r, g, x, g - 2.4 * r, x + r, g), 'fill="%s"' % c) + circle(x - r * 0.3, g - r * 0.9, r * 0.18, 'fill="#ffffff" opacity="0.6"')
    b += wrap(lambda xx: lolly(xx, 300, "#ff6fae", "#ffffff"), 110, 70)
    b += lolly(560, 380, "#7fd0ff", "#ffffff") + wrap(lambda xx: lolly(xx, 260, "#ffd23f", "#ff6fae"), 980, 70)
    b += cane(380, 260) + cane(820, 220)
    b += gum(250, 50, "#5fd08a") + gum(690, 60, "#ff9a3c") + gum(460, 40, "#a66bff") + gum(900, 44, "#ff5a8a")
    b += rg
    for x in range(30, 1080, 70):
        b += rect(x, y(x) + 60 + (x % 3) * 30, 18, 7, 'fill="%s"' % ["#ffffff", "#ffe27a", "#7fe0ff"][x % 3], r=3.5)
    layer("bg_candy_l2", b)


def snow_pine(x, ground, h, col="#2f7a5a", snow="#ffffff", shade="#d6e8f7"):
    """A pine under snow: the tree, then a snow cap on each tier."""
    w = h * 0.42
    s = rect(x - h * 0.04, ground - h * 0.2, h * 0.08, h * 0.25 + 40, 'fill="#6a4a3a"')
    tiers = 3
    for i in range(tiers):
        top = ground - h + h * 0.28 * i
        ww = w * (0.5 + 0.5 * (i + 1) / tiers)
        bot = top + h * 0.42
        s += path(rounded_poly_path([(x, top), (x + ww, bot), (x - ww, bot)], 8), 'fill="%s"' % col)
        s += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            f(x), f(top + 2), f(x + ww * 0.45), f(top + h * 0.18), f(x + ww * 0.62), f(top + h * 0.24),
            f(x), f(top + h * 0.15), f(x - ww * 0.62), f(top + h * 0.24), f(x - ww * 0.45), f(top + h * 0.18),
            f(x), f(top + 2)), 'fill="%s"' % snow)
        s += path("M%s,%s Q%s,%s %s,%s" % (f(x - ww * 0.62), f(bot - 2), f(x), f(bot - h * 0.06), f(x + ww * 0.62), f(bot - 2)),
                  'fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"' % snow)
        s += path("M%s,%s L%s,%s" % (f(x - ww * 0.5), f(bot + 3), f(x + ww * 0.5), f(bot + 3)),
                  'fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.7"' % shade)
    return s


def snow():
    d = (lin("sky", [(0, "#7cc4f5"), (0.45, "#c3e6ff"), (0.7, "#f4f8ff")]) +
         rad("sun", [(0, "#ffffff"), (0.6, "#fffbe0"), (1, "#ffe8a8")], 0.45, 0.4, 0.6))
    b = rect(0, 0, W, H, 'fill="url(#sky)"') + sun(250, 360, 80, glow="#fff6dc")
    b += cloud(760, 430, 1.0, "#ffffff", "#dcecfa") + wrap(cloud, 40, 110, 800, 0.75, "#ffffff", "#dcecfa")
    rnd = random.Random(21)
    for _ in range(60):
        x, y = rnd.uniform(10, 1070), rnd.uniform(30, 1200)
        b += circle(x, y, rnd.uniform(3, 7), 'fill="#ffffff" opacity="%s"' % f(rnd.uniform(0.5, 0.95)))
    # icy mountains with snow caps
    peaks = [(60, 300), (300, 420), (560, 330), (800, 450), (1020, 310)]
    base = 1300
    pts_ = [(-10, base - 120)]
    for i, (px, ph) in enumerate(peaks):
        pts_.append((px, base - ph))
        nx = peaks[i + 1][0] if i + 1 < len(peaks) else W + 60
        pts_.append(((px + nx) / 2.0, base - 150))
    shape = "M-10,%s " % base + " ".join("L%s,%s" % (f(x), f(y)) for x, y in pts_) + " L%s,%s L-10,%s Z" % (W + 10, H, H)
    b += path(shape, 'fill="#9cc3e6" stroke="#9cc3e6" stroke-width="14" stroke-linejoin="round"')
    for i, (px, ph) in enumerate(peaks):
        top = base - ph
        dy = (ph - 150) * 0.42
        b += path(rounded_poly_path([(px, top), (px + dy * 0.95, top + dy), (px + dy * 0.45, top + dy * 0.82),
                                     (px + dy * 0.1, top + dy * 1.05), (px - dy * 0.35, top + dy * 0.8),
                                     (px - dy * 0.9, top + dy)], 5), 'fill="#ffffff"')
        b += poly([(px, top), (px + dy * 0.95, top + dy), (px + dy * 0.45, top + dy * 0.82)], 'fill="#d8e8f8" opacity="0.9"')
    r1, _ = ridge(1380, [(40, 2, 0.9), (24, 3, 2.6), (10, 7, 0.5)], "#dcecfb", rim="#ffffff", rim_w=10)
    r2, y2 = ridge(1500, [(46, 1, 1.7), (26, 3, 0.1), (12, 5, 2.2)], "#eef6ff", rim="#ffffff", rim_w=10)
    b += r1
    for x in range(50, 1080, 120):
        b += snow_pine(x, y2(x) + 10, 90 + (x * 37) % 50, "#6aa7a0", "#f4faff", "#c9def2")
    b += r2
    layer("bg_snow_l1", b, d)
    # near: a snowy bank with pines, a cabin and a snowman
    rg, y = ridge(1680, [(30, 1, 0.4), (20, 3, 1.9), (9, 6, 0.8)], "#ffffff", rim="#e2effc", rim_w=8)
    b = ""
    for x, h in ((70, 360), (260, 260), (840, 400), (1000, 280)):
        b += wrap(lambda xx, hh: snow_pine(xx, y(xx) + 16, hh), x, 110, h)
    cx = 560
    g = y(cx) + 14
    b += rect(cx - 90, g - 130, 180, 150, 'fill="#a8643a"') + "".join(
        rect(cx - 90, g - 130 + i * 26, 180, 4, 'fill="#8a4e2c" opacity="0.8"') for i in range(1, 6))
    b += rect(cx - 34, g - 96, 44, 40, 'fill="#ffd86a"', r=4) + rect(cx - 14, g - 96, 4, 40, 'fill="#8a4e2c"') + \
        rect(cx - 34, g - 78, 44, 4, 'fill="#8a4e2c"') + rect(cx + 30, g - 80, 40, 80, 'fill="#7a4526"', r=6)
    b += rect(cx + 40, g - 210, 26, 70, 'fill="#8a8fa0"') + rect(cx + 36, g - 216, 34, 12, 'fill="#ffffff"', r=6)
    b += path("M%s,%s L%s,%s L%s,%s Z" % (cx - 120, g - 120, cx, g - 210, cx + 120, g - 120), 'fill="#7a3f2a"')
    b += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (cx - 126, g - 116, cx, g - 236, cx + 126, g - 116, cx, g - 140, cx - 126, g - 116),
              'fill="#ffffff"')
    for i in range(6):
        b += circle(cx + 52 + i * 10, g - 236 - i * 26, 14 + i * 4, 'fill="#ffffff" opacity="%s"' % f(0.55 - i * 0.08))
    sx = 390
    sg = y(sx) + 40
    ball = 'fill="url(#ball)" stroke="#bcd6ee" stroke-width="6"'
    b += circle(sx, sg - 60, 60, ball) + circle(sx, sg - 150, 44, ball) + circle(sx, sg - 214, 32, ball)
    b += circle(sx - 10, sg - 220, 4.5, 'fill="#2b2340"') + circle(sx + 12, sg - 220, 4.5, 'fill="#2b2340"')
    b += poly([(sx, sg - 210), (sx + 36, sg - 204), (sx, sg - 199)], 'fill="#ff8c24"')
    b += rect(sx - 36, sg - 190, 72, 15, 'fill="#f2463f"', r=7) + rect(sx + 10, sg - 186, 15, 50, 'fill="#f2463f"', r=6)
    b += rect(sx - 28, sg - 272, 56, 30, 'fill="#2f3a6a"', r=4) + rect(sx - 42, sg - 246, 84, 11, 'fill="#2f3a6a"', r=4)
    for k in range(3):
        b += circle(sx, sg - 164 + k * 24, 5.5, 'fill="#2b2340"')
    b += path("M%s,%s L%s,%s L%s,%s" % (sx - 40, sg - 152, sx - 94, sg - 192, sx - 108, sg - 212), 'fill="none" stroke="#6a4a3a" stroke-width="7" stroke-linecap="round"')
    b += path("M%s,%s L%s,%s" % (sx + 40, sg - 152, sx + 96, sg - 188), 'fill="none" stroke="#6a4a3a" stroke-width="7" stroke-linecap="round"')
    b += rg
    rnd = random.Random(23)
    for _ in range(24):
        x = rnd.uniform(10, 1070)
        b += ellipse(x, y(x) + rnd.uniform(50, 220), rnd.uniform(18, 40), 6, 'fill="#d6e8f7" opacity="0.8"')
    layer("bg_snow_l2", b, rad("ball", [(0, "#ffffff"), (0.7, "#f4f9ff"), (1, "#dceaf8")], 0.4, 0.35, 0.7))


def cactus(x, ground, h, col="#3fa34a", dark="#2f8a3f", arms=((0.45, 1), (0.62, -1))):
    w = h * 0.16
    s = rect(x - w / 2, ground - h, w, h + 40, 'fill="%s"' % col, r=w / 2)
    for at, side in arms:
        ay = ground - h * at
        ax = x + side * w * 1.6
        s += path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s" % (f(x), f(ay), f(ax - side * w * 0.5), f(ay), f(ax), f(ay), f(ax), f(ay - w * 0.5),
                                                      f(ax), f(ay - h * 0.22)),
                  'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (col, f(w * 0.85)))
    s += rect(x - w * 0.1, ground - h + w * 0.4, w * 0.2, h - w * 0.4, 'fill="%s" opacity="0.55"' % dark, r=w * 0.1)
    s += rect(x - w * 0.38, ground - h + w * 0.35, w * 0.14, h * 0.5, 'fill="#ffffff" opacity="0.18"', r=w * 0.07)
    return s


def desert():
    d = (lin("sky", [(0, "#3fa9f5"), (0.42, "#9fd8f7"), (0.62, "#ffe3a8"), (0.7, "#ffc98a")]) +
         rad("sun", [(0, "#ffffff"), (0.5, "#fff3a0"), (1, "#ffc23f")], 0.45, 0.4, 0.6))
    b = rect(0, 0, W, H, 'fill="url(#sky)"') + sun(780, 420, 110, glow="#fff0b0")
    b += cloud(240, 360, 0.9) + wrap(cloud, 1000, 110, 700, 0.6, "#ffffff", "#d8eefc", 0.9)
    # mesas: flat-topped, striped buttes
    def mesa(x0, x1, top, base, col, band):
        s = path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (
            f(x0 - 60), f(base), f(x0), f(top + 40), f(x0 + 4), f(top), f(x0 + 30), f(top), f(x1 - 30), f(top),
            f(x1 - 4), f(top), f(x1), f(top + 40), f(x1 + 60), f(base)), 'fill="%s"' % col)
        for k in range(1, 4):
            yy = top + 40 + (base - top - 40) * k / 4.0
            spread = 60.0 * (yy - top - 40) / (base - top - 40)
            spread2 = 60.0 * (yy + 14 - top - 40) / (base - top - 40)
            s += poly([(x0 - spread, yy), (x1 + spread, yy), (x1 + spread2, yy + 14), (x0 - spread2, yy + 14)],
                      'fill="%s" opacity="0.55"' % band)
        return s
    b += mesa(-80, 260, 1040, 1360, "#e49a6a", "#c9744a") + mesa(380, 560, 980, 1360, "#dc8a5c", "#bf6a44")
    b += mesa(760, 1160, 1080, 1360, "#e49a6a", "#c9744a") + mesa(760 - W, 1160 - W, 1080, 1360, "#e49a6a", "#c9744a")
    r1, _ = ridge(1360, [(30, 2, 0.4), (18, 3, 1.9), (8, 6, 0.3)], "#f2c27a", rim="#ffdca0", rim_w=8)
    r2, y2 = ridge(1500, [(40, 1, 2.4), (24, 3, 1.0)], "#f0b462", rim="#ffd28a", rim_w=8)
    b += r1
    for x in (150, 470, 900):
        b += cactus(x, y2(x) + 20, 110, "#6aa860", "#4f8a4a", ((0.5, 1),))
    b += r2
    layer("bg_desert_l1", b, d)
    rg, y = ridge(1690, [(28, 1, 1.2), (18, 3, 0.2), (8, 7, 2.0)], "#f7c774", rim="#ffe2a8", rim_w=10)
    b = ""
    for x, h, arms in ((110, 380, ((0.45, 1), (0.62, -1))), (640, 300, ((0.5, -1),)), (940, 420, ((0.4, -1), (0.58, 1)))):
        b += wrap(lambda xx, hh, aa: cactus(xx, y(xx) + 20, hh, arms=aa), x, 90, h, arms)
    for x, r in ((330, 46), (420, 30), (800, 38)):
        g = y(x) + 22
        b += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (x - r * 1.4, g, x - r, g - r * 1.3, x, g - r * 1.2, x + r * 1.4, g - r * 0.6, x + r * 1.5, g),
                  'fill="#b9876a"') + path("M%s,%s Q%s,%s %s,%s" % (x - r, g - r * 0.9, x - r * 0.4, g - r * 1.2, x + r * 0.2, g - r * 1.1),
                                           'fill="none" stroke="#e0b08a" stroke-width="8" stroke-linecap="round"')
    bx = 520
    g = y(bx) + 18
    b += ellipse(bx, g - 34, 40, 38, 'fill="#5fb05a"') + "".join(
        path("M%s,%s Q%s,%s %s,%s" % (bx + dx, g - 70, bx + dx * 1.3, g - 34, bx + dx, g), 'fill="none" stroke="#3f8a44" stroke-width="5"')
        for dx in (-22, 0, 22))
    for k in range(5):
        a = math.radians(k * 72 - 90)
        b += ellipse(bx + 9 * math.cos(a), g - 76 + 9 * math.sin(a), 8, 8, 'fill="#ff6fae"')
    b += circle(bx, g - 76, 6, 'fill="#ffd23f"')
    b += rg
    rnd = random.Random(31)
    for _ in range(30):
        x = rnd.uniform(10, 1070)
        b += ellipse(x, y(x) + rnd.uniform(50, 230), rnd.uniform(10, 26), 5, 'fill="#e0a85a" opacity="0.7"')
    layer("bg_desert_l2", b)


def _parts(name):
    import re
    text = open(os.path.join(ROOT, "backgrounds/%s.svg" % name)).read()
    inner_ = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
    d = re.search(r"<defs>(.*?)</defs>", inner_, re.S)
    defs, body = (d.group(1), inner_[d.end():]) if d else ("", inner_)
    def pre(t, p):
        t = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), t)
        return re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (p, m.group(1)), t)
    return pre(defs, name + "_"), pre(body, name + "_")


THEMES = ["meadow", "sunset", "city", "night", "beach", "candy", "snow", "desert"]
CARD_TOP = 480   # the card shows the lower three quarters of the picture: skyline and ground
CARD_W, CARD_H = W, H - CARD_TOP


def make_previews():
    """The shop button and reward card of each theme: both layers, cut to a rounded card with the
    ink outline of the UI (8 px on a 240 px card)."""
    ol = 8 * CARD_W / 240.0
    rr = 30 * CARD_W / 240.0
    for theme in THEMES:
        d1, b1 = _parts("bg_%s_l1" % theme)
        d2, b2 = _parts("bg_%s_l2" % theme)
        clip = '<clipPath id="card">%s</clipPath>' % rect(ol / 2, ol / 2, CARD_W - ol, CARD_H - ol, "", r=rr)
        body = ('<g clip-path="url(#card)"><g transform="translate(0,-%s)">%s%s</g>' % (CARD_TOP, b1, b2) +
                rect(0, 0, CARD_W, CARD_H * 0.12, 'fill="#ffffff" opacity="0.12"') + "</g>" +
                rect(ol / 2, ol / 2, CARD_W - ol, CARD_H - ol, stroke(ol), r=rr))
        write("bg_%s_preview" % theme, "backgrounds/bg_%s_preview.svg" % theme, CARD_W, CARD_H, body,
              d1 + d2 + clip, size=[240, int(round(240.0 * CARD_H / CARD_W))], ui=True)


def make_all():
    meadow()
    sunset()
    city()
    night()
    beach()
    candy()
    snow()
    desert()
    make_previews()
