"""Goal flag, hazards, level mechanisms and the stick figure."""
import math
from common import *

METAL = lambda gid="metal": lin(gid, [(0, "#f4f6fb"), (0.45, "#b8c0d2"), (1, "#6c7593")], 0, 0, 1, 0)
METAL_V = lambda gid="metalv": lin(gid, [(0, "#f4f6fb"), (0.5, "#aeb7cb"), (1, "#6c7593")])
DARKMETAL = lambda gid="dark": lin(gid, [(0, "#7d86a3"), (0.5, "#535b78"), (1, "#353a52")])
HAZARD = '<pattern id="haz" width="24" height="24" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">' \
         '<rect width="24" height="24" fill="#ffcc1a"/><rect width="12" height="24" fill="%s"/></pattern>' % INK


def hl(d, w=4, op=0.6):
    return path(d, stroke(w, "#ffffff") + ' opacity="%s"' % f(op))


def goal():
    # pole: 0.16 x 2.8 m, pivot at its foot
    d = lin("pole", [(0, "#ffffff"), (0.5, "#d9dee9"), (1, "#8891ab")], 0, 0, 1, 0) + \
        rad("knob", [(0, "#fff7c2"), (0.5, "#ffcf33"), (1, "#d98a06")], 0.35, 0.3, 0.7)
    b = rect(3, 12, 10, 266, outlined("url(#pole)", 4.5), r=4) + hl("M6.5,20 L6.5,270", 2.5, 0.8) + \
        circle(8, 10, 7.5, outlined("url(#knob)", 4)) + circle(6, 7.5, 2.2, 'fill="#ffffff"')
    write("flag_pole", "goal/flag_pole.svg", 16, 280, b, d, pivot=(0.5, 0),
          extra={"clothAttach": offset_m(12, 22, 16, 280, (0.5, 0))})
    # cloth: waving checkered flag, 1.2 x 0.8 m, pivot at the top of the hoist
    W, H = 120, 80
    x0, x1, h = 4, 117, 60

    def top(x):
        return 10 + 5 * math.sin((x - x0) / (x1 - x0) * 2 * math.pi * 1.1)

    def edge(xa, xb, dy, steps=6):
        return [(xa + (xb - xa) * k / float(steps), top(xa + (xb - xa) * k / float(steps)) + dy) for k in range(steps + 1)]

    outline_pts = edge(x0, x1, 0, 30) + list(reversed(edge(x0, x1, h, 30)))
    shape = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in outline_pts) + " Z"
    n, m = 8, 4
    cw, ch = (x1 - x0) / float(n), h / float(m)
    cells = []
    for i in range(n):
        for j in range(m):
            if (i + j) % 2 == 0:
                xa, xb = x0 + i * cw, x0 + (i + 1) * cw
                q = edge(xa, xb, j * ch) + list(reversed(edge(xa, xb, (j + 1) * ch)))
                cells.append(poly(q, 'fill="%s"' % INK))
    d = ('<clipPath id="cc"><path d="%s"/></clipPath>' % shape +
         lin("wave", [(0, "#000000", 0.1), (0.22, "#ffffff", 0.3), (0.45, "#000000", 0.22), (0.7, "#ffffff", 0.25),
                      (0.92, "#000000", 0.2), (1, "#000000", 0.1)], 0, 0, 1, 0))
    b = (path(shape, 'fill="#ffffff"') + '<g clip-path="url(#cc)">' + "".join(cells) +
         rect(0, 0, W, H, 'fill="url(#wave)"') + "</g>" + path(shape, stroke(4.5)))
    write("flag_cloth", "goal/flag_cloth.svg", W, H, b, d, pivot=(x0 / float(W), 1 - top(x0) / H))
    # goal pad: 2.4 x 0.5 m
    d = lin("pad", [(0, "#8af06a"), (0.5, "#3fc25a"), (1, "#1f8a45")]) + \
        lin("padtop", [(0, "#ffffff"), (1, "#d8f7ff")])
    check = "".join(rect(14 + i * 14, 8, 7, 7, 'fill="%s"' % INK) + rect(21 + i * 14, 15, 7, 7, 'fill="%s"' % INK)
                    for i in range(15))
    b = (rect(3, 6, 234, 41, outlined("url(#pad)", 0), r=12) +
         '<clipPath id="pc"><rect x="3" y="6" width="234" height="41" rx="12"/></clipPath>' +
         '<g clip-path="url(#pc)">' + rect(0, 6, 240, 17, 'fill="#ffffff"') + check +
         rect(0, 22, 240, 3, 'fill="%s" opacity="0.5"' % INK) + rect(0, 38, 240, 12, 'fill="#12603a" opacity="0.35"') + "</g>" +
         rect(3, 6, 234, 41, stroke(OL), r=12) +
         "".join(circle(x, 33, 3.5, outlined("#fff3a0", 2.5)) for x in (30, 70, 110, 150, 190, 210)) +
         hl("M18,10 L80,10", 3, 0.8))
    write("goal_base", "goal/goal_base.svg", 240, 50, b, d, pivot=(0.5, 0),
          extra={"poleFoot": offset_m(200, 8, 240, 50, (0.5, 0))})


def spikes():
    d = METAL() + DARKMETAL()
    b = (rect(6, 3, 38, 18, outlined("url(#dark)", OL), r=6) +
         poly([(9, 20), (41, 20), (25, 97)], outlined("url(#metal)", OL)) +
         path("M25,24 L25,86", stroke(2.5, "#ffffff") + ' opacity="0.7"') +
         circle(15, 12, 2.5, 'fill="#c9cfdc"') + circle(35, 12, 2.5, 'fill="#c9cfdc"') + hl("M11,7 L39,7", 3, 0.5))
    write("spike", "hazards/spike.svg", 50, 100, b, d)
    # ceiling block with a row of five spikes: 2.0 x 0.9 m
    d = METAL() + lin("block", [(0, "#a08bd0"), (0.5, "#6f5aa8"), (1, "#4a3a7a")])
    s = []
    for i in range(5):
        x0 = 3 + i * 38.8
        s.append(poly([(x0 + 2, 30), (x0 + 36.8, 30), (x0 + 19.4, 87)], outlined("url(#metal)", OL)))
        s.append(path("M%s,34 L%s,76" % (f(x0 + 19.4), f(x0 + 19.4)), stroke(2.5, "#ffffff") + ' opacity="0.7"'))
    b = ("".join(s) + rect(3, 3, 194, 30, outlined("url(#block)", OL), r=8) +
         "".join(circle(20 + i * 40, 18, 3.2, outlined("#c6b8ee", 2)) for i in range(5)) + hl("M12,8 L188,8", 3, 0.5))
    write("spike_row", "hazards/spike_row.svg", 200, 90, b, d)


def barrel():
    d = lin("red", [(0, "#a3172f"), (0.3, "#ff5a4f"), (0.55, "#f2313e"), (1, "#8e1328")], 0, 0, 1, 0)
    body = "M10,12 Q40,6 70,12 Q78,50 70,88 Q40,94 10,88 Q2,50 10,12 Z"
    b = (path(body, 'fill="url(#red)"') +
         '<clipPath id="bc"><path d="%s"/></clipPath>' % body +
         '<g clip-path="url(#bc)">' + path("M0,28 Q40,22 80,28", stroke(7, "#8e1328")) +
         path("M0,74 Q40,68 80,74", stroke(7, "#8e1328")) + "</g>" +
         ellipse(40, 12, 30, 6.5, outlined("#d62a3a", OL)) + ellipse(40, 12, 20, 3.5, 'fill="#8e1328"') +
         path(body, stroke(OL)) +
         # hazard mark: yellow triangle with a flame
         path(rounded_poly_path([(40, 34), (60, 66), (20, 66)], 5), outlined("#ffd21f", 4)) +
         path("M40,44 C46,50 48,56 44,61 C43,58 41,57 40,55 C39,58 36,59 36,62 C32,57 34,50 40,44 Z",
              'fill="%s"' % INK) +
         hl("M18,22 Q14,50 18,80", 4, 0.45))
    write("barrel", "hazards/barrel.svg", 80, 100, b, d)


def blob(circles, fill, ol=OL, color=INK):
    """Union of circles with a single outline."""
    a = "".join(circle(x, y, r + ol / 2.0, 'fill="%s"' % color) for x, y, r in circles)
    c = "".join(circle(x, y, r, 'fill="%s"' % fill) for x, y, r in circles)
    return a + c


def explosions():
    S = 250
    c = S / 2.0
    fire = rad("fire", [(0, "#ffffff"), (0.25, "#fff6a0"), (0.55, "#ffc21a"), (0.85, "#ff7a1a"), (1, "#f0452a")], 0.5, 0.55, 0.55)
    smoke = rad("smoke", [(0, "#d9d4e6"), (0.7, "#a49cb8"), (1, "#7d7494")], 0.4, 0.35, 0.7)
    # 0: white flash
    b = (poly(star_points(c, c, 58, 24, 8, -90), outlined("#fff6a0", OL)) + circle(c, c, 22, 'fill="#ffffff"') +
         "".join(circle(c + 78 * math.cos(math.radians(a)), c + 78 * math.sin(math.radians(a)), 5, outlined("#ffd21f", 3))
                 for a in (20, 110, 200, 290)))
    write("explosion_0", "fx/explosion_0.svg", S, S, b, fire)
    # 1: spiky burst
    b = (poly(star_points(c, c, 112, 62, 11, -80), outlined("#ff7a1a", OL)) +
         poly(star_points(c, c + 4, 82, 46, 11, -64), 'fill="#ffc21a"') +
         circle(c, c + 4, 38, 'fill="#fff6a0"') + circle(c, c + 4, 20, 'fill="#ffffff"'))
    write("explosion_1", "fx/explosion_1.svg", S, S, b, fire)
    # 2: full fireball with the first smoke
    fb = [(c, c + 10, 66), (c - 58, c + 30, 44), (c + 60, c + 28, 46), (c - 40, c - 34, 46), (c + 38, c - 40, 48),
          (c, c - 66, 40), (c - 78, c - 10, 34), (c + 82, c - 8, 34), (c - 20, c + 72, 36), (c + 30, c + 70, 34)]
    sm = [(c - 30, c - 92, 26), (c + 26, c - 98, 24), (c - 90, c - 56, 20)]
    b = (blob(sm, "url(#smoke)") + blob(fb, "url(#fire)") +
         "".join(circle(x - r * 0.25, y - r * 0.3, r * 0.3, 'fill="#ffffff" opacity="0.45"') for x, y, r in fb[:5]))
    write("explosion_2", "fx/explosion_2.svg", S, S, b, fire + smoke)
    # 3: smoke cloud with embers
    sc = [(c, c, 56), (c - 54, c + 20, 40), (c + 56, c + 16, 42), (c - 30, c - 44, 42), (c + 34, c - 46, 40),
          (c + 4, c + 56, 36), (c - 80, c - 20, 26), (c + 84, c - 24, 26)]
    b = (blob(sc, "url(#smoke)") +
         blob([(c - 10, c + 10, 34), (c + 26, c + 2, 26), (c - 36, c - 6, 20)], "url(#fire)", 0) +
         "".join(circle(x, y, r, outlined("#ffc21a", 3)) for x, y, r in
                 ((c - 96, c + 60, 6), (c + 100, c + 52, 5), (c + 70, c - 92, 5), (c - 70, c - 90, 4))) +
         "".join(circle(x - r * 0.3, y - r * 0.35, r * 0.28, 'fill="#ffffff" opacity="0.4"') for x, y, r in sc[:5]))
    write("explosion_3", "fx/explosion_3.svg", S, S, b, fire + smoke)
    # 4: puffs drifting apart and fading
    pf = [(c - 60, c - 30, 30), (c + 50, c - 44, 26), (c + 4, c + 40, 32), (c - 20, c - 84, 20), (c + 84, c + 30, 18)]
    b = '<g opacity="0.6">' + "".join(blob([p], "url(#smoke)", 4) for p in pf) + "".join(
        circle(x - r * 0.3, y - r * 0.35, r * 0.3, 'fill="#ffffff" opacity="0.5"') for x, y, r in pf) + "</g>"
    write("explosion_4", "fx/explosion_4.svg", S, S, b, smoke)


def laser():
    d = DARKMETAL() + METAL() + rad("lens", [(0, "#ffffff"), (0.35, "#ffb3b8"), (0.7, "#ff2a3d"), (1, "#b3001b")], 0.4, 0.4, 0.6)
    b = (rect(3, 3, 16, 74, outlined("url(#metal)", OL), r=5) + circle(11, 14, 3, 'fill="#6c7593"') + circle(11, 66, 3, 'fill="#6c7593"') +
         rect(16, 18, 30, 44, outlined("url(#dark)", OL), r=8) +
         rect(22, 24, 18, 6, 'fill="#ffcc1a"', r=2) + rect(22, 50, 18, 6, 'fill="#ffcc1a"', r=2) +
         rect(42, 27, 14, 26, outlined("url(#metal)", OL), r=5) +
         circle(52, 40, 8, outlined("url(#lens)", 4)) + circle(50, 38, 2.5, 'fill="#ffffff"') +
         hl("M20,22 L40,22", 3, 0.35))
    write("laser_emitter", "hazards/laser_emitter.svg", 60, 80, b, d, pivot=(0, 0.5),
          extra={"beamOrigin": offset_m(58, 40, 60, 80, (0, 0.5))})
    d = lin("beam", [(0, "#ff2a3d", 0), (0.2, "#ff2a3d", 0.25), (0.36, "#ff3b4a", 0.85), (0.44, "#ffb3bb"),
                     (0.5, "#ffffff"), (0.56, "#ffb3bb"), (0.64, "#ff3b4a", 0.85), (0.8, "#ff2a3d", 0.25), (1, "#ff2a3d", 0)])
    write("laser_beam", "hazards/laser_beam.svg", 100, 24, rect(0, 0, 100, 24, 'fill="url(#beam)"'), d, pivot=(0, 0.5))


def push_bar():
    d = DARKMETAL() + METAL() + HAZARD
    b = (rect(3, 14, 94, 63, outlined("url(#dark)", OL), r=10) +
         rect(10, 36, 80, 18, 'fill="url(#haz)" stroke="%s" stroke-width="3"' % INK, r=3) +
         rect(30, 3, 40, 16, outlined("url(#metal)", OL), r=5) + ellipse(50, 8, 13, 3.5, 'fill="%s"' % INK) +
         "".join(circle(x, y, 3, outlined("#a9b2c8", 2)) for x in (14, 86) for y in (24, 66)) +
         hl("M14,19 L86,19", 3, 0.35))
    write("push_bar_housing", "hazards/push_bar_housing.svg", 100, 80, b, d, pivot=(0.5, 0),
          extra={"rodExit": offset_m(50, 8, 100, 80, (0.5, 0))})
    d = lin("rod", [(0, "#6c7593"), (0.2, "#f4f6fb"), (0.4, "#ffffff"), (0.7, "#aeb7cb"), (1, "#5a627d")], 0, 0, 1, 0)
    b = (rect(3, 0, 18, 100, 'fill="url(#rod)"') + path("M3,0 L3,100 M21,0 L21,100", stroke(OL)) +
         "".join(rect(3, y, 18, 2.5, 'fill="%s" opacity="0.15"' % INK) for y in (24, 74)))
    write("push_bar_rod", "hazards/push_bar_rod.svg", 24, 100, b, d, pivot=(0.5, 0))
    d = METAL_V() + HAZARD
    b = (rect(3, 3, 154, 30, outlined("url(#haz)", 0), r=9) +
         rect(3, 3, 154, 9, 'fill="url(#metalv)"', r=4) +
         rect(3, 3, 154, 30, stroke(OL), r=9) + path("M6,12 L154,12", stroke(3)) +
         hl("M14,6.5 L146,6.5", 2.5, 0.7))
    write("push_bar_head", "hazards/push_bar_head.svg", 160, 36, b, d)


def saw():
    d = rad("blade", [(0, "#ffffff"), (0.55, "#d5dbe7"), (0.85, "#a3acc3"), (1, "#6c7593")], 0.42, 0.38, 0.65) + \
        rad("hub", [(0, "#ff9a9a"), (0.6, "#ef3b4a"), (1, "#a3172f")], 0.4, 0.35, 0.7)
    c, R, r = 60, 57, 46
    n = 16
    p = []
    for i in range(n):
        a0 = math.radians(i * 360.0 / n)
        a1 = math.radians((i + 0.7) * 360.0 / n)
        a2 = math.radians((i + 1) * 360.0 / n)
        p.append((c + r * math.cos(a0), c + r * math.sin(a0)))
        p.append((c + R * math.cos(a1), c + R * math.sin(a1)))
        p.append((c + r * math.cos(a2) * 0.999, c + r * math.sin(a2) * 0.999))
    teeth = poly(p, outlined("url(#blade)", 5))
    holes = "".join(circle(c + 26 * math.cos(math.radians(a)), c + 26 * math.sin(math.radians(a)), 6, outlined("#8c95ae", 3))
                    for a in (0, 90, 180, 270))
    b = (teeth + circle(c, c, 38, 'fill="none" stroke="#8c95ae" stroke-width="2.5"') + holes +
         path("M%s,%s A36,36 0 0 1 %s,%s" % (c - 30, c - 20, c + 10, c - 36), stroke(4, "#ffffff") + ' opacity="0.8"') +
         circle(c, c, 13, outlined("url(#hub)", 4.5)) + circle(c, c, 4, 'fill="%s"' % INK) +
         circle(c - 4, c - 5, 2.5, 'fill="#ffffff" opacity="0.9"'))
    write("saw", "hazards/saw.svg", 120, 120, b, d)


def cannon():
    d = lin("iron", [(0, "#8d95b5"), (0.35, "#5a6285"), (0.75, "#363b57"), (1, "#23263a")]) + \
        lin("brass", [(0, "#fff2a0"), (0.5, "#ffc21a"), (1, "#b86f05")])
    barrel = "M22,18 L140,24 L140,56 L22,62 Q12,62 12,40 Q12,18 22,18 Z"
    b = (circle(10, 40, 8, outlined("url(#iron)", OL)) + path(barrel, outlined("url(#iron)", OL)) +
         rect(136, 16, 20, 48, outlined("url(#iron)", OL), r=7) + ellipse(154, 40, 3, 13, 'fill="%s"' % INK) +
         rect(70, 20, 10, 40, outlined("url(#brass)", 3.5), r=3) + rect(120, 22, 8, 36, outlined("url(#brass)", 3.5), r=3) +
         circle(44, 40, 14, outlined("url(#brass)", 4.5)) + circle(44, 40, 4.5, 'fill="%s"' % INK) +
         hl("M26,26 L134,30", 4, 0.45) + hl("M140,22 L152,22", 3, 0.5))
    pv = (44 / 160.0, 0.5)
    write("cannon_body", "hazards/cannon_body.svg", 160, 80, b, d, pivot=pv,
          extra={"muzzle": offset_m(156, 40, 160, 80, pv)})
    d = lin("wood", [(0, "#e6a05a"), (0.5, "#c0733a"), (1, "#8a4a22")]) + \
        rad("wheel", [(0, "#f0b070"), (1, "#9a5428")], 0.4, 0.35, 0.7)
    body = "M18,77 L30,30 Q32,24 40,24 L100,24 Q108,24 110,30 L122,77 Z"
    wheel = []
    for i in range(8):
        a = math.radians(i * 45)
        wheel.append(path("M70,56 L%s,%s" % (f(70 + 20 * math.cos(a)), f(56 + 20 * math.sin(a))), stroke(4, "#6b3a1c")))
    b = (path(body, outlined("url(#wood)", OL)) + path("M26,46 L114,46", stroke(2.5, "#8a4a22") + ' opacity="0.7"') +
         circle(70, 56, 22, outlined("url(#wheel)", OL)) + "".join(wheel) + circle(70, 56, 6, outlined("#ffc21a", 3)) +
         rect(56, 16, 28, 14, outlined("#535b78", 4.5), r=5) + hl("M38,29 L102,29", 3, 0.5))
    write("cannon_base", "hazards/cannon_base.svg", 140, 80, b, d, pivot=(0.5, 0),
          extra={"axle": offset_m(70, 22, 140, 80, (0.5, 0))})
    d = rad("ball", [(0, "#9aa2c0"), (0.45, "#4a5070"), (1, "#1e2133")], 0.35, 0.3, 0.75)
    b = (circle(20, 20, 16.5, outlined("url(#ball)", OL)) + path("M8,26 Q20,32 32,26", stroke(2.5, "#8d95b5") + ' opacity="0.8"') +
         circle(13.5, 13.5, 4, 'fill="#ffffff" opacity="0.7"') + circle(25, 24, 2, 'fill="#8d95b5"'))
    write("cannon_ball", "hazards/cannon_ball.svg", 40, 40, b, d)


def button():
    d = DARKMETAL() + HAZARD + rad("cap", [(0, "#ffd0d0"), (0.35, "#ff5a5a"), (0.8, "#e0203a"), (1, "#a3172f")], 0.38, 0.3, 0.8)
    b = (path("M3,27 L12,10 Q14,7 18,7 L82,7 Q86,7 88,10 L97,27 Z", outlined("url(#dark)", OL)) +
         rect(16, 16, 68, 7, 'fill="url(#haz)"', r=2) + ellipse(50, 9, 30, 2.5, 'fill="%s"' % INK) +
         hl("M18,11 L82,11", 2.5, 0.4))
    write("button_base", "hazards/button_base.svg", 100, 30, b, d, pivot=(0.5, 0),
          extra={"capSeat": offset_m(50, 10, 100, 30, (0.5, 0)), "drawCapBehind": True})
    b = (path("M5,27 Q5,3 35,3 Q65,3 65,27 Z", outlined("url(#cap)", OL)) +
         path("M15,14 Q20,8 30,7", stroke(4, "#ffffff") + ' opacity="0.85"'))
    write("button_cap", "hazards/button_cap.svg", 70, 30, b, d, pivot=(0.5, 0.1))


def union(parts, fill="#ffffff", ol=OL):
    """Lines and circles merged into one white silhouette with a single outline."""
    ink, col = [], []
    for p in parts:
        if p[0] == "l":
            ink.append(path(p[1], stroke(p[2] + 2 * ol)))
            col.append(path(p[1], stroke(p[2], fill)))
        else:
            ink.append(circle(p[1], p[2], p[3] + ol, 'fill="%s"' % INK))
            col.append(circle(p[1], p[2], p[3], 'fill="%s"' % fill))
    return "".join(ink) + "".join(col)


def shoe(x, y, rot=0):
    return ('<g transform="translate(%s %s) rotate(%s)">' % (f(x), f(y), f(rot)) +
            path("M-7,-6 L5,-6 Q12,-6 12,0.5 Q12,6 5,6 L-7,6 Q-9,6 -9,0 Q-9,-6 -7,-6 Z", outlined("#ff5a5a", 4.5)) +
            path("M-3,-2.5 L6,-2.5", stroke(2.2, "#ffffff") + ' opacity="0.6"') + "</g>")


def stick():
    shade = "#dcd8ea"
    d = rad("skin", [(0, "#ffffff"), (0.7, "#f4f2fa"), (1, "#d6d1e6")], 0.4, 0.35, 0.7)
    face = (circle(16, 19, 2.8, 'fill="%s"' % INK) + circle(28, 19, 2.8, 'fill="%s"' % INK) +
            circle(17, 18, 0.9, 'fill="#ffffff"') + circle(29, 18, 0.9, 'fill="#ffffff"') +
            path("M15,26 Q22,32 29,26", stroke(2.8)) +
            circle(11.5, 25, 3.2, 'fill="#ff9aa8" opacity="0.6"') + circle(32.5, 25, 3.2, 'fill="#ff9aa8" opacity="0.6"'))
    # head 0.44 m, pivot at the neck
    b = circle(22, 21, 18, outlined("url(#skin)", OL)) + face + path("M11,13 Q15,7 22,6", stroke(3, "#ffffff"))
    write("stick_head", "stick/stick_head.svg", 44, 44, b, d, pivot=(0.5, 3 / 44.0))
    # torso 0.32 x 0.64 m, pivot at the centre
    b = union([("l", "M16,16 L16,48", 20)]) + path("M21,18 L21,46", stroke(3.5, shade))
    pv = (0.5, 0.5)
    write("stick_body", "stick/stick_body.svg", 32, 64, b, pivot=pv,
          extra={"neck": offset_m(16, 7, 32, 64, pv), "shoulder": offset_m(16, 16, 32, 64, pv),
                 "hip": offset_m(16, 48, 32, 64, pv)})
    # arm 0.26 x 0.56 m with a round hand, pivot at the shoulder
    b = union([("l", "M15,13 L15,40", 12), ("c", 15, 42, 7.5)]) + path("M18,16 L18,36", stroke(2.5, shade))
    write("stick_arm", "stick/stick_arm.svg", 30, 56, b, pivot=(0.5, 1 - 13 / 56.0))
    # leg 0.36 x 0.7 m with a red shoe pointing forward, pivot at the hip
    b = union([("l", "M13,13 L13,54", 14)]) + path("M16,16 L16,48", stroke(2.5, shade)) + shoe(19, 58)
    write("stick_leg", "stick/stick_leg.svg", 36, 70, b, pivot=(13 / 36.0, 1 - 13 / 70.0))
    # dead pose: flat on the back, limbs splayed, crossed-out eyes, 1.8 x 0.64 m, pivot at the bottom centre
    b = (union([("l", "M50,44 L104,44", 20), ("l", "M104,42 L142,32", 13), ("l", "M104,46 L144,52", 13),
                ("l", "M58,40 L58,17", 11), ("c", 58, 14, 7), ("l", "M70,42 L94,24", 11), ("c", 96, 22, 7)]) +
         path("M52,50 L100,50", stroke(3, shade)) + shoe(150, 30, -15) + shoe(152, 53, 8) +
         circle(28, 40, 18, outlined("url(#skin)", OL)) +
         path("M17,34 L23,40 M23,34 L17,40 M32,34 L38,40 M38,34 L32,40", stroke(2.8)) +
         path("M20,48 Q27,44 35,48", stroke(2.8)) +
         "".join(poly(star_points(x, y, 6, 2.6), outlined("#ffd21f", 2)) for x, y in ((12, 14), (28, 10), (44, 15))))
    write("stick_dead", "stick/stick_dead.svg", 180, 64, b, d, pivot=(0.5, 0.06))


def make_all():
    goal()
    spikes()
    barrel()
    explosions()
    laser()
    push_bar()
    saw()
    cannon()
    button()
    stick()
