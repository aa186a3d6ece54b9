"""UI sprites, authored in 1080 x 1920 reference-canvas pixels."""
import math
from common import *

O = UI_OL
GLOSS = lin("gloss", [(0, "#ffffff", 0.75), (1, "#ffffff", 0.08)])


def ui(name, w, h, body, defs="", pivot=(0.5, 0.5), extra=None):
    write(name, "ui/%s.svg" % name, w, h, body, defs, ui=True, pivot=pivot, extra=extra)


BTN = {
    "green": ("#b4f56a", "#52c842", "#2f8f34", "#1f6e2a"),
    "blue": ("#8fdcff", "#3596f2", "#1d5fc4", "#16469a"),
    "red": ("#ff9a8a", "#f2423f", "#b81d38", "#8a1230"),
    "gray": ("#f2f4f8", "#c3c9d6", "#8d95aa", "#6b7389"),
    "orange": ("#ffe27a", "#ffae2e", "#f07a12", "#b8560c"),
}


def pill_button(name, col, w=480, h=150):
    l, m, dk, lip = col
    r = (h - 18) / 2.0
    d = lin("face", [(0, l), (0.55, m), (1, dk)]) + GLOSS
    b = (rect(8, 8, w - 16, h - 16, outlined(lip, O), r=r) +
         rect(12, 12, w - 24, h - 40, 'fill="url(#face)"', r=r - 6) +
         rect(36, 20, w - 72, (h - 40) * 0.36, 'fill="url(#gloss)"', r=(h - 40) * 0.18) +
         circle(40, 42, 7, 'fill="#ffffff" opacity="0.85"') + circle(58, 34, 4, 'fill="#ffffff" opacity="0.7"') +
         rect(8, 8, w - 16, h - 16, stroke(O), r=r))
    ui(name, w, h, b, d)


def union_glyph(parts, w=120, h=120, shadow=True):
    """White glyph with one ink outline and a soft offset shadow. parts: ('s', d, width) or ('f', d)."""
    ink, white = [], []
    for p in parts:
        if p[0] == "s":
            ink.append(path(p[1], stroke(p[2] + 2 * O)))
            white.append(path(p[1], stroke(p[2], "#ffffff")))
        else:
            ink.append(path(p[1], outlined(INK, 2 * O)))
            white.append(path(p[1], 'fill="#ffffff"'))
    s = ""
    if shadow:
        s += '<g transform="translate(0 5)" opacity="0.3">' + "".join(ink) + "</g>"
    return s + "".join(ink) + "".join(white)


def icon(name, parts, extra="", w=120, h=120):
    ui(name, w, h, union_glyph(parts, w, h) + extra)


def arc_pt(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def icons():
    # restart: clockwise arrow
    cx, cy, r = 60, 62, 30
    s0, s1 = -40, 245
    x0, y0 = arc_pt(cx, cy, r, s0)
    x1, y1 = arc_pt(cx, cy, r, s1)
    t = math.radians(s1)
    tx, ty = -math.sin(t), math.cos(t)
    nx, ny = math.cos(t), math.sin(t)
    tip = (x1 + tx * 18, y1 + ty * 18)
    head = "M%s,%s L%s,%s L%s,%s Z" % (f(tip[0]), f(tip[1]), f(x1 + nx * 16 - tx * 4), f(y1 + ny * 16 - ty * 4),
                                        f(x1 - nx * 16 - tx * 4), f(y1 - ny * 16 - ty * 4))
    icon("icon_restart", [("s", "M%s,%s A%s,%s 0 1 1 %s,%s" % (f(x0), f(y0), r, r, f(x1), f(y1)), 14), ("f", head)])
    # settings: gear
    g = []
    n = 8
    for i in range(n * 4):
        a = (i / 4.0) * 360.0 / n
        rr = 44 if i % 4 in (1, 2) else 32
        g.append(arc_pt(60, 60, rr, a - 90 + 360.0 / n / 8))
    gear = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in g) + " Z"
    icon("icon_settings", [("f", gear)], circle(60, 60, 13, outlined(INK, 0)) + circle(60, 60, 13, 'fill="none" stroke="#ffffff" stroke-width="0"'))
    # shop: cart
    icon("icon_shop", [("s", "M12,28 L26,28 L38,80 L92,80", 11),
                       ("f", "M32,40 L104,40 L94,70 L40,70 Z"),
                       ("f", "M38,96 m-9,0 a9,9 0 1 0 18,0 a9,9 0 1 0 -18,0"),
                       ("f", "M86,96 m-9,0 a9,9 0 1 0 18,0 a9,9 0 1 0 -18,0")],
         path("M52,48 L52,62 M68,48 L68,62 M84,48 L82,62", stroke(4, INK) + ' opacity="0.35"'))
    icon("icon_close", [("s", "M32,32 L88,88 M88,32 L32,88", 18)])
    spk = "M18,46 L36,46 L60,24 L60,96 L36,74 L18,74 Z"
    icon("icon_sound_on", [("f", spk), ("s", "M72,46 Q80,60 72,74", 9), ("s", "M84,34 Q100,60 84,86", 9)])
    icon("icon_sound_off", [("f", spk), ("s", "M74,46 L100,72 M100,46 L74,72", 10)])
    phone = "M44,18 L76,18 Q84,18 84,26 L84,94 Q84,102 76,102 L44,102 Q36,102 36,94 L36,26 Q36,18 44,18 Z"
    screen = rect(43, 28, 34, 56, 'fill="#9fdcf7"', r=4) + circle(60, 93, 3.5, 'fill="%s"' % INK)
    icon("icon_vibrate_on", [("f", phone), ("s", "M22,42 L14,50 L22,58 L14,66 L22,74", 6),
                             ("s", "M98,42 L106,50 L98,58 L106,66 L98,74", 6)], screen)
    ui("icon_vibrate_off", 120, 120, union_glyph([("f", phone)]) + screen +
       union_glyph([("s", "M22,22 L98,98", 9)], shadow=False).replace('stroke="#ffffff" stroke-width="9"', 'stroke="#ff4b4b" stroke-width="9"'))
    # ads badge: "AD" with a play mark, drawn as strokes
    d = lin("badge", [(0, "#ffb86a"), (0.5, "#ff6a3a"), (1, "#d93a2a")]) + GLOSS
    b = (rect(6, 8, 128, 84, outlined("#a8242a", O), r=20) + rect(10, 10, 120, 72, 'fill="url(#badge)"', r=17) +
         rect(22, 14, 96, 18, 'fill="url(#gloss)"', r=9) +
         path("M22,72 L36,30 L50,72 M27,58 L45,58", stroke(9, "#ffffff")) +
         path("M62,30 L62,72 L70,72 Q90,72 90,51 Q90,30 70,30 Z", stroke(9, "#ffffff")) +
         path("M102,38 L102,64 L122,51 Z", outlined("#ffffff", 4, "#ffffff")) +
         rect(6, 8, 128, 84, stroke(O), r=20))
    ui("icon_ads", 140, 100, b, d)


def round_button():
    l, m, dk, lip = BTN["orange"]
    d = lin("face", [(0, l), (0.55, m), (1, dk)]) + GLOSS
    b = (circle(80, 84, 70, outlined(lip, O)) + circle(80, 77, 64, 'fill="url(#face)"') +
         ellipse(80, 46, 44, 22, 'fill="url(#gloss)"') + circle(44, 62, 6, 'fill="#ffffff" opacity="0.8"') +
         circle(80, 84, 70, stroke(O)))
    ui("btn_round", 160, 160, b, d)


def coin():
    d = (lin("cf", [(0, "#fff6b0"), (0.45, "#ffd23f"), (1, "#f09a0a")]) +
         lin("cs", [(0, "#ffe27a"), (1, "#e88a06")]))
    b = (circle(60, 63, 52, outlined("#d17a06", O)) + circle(60, 58, 48, 'fill="url(#cf)"') +
         circle(60, 58, 36, 'fill="none" stroke="#e8900a" stroke-width="5"') +
         poly(star_points(60, 60, 24, 11), 'fill="url(#cs)" stroke="#d17a06" stroke-width="4" stroke-linejoin="round"') +
         path("M28,44 A36,36 0 0 1 50,24", stroke(7, "#ffffff") + ' opacity="0.8"') +
         circle(60, 63, 52, stroke(O)) + sparkle(94, 22, 12))
    ui("coin", 120, 120, b, d)


def sparkle(x, y, r):
    return path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(x), f(y - r), f(x + r * 0.2), f(y - r * 0.2), f(x + r), f(y), f(x + r * 0.2), f(y + r * 0.2), f(x), f(y + r),
        f(x - r * 0.2), f(y + r * 0.2), f(x - r), f(y), f(x - r * 0.2), f(y - r * 0.2), f(x), f(y - r)), 'fill="#ffffff"')


def panel():
    d = (lin("frame", [(0, "#7cc8ff"), (0.5, "#3f95f0"), (1, "#2a6fd6")]) +
         lin("inner", [(0, "#fffaf0"), (1, "#ffeccc")]))
    b = (rect(6, 6, 888, 1088, 'fill="url(#frame)"', r=64) +
         '<clipPath id="fc"><rect x="6" y="6" width="888" height="1088" rx="64"/></clipPath>' +
         '<g clip-path="url(#fc)">' + rect(0, 1052, 900, 60, 'fill="#1d4fae"') + "</g>" +
         path("M70,16 L830,16", stroke(8, "#ffffff") + ' opacity="0.45"') +
         rect(32, 32, 836, 1016, 'fill="url(#inner)" stroke="#1d55b8" stroke-width="5"', r=40) +
         rect(6, 6, 888, 1088, stroke(O), r=64))
    ui("panel_bg", 900, 1100, b, d, extra={"slice": [80, 80, 80, 80]})


def star():
    d = lin("sf", [(0, "#fff6b0"), (0.5, "#ffd23f"), (1, "#f59a0a")])
    sp = star_points(60, 62, 56, 27)
    b = (path(rounded_poly_path(sp, 8), outlined("#d17a06", O)) +
         '<g transform="translate(0 -5)">' + path(rounded_poly_path(star_points(60, 62, 50, 24), 7), 'fill="url(#sf)"') + "</g>" +
         path("M42,42 L52,28", stroke(6, "#ffffff") + ' opacity="0.85"') +
         path(rounded_poly_path(sp, 8), stroke(O)))
    ui("star", 120, 120, b, d)


def lock():
    d = (lin("lb", [(0, "#ffe27a"), (0.5, "#ffbd2e"), (1, "#e0820a")]) +
         lin("sh", [(0, "#f4f6fb"), (1, "#8d95aa")], 0, 0, 1, 0))
    b = (path("M28,54 L28,36 Q28,10 50,10 Q72,10 72,36 L72,54", stroke(14 + 2 * O)) +
         path("M28,54 L28,36 Q28,10 50,10 Q72,10 72,36 L72,54", stroke(14, "#c9cfdc")) +
         path("M24,36 Q26,16 44,14", stroke(3.5, "#ffffff") + ' opacity="0.8"') +
         rect(8, 50, 84, 64, outlined("#c2700a", O), r=16) + rect(12, 52, 76, 54, 'fill="url(#lb)"', r=13) +
         circle(50, 76, 9, 'fill="%s"' % INK) + path("M50,80 L50,96", stroke(8)) +
         path("M20,60 L80,60", stroke(4, "#ffffff") + ' opacity="0.6"') + rect(8, 50, 84, 64, stroke(O), r=16))
    ui("lock", 100, 120, b, d)


def checkmark():
    d = lin("cg", [(0, "#b4f56a"), (1, "#3fb83a")])
    p = "M22,62 L48,88 L98,30"
    b = ('<g transform="translate(0 5)" opacity="0.3">' + path(p, stroke(22 + 2 * O)) + "</g>" +
         path(p, stroke(22 + 2 * O)) + path(p, 'fill="none" stroke="url(#cg)" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"') +
         path("M26,60 L40,74", stroke(5, "#ffffff") + ' opacity="0.7"'))
    d = lin("cg", [(0, "#b4f56a"), (1, "#3fb83a")], 0, 20, 0, 100, user=True)
    ui("checkmark", 120, 120, b, d)


def ribbon():
    d = (lin("rb", [(0, "#ff8a7a"), (0.5, "#f2423f"), (1, "#c42038")]) +
         lin("rt", [(0, "#d8263e"), (1, "#a8183a")]))
    tailL = "M14,84 L150,84 L150,184 L14,184 L52,134 Z"
    tailR = "M786,84 L650,84 L650,184 L786,184 L748,134 Z"
    band = "M104,40 Q400,0 696,40 L696,150 Q400,110 104,150 Z"
    b = (path(tailL, outlined("url(#rt)", O)) + path(tailR, outlined("url(#rt)", O)) +
         path("M104,150 L150,184 L150,140 Z", outlined("#7a1028", O)) + path("M696,150 L650,184 L650,140 Z", outlined("#7a1028", O)) +
         path(band, 'fill="url(#rb)"') +
         path("M124,60 Q400,22 676,60", 'fill="none" stroke="#ffffff" stroke-width="3" stroke-dasharray="12 9" opacity="0.6"') +
         path("M124,132 Q400,94 676,132", 'fill="none" stroke="#ffffff" stroke-width="3" stroke-dasharray="12 9" opacity="0.45"') +
         path("M130,48 Q400,12 670,48", stroke(7, "#ffffff") + ' opacity="0.35"') +
         path(band, stroke(O)))
    ui("ribbon_title", 800, 200, b, d)


# Stroke glyphs for the multiplier labels, in a 68 x 48 box: a small "x" and a digit.
DIGITS = {
    2: "M34,10 Q36,0 48,0 Q60,0 60,12 Q60,22 36,46 L62,46",
    3: "M36,4 Q48,-2 58,6 Q62,16 48,21 Q64,26 58,40 Q48,50 35,42",
    4: "M54,46 L54,0 L33,32 L64,32",
    5: "M60,0 L40,0 L38,19 Q52,14 59,24 Q64,38 52,45 Q42,50 34,43",
}


def multiplier_glyph(m):
    parts = [("s", "M4,20 L22,44 M22,20 L4,44", 8), ("s", DIGITS[m], 9)]
    return union_glyph(parts, shadow=False)


def bars():
    b = (rect(5, 5, 590, 50, outlined("#3a3150", O), r=25) + rect(14, 12, 572, 12, 'fill="#241d38"', r=6))
    ui("progress_bar_bg", 600, 60, b)
    d = lin("pf", [(0, "#d6ff7a"), (0.5, "#7fe04a"), (1, "#3fb83a")]) + GLOSS
    b = (rect(12, 12, 576, 36, 'fill="url(#pf)"', r=18) + rect(26, 16, 548, 10, 'fill="url(#gloss)"', r=5) +
         rect(12, 38, 576, 10, 'fill="#2f8f34" opacity="0.35"', r=5))
    ui("progress_bar_fill", 600, 60, b, d, extra={"fillInset": [12, 12, 12, 12]})
    # multiplier slider: seven equal zones x2 x3 x4 x5 x4 x3 x2 (no text)
    zones = [("#3aa0ff", "#1d6fd6"), ("#5cd05a", "#2f9a3c"), ("#ffae2e", "#e07a12"), ("#ff4b6e", "#c4203f"),
             ("#ffae2e", "#e07a12"), ("#5cd05a", "#2f9a3c"), ("#3aa0ff", "#1d6fd6")]
    x0, x1, y0, hh = 8, 792, 20, 84
    zw = (x1 - x0) / 7.0
    d = GLOSS + '<clipPath id="sc"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath>' % (x0, y0, x1 - x0, hh, hh / 2)
    z = "".join(rect(x0 + i * zw, y0, zw + 0.5, hh, 'fill="%s"' % c) + rect(x0 + i * zw, y0 + hh - 18, zw + 0.5, 18, 'fill="%s"' % k)
                for i, (c, k) in enumerate(zones))
    divs = "".join(path("M%s,%s L%s,%s" % (f(x0 + i * zw), y0, f(x0 + i * zw), y0 + hh), stroke(4)) for i in range(1, 7))
    b = ('<g clip-path="url(#sc)">' + z + divs + rect(x0, y0 + 6, x1 - x0, 24, 'fill="url(#gloss)"') + "</g>" +
         rect(x0, y0, x1 - x0, hh, stroke(O), r=hh / 2))
    # each zone's multiplier, drawn as white strokes with the ink outline
    for i, m in enumerate([2, 3, 4, 5, 4, 3, 2]):
        cx = x0 + (i + 0.5) * zw
        b += ('<g transform="translate(%s %s) scale(0.82)">' % (f(cx - 34 * 0.82), f(y0 + hh / 2 - 24 * 0.82)) +
              multiplier_glyph(m) + "</g>")
    bounds = [round((x0 + i * zw) / 800.0, 4) for i in range(8)]
    ui("slider_multiplier", 800, 120, b, d, extra={"zoneMultipliers": [2, 3, 4, 5, 4, 3, 2], "zoneBounds": bounds,
                                                      "bandLimits": {"x5": round(3 / 7.0, 4), "x4": round(9 / 7.0, 4),
                                                                     "x3": round(15 / 7.0, 4), "x2": 3.0}})
    d = lin("ar", [(0, "#ffffff"), (1, "#ffe27a")])
    arrow = "M30,74 L8,34 Q4,26 12,24 L48,24 Q56,26 52,34 Z"
    b = (rect(20, 4, 20, 26, outlined("#ffffff", O), r=6) + path(arrow, outlined("url(#ar)", O)) +
         path("M20,30 L28,44", stroke(4, "#ffffff") + ' opacity="0.9"'))
    ui("slider_arrow", 60, 80, b, d, pivot=(0.5, 6 / 80.0))


def hand():
    parts = [
        ("f", rounded_poly_path([(58, 14), (88, 14), (88, 110), (58, 110)], 15)),
        ("f", rounded_poly_path([(40, 84), (136, 84), (136, 168), (40, 168)], 30)),
        ("f", rounded_poly_path([(86, 72), (112, 72), (112, 110), (86, 110)], 12)),
        ("f", rounded_poly_path([(108, 80), (134, 80), (134, 114), (108, 114)], 12)),
        ("f", rounded_poly_path([(20, 96), (58, 96), (58, 126), (20, 126)], 14)),
        ("f", rounded_poly_path([(52, 160), (128, 160), (128, 194), (52, 194)], 8)),
    ]
    b = (union_glyph(parts, 160, 200) +
         path("M88,84 L88,108 M110,88 L110,112", stroke(4) + ' opacity="0.5"') +
         path("M48,130 Q60,120 58,104", stroke(4) + ' opacity="0.45"') +
         rect(52, 160, 76, 34, 'fill="#dfe4f0"', r=8) + path("M60,172 L120,172 M60,182 L120,182", stroke(3.5, "#b8c0d4")) +
         path("M66,24 L66,60", stroke(5, "#e6e9f2")) + path("M120,100 Q130,130 122,156", stroke(6, "#e6e9f2")))
    ui("hand_pointer", 160, 200, b, pivot=(73 / 160.0, 1 - 14 / 200.0))


def endgame_art():
    """The end-of-level panels: turning rays, the free badge, the coin counter plate, the reward slot."""
    # rays: 18 wedges from the centre, warm and fading towards the rim, behind a reward
    n, c, r = 18, 400, 396
    d = (rad("rg", [(0, "#fff6b0", 0.95), (0.45, "#ffd23f", 0.55), (1, "#ffae2e", 0.0)], user=True, cx=c, cy=c, r=r) +
         rad("glow", [(0, "#ffffff", 0.9), (0.35, "#fff2a8", 0.45), (1, "#fff2a8", 0.0)], user=True, cx=c, cy=c, r=220))
    wedges = []
    for i in range(n):
        a0 = i * 360.0 / n - 360.0 / n / 4
        a1 = a0 + 360.0 / n / 2
        x0, y0 = arc_pt(c, c, r, a0)
        x1, y1 = arc_pt(c, c, r, a1)
        wedges.append("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % (c, c, f(x0), f(y0), r, r, f(x1), f(y1)))
    b = path(" ".join(wedges), 'fill="url(#rg)"') + circle(c, c, 220, 'fill="url(#glow)"')
    ui("rays", 800, 800, b, d)

    # badge_burst: a round starburst seal for "FREE"
    cx, cy = 90, 92
    spikes = []
    for i in range(32):
        rr = 80 if i % 2 == 0 else 68
        spikes.append(arc_pt(cx, cy, rr, i * 360.0 / 32 - 90))
    burst = rounded_poly_path(spikes, 3)
    d = lin("bb", [(0, "#ff8a7a"), (0.5, "#f2423f"), (1, "#c42038")]) + GLOSS
    b = ('<g transform="translate(0 6)" opacity="0.3">' + path(burst, outlined(INK, O)) + "</g>" +
         path(burst, outlined("url(#bb)", O)) +
         circle(cx, cy, 56, 'fill="none" stroke="#ffffff" stroke-width="4" stroke-dasharray="9 7" opacity="0.75"') +
         ellipse(cx - 6, cy - 40, 40, 16, 'fill="url(#gloss)"') + sparkle(146, 34, 13))
    ui("badge_burst", 180, 180, b, d)

    # coin_plate: the dark pill the coin balance sits on
    d = lin("cp", [(0, "#3d3358"), (1, "#241d38")])
    b = (rect(6, 6, 368, 98, outlined("url(#cp)", O), r=49) +
         rect(26, 14, 328, 18, 'fill="#ffffff" opacity="0.12"', r=9) +
         rect(6, 6, 368, 98, stroke(O), r=49))
    ui("coin_plate", 380, 110, b, d)

    # reward_slot: the sunken card a coming item is previewed in
    d = (lin("rs", [(0, "#dff1ff"), (1, "#b8dcfb")]) +
         lin("rsl", [(0, "#1d55b8", 0.35), (0.2, "#1d55b8", 0.0)]))
    b = (rect(6, 6, 448, 308, outlined("url(#rs)", O, "#1d55b8"), r=42) +
         rect(10, 10, 440, 300, 'fill="url(#rsl)"', r=38) +
         rect(6, 6, 448, 308, 'fill="none" stroke="#1d55b8" stroke-width="%s"' % O, r=42))
    ui("reward_slot", 460, 320, b, d, extra={"slice": [60, 60, 60, 60]})


def make_all():
    for k in ("green", "blue", "red", "gray"):
        pill_button("btn_" + k, BTN[k])
    round_button()
    icons()
    coin()
    panel()
    star()
    lock()
    checkmark()
    ribbon()
    bars()
    hand()
    endgame_art()
