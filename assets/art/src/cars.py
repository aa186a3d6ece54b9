"""Cars (side view, facing right) and wheels."""
import math
from common import *

GLASS = lin("glass", [(0, "#e9fbff"), (0.55, "#9fdcf7"), (1, "#5fb3e6")])
BUMP = lin("bump", [(0, "#f1f4fa"), (0.5, "#b9c1d3"), (1, "#7a83a0")])
SILL = 90
ARCH_R = 36
WHEEL_Y = 82


def arch(cx, r=ARCH_R, y=SILL, wy=WHEEL_Y):
    dy = y - wy
    dx = math.sqrt(r * r - dy * dy)
    return "L%s,%s A%s,%s 0 1 0 %s,%s" % (f(cx + dx), f(y), r, r, f(cx - dx), f(y))


def shell_path(top, back, front, r=ARCH_R):
    return top + " " + arch(front, r) + " " + arch(back, r) + " Z"


def arch_wells(back, front, r=ARCH_R):
    """Dark wheel wells behind the shell so the tyre gap never shows the sky."""
    out = []
    for cx in (back, front):
        out.append(circle(cx, WHEEL_Y, r - 1, 'fill="#3a3150"'))
    return '<g clip-path="url(#wc)">' + "".join(out) + "</g>"


def glare(x0, y0, x1, y1, w=5):
    return path("M%s,%s L%s,%s" % (f(x0), f(y0), f(x1), f(y1)), stroke(w, "#ffffff") + ' opacity="0.8"')


def headlight(x, y, rx=5, ry=7):
    return (ellipse(x, y, rx, ry, outlined("#fff3a0", 3)) +
            ellipse(x - 1, y - 2, rx * 0.42, ry * 0.42, 'fill="#ffffff"'))


def taillight(x, y, w=7, h=11):
    return (rect(x, y, w, h, outlined("#ff5a4a", 3), r=2.5) +
            rect(x + 1.5, y + 2, w * 0.4, h * 0.35, 'fill="#ffd0c8"', r=1))


def bumper(x, y, w, h=12):
    return (rect(x, y, w, h, outlined("url(#bump)", 4), r=5) +
            rect(x + 4, y + 2.5, w - 8, 2.5, 'fill="#ffffff" opacity="0.7"', r=1))


def handle(x, y):
    return rect(x, y, 11, 4.5, 'fill="%s" opacity="0.5"' % INK, r=2.2)


def inner(d, w=OL_IN, op=1.0):
    return path(d, stroke(w, INK) + (' opacity="%s"' % f(op) if op != 1 else ""))


def car(name, col, top, windows, under="", over="", clipped="", back=54, front=166, belt=60,
        roof_hl="", defs_extra="", face=""):
    light, mid, dark = col
    shell = shell_path(top, back, front)
    defs = (lin("body", [(0, light), (0.42, mid), (1, dark)]) + GLASS + BUMP +
            '<clipPath id="sc"><path d="%s"/></clipPath>' % shell +
            '<clipPath id="wc"><rect width="220" height="%s"/></clipPath>' % SILL + defs_extra)
    b = [under, arch_wells(back, front), path(shell, 'fill="url(#body)"'), '<g clip-path="url(#sc)">',
         rect(0, belt + 10, 220, 40, 'fill="%s" opacity="0.3"' % dark),
         rect(0, belt - 2, 220, 3.5, 'fill="#ffffff" opacity="0.45"'),
         clipped, "</g>"]
    for w in windows:
        b.append(path(w, 'fill="url(#glass)" stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (INK, OL_IN)))
    b.append(face)
    b.append(over)
    if roof_hl:
        b.append(path(roof_hl, stroke(4, "#ffffff") + ' opacity="0.7"'))
    b.append(path(shell, stroke(OL)))
    pivot = (0.5, 0.5)
    write(name, "cars/%s_body.svg" % name, 220, 100, "".join(b), defs, pivot=pivot,
          extra={"wheelFront": offset_m(front, WHEEL_Y, 220, 100, pivot),
                 "wheelBack": offset_m(back, WHEEL_Y, 220, 100, pivot),
                 "wheelRadius": 0.32})


def flare(cx):
    dx = math.sqrt((ARCH_R + 1) ** 2 - (SILL - WHEEL_Y) ** 2)
    return path("M%s,%s A%s,%s 0 1 1 %s,%s" % (f(cx - dx), SILL, ARCH_R + 1, ARCH_R + 1, f(cx + dx), SILL),
                stroke(9, "#3a3150"))


def make_cars():
    # 0: red compact hatchback
    car("car_0", ("#ff8f7f", "#f2463f", "#b51f37"),
        "M10,90 Q4,90 4,82 L4,50 Q4,38 18,36 L40,34 Q52,8 86,6 L124,6 Q148,6 166,32 L200,40 Q216,44 216,62 L216,82 Q216,90 208,90",
        ["M48,34 Q58,15 86,14 L104,14 L104,34 Z", "M112,14 L124,14 Q142,14 156,33 L112,34 Z"],
        over=(inner("M108,36 L108,76") + handle(88, 44) + handle(122, 44) + headlight(209, 52) +
              taillight(3, 44) + glare(66, 30, 78, 18) + glare(124, 31, 130, 19, 4) +
              bumper(192, 75, 28) + bumper(0, 75, 22)),
        roof_hl="M60,12 Q70,9 86,9 L112,9")
    # 1: blue pickup
    car("car_1", ("#7fd0ff", "#2f8cf0", "#1b52b0"),
        "M10,90 Q4,90 4,82 L4,48 Q4,42 10,42 L106,42 L110,16 Q112,8 122,8 L148,8 Q158,8 162,16 L174,40 L204,44 Q216,46 216,58 L216,82 Q216,90 208,90",
        ["M119,16 L148,16 Q153,16 155,20 L165,40 L116,40 Z"],
        back=54, front=166,
        clipped=(rect(0, 42, 110, 8, 'fill="#143e8a" opacity="0.55"') +
                 rect(0, 54, 230, 6, 'fill="#ffffff" opacity="0.85"')),
        over=(inner("M16,48 L16,80", op=0.6) + inner("M110,44 L110,80") + handle(124, 46) +
              headlight(209, 52) + taillight(3, 48, 7, 10) + glare(128, 36, 138, 19, 4) +
              bumper(192, 75, 28) + bumper(0, 75, 20) +
              path("M6,42 L106,42", stroke(4, "#a9dcff") + ' opacity="0.9"')),
        roof_hl="M120,12 L148,12")
    # 2: yellow taxi with roof sign and checker stripe
    checker = []
    for i in range(24):
        x = 6 + i * 9
        checker.append(rect(x, 62 if i % 2 else 66.5, 9, 4.5, 'fill="%s"' % INK))
    car("car_2", ("#fff08a", "#ffc61a", "#e08608"),
        "M10,90 Q4,90 4,82 L4,50 Q4,42 14,42 L46,40 L66,18 Q70,14 78,14 L128,14 Q136,14 142,20 L162,40 L202,44 Q216,46 216,60 L216,82 Q216,90 208,90",
        ["M56,38 L70,22 Q72,20 76,20 L100,20 L100,38 Z", "M108,20 L126,20 Q132,20 136,24 L150,38 L108,38 Z"],
        under=(rect(84, 1, 32, 15, outlined("url(#sign)", 4.5), r=4) + rect(89, 6, 22, 5, 'fill="%s"' % INK, r=1.5) +
               rect(86, 3, 28, 2, 'fill="#ffffff" opacity="0.8"', r=1)),
        defs_extra=lin("sign", [(0, "#ffffff"), (1, "#ffd54a")]),
        clipped=rect(0, 62, 220, 9, 'fill="#ffffff"') + "".join(checker),
        over=(inner("M104,40 L104,80") + handle(84, 46) + handle(118, 46) + headlight(209, 54) +
              taillight(3, 46) + glare(74, 34, 84, 24) + glare(122, 35, 128, 25, 4) +
              bumper(192, 75, 28) + bumper(0, 75, 22)),
        roof_hl="M78,18 L126,18")
    # 3: green jeep with soft top, spare wheel and flares
    car("car_3", ("#a5f07a", "#4fc34b", "#23823a"),
        "M20,90 Q14,90 14,82 L14,40 Q14,34 20,34 L40,34 L40,14 Q40,8 48,8 L124,8 Q132,8 135,14 L148,36 L206,40 Q216,42 216,52 L216,82 Q216,90 208,90",
        ["M48,20 L84,20 L84,36 L48,36 Z", "M92,20 L124,20 L134,36 L92,36 Z"],
        back=54, front=166,
        clipped=rect(38, 6, 100, 12, 'fill="#e9d3a0"') + rect(38, 15, 100, 3, 'fill="#b79b63"'),
        over=(inner("M88,38 L88,78") + handle(70, 44) + handle(100, 44) +
              circle(206, 50, 5.5, outlined("#fff3a0", 3)) + circle(205, 48.5, 2, 'fill="#ffffff"') +
              "".join(rect(200 + i * 4.5, 60, 2.5, 12, 'fill="%s" opacity="0.6"' % INK, r=1) for i in range(3)) +
              flare(54) +
              flare(166) +
              circle(13, 56, 13, outlined("#3b3548", 4.5)) + circle(13, 56, 6, outlined("#c9cfdc", 3)) +
              glare(56, 33, 66, 23) + glare(106, 33, 112, 23, 4) + bumper(196, 77, 24, 11) +
              path("M38,12 Q40,8 46,8 L126,8", stroke(OL))),
        roof_hl="M48,12 L122,12", belt=58)
    # 4: purple sports car with wing
    car("car_4", ("#dba3ff", "#9b4dff", "#5c22b8"),
        "M10,90 Q4,90 4,82 L4,54 Q4,44 14,42 L64,36 Q88,20 116,20 Q140,20 158,36 L204,48 Q216,52 216,64 L216,82 Q216,90 208,90",
        ["M74,36 Q90,27 112,27 L112,36 Z", "M118,27 Q136,27 148,36 L118,36 Z"],
        back=54, front=166, belt=58,
        under=(path("M22,42 L26,30 L32,30 L32,42 Z", outlined("#3a3150", 3.5)) +
               path("M6,24 L44,24 Q48,24 48,28 L46,32 L8,32 Q4,32 4,28 Z", outlined("url(#body)", 4.5))),
        clipped=(path("M0,64 L220,60", stroke(7, "#ffffff") + ' opacity="0.9"') +
                 path("M0,74 L220,70", stroke(3.5, "#ffffff") + ' opacity="0.9"')),
        over=(inner("M116,38 L116,76") + handle(98, 44) + headlight(208, 58, 6, 5) +
              taillight(3, 48, 7, 8) + glare(90, 34, 98, 27, 4) + glare(128, 34, 134, 28, 3.5) +
              bumper(194, 77, 26, 10) + bumper(0, 77, 20, 10) +
              path("M8,26 L44,26", stroke(3, "#ffffff") + ' opacity="0.6"')),
        roof_hl="M90,24 Q104,22 118,23 Q132,23 140,26")
    # 5: orange van
    car("car_5", ("#ffc47a", "#ff8c24", "#d4521a"),
        "M10,90 Q4,90 4,82 L4,14 Q4,4 14,4 L150,4 Q162,4 168,14 L188,42 L206,46 Q216,48 216,58 L216,82 Q216,90 208,90",
        ["M16,14 L54,14 L54,36 L16,36 Z", "M62,14 L100,14 L100,36 L62,36 Z", "M108,14 L140,14 L140,36 L108,36 Z",
         "M148,14 L158,14 Q163,14 166,19 L180,40 L148,40 Z"],
        back=54, front=166,
        clipped=rect(0, 50, 220, 8, 'fill="#ffffff" opacity="0.9"') + rect(0, 60, 220, 3, 'fill="#ffffff" opacity="0.9"'),
        over=(inner("M104,8 L104,80", op=0.7) + inner("M144,40 L144,80") + handle(88, 42) + handle(128, 42) +
              headlight(209, 56) + taillight(3, 40, 7, 14) + glare(26, 32, 36, 17) + glare(74, 32, 84, 17) +
              glare(118, 32, 126, 18, 4) + glare(156, 36, 160, 22, 3.5) + bumper(192, 75, 28) + bumper(0, 75, 22) +
              rect(20, 0.5, 110, 5, outlined("#6b5f80", 3), r=2.5)),
        roof_hl="M14,8 L150,8")
    # 6: police cruiser, white doors over a navy skirt, light bar and a gold star
    bar = (rect(78, 6, 48, 7, outlined("#3a3150", 3.5), r=3) +
           path("M81,8 Q81,2 91.5,2 Q101,2 101,8 Z", outlined("url(#sirenR)", 3)) +
           path("M103,8 Q103,2 113,2 Q123,2 123,8 Z", outlined("url(#sirenB)", 3)) +
           ellipse(89, 4.2, 2.5, 1.2, 'fill="#ffffff" opacity="0.8"') + ellipse(108, 4.2, 2.5, 1.2, 'fill="#ffffff" opacity="0.8"'))
    car("car_6", ("#ffffff", "#eef1f7", "#b8c0d2"),
        "M10,90 Q4,90 4,82 L4,50 Q4,42 14,42 L46,40 L64,16 Q68,11 76,11 L128,11 Q136,11 140,17 L160,40 L204,44 Q216,46 216,60 L216,82 Q216,90 208,90",
        ["M56,38 L70,20 Q72,17 77,17 L100,17 L100,38 Z", "M108,17 L126,17 Q132,17 135,21 L150,38 L108,38 Z"],
        under=bar,
        defs_extra=(lin("sirenR", [(0, "#ffb0a8"), (1, "#f2463f")]) + lin("sirenB", [(0, "#a8d8ff"), (1, "#2f8cf0")]) +
                    lin("navy", [(0, "#4a5a9a"), (1, "#1e2a5e")]) + lin("badge", [(0, "#fff3a0"), (1, "#ffb21a")])),
        clipped=(rect(0, 58, 220, 40, 'fill="url(#navy)"') + rect(0, 56, 220, 3.5, 'fill="%s"' % INK) +
                 rect(0, 4, 60, 34, 'fill="url(#navy)"') + rect(148, 4, 80, 36, 'fill="url(#navy)"') +
                 rect(0, 38, 220, 3, 'fill="%s" opacity="0.5"' % INK)),
        over=(inner("M104,40 L104,80") + handle(84, 45) + handle(118, 45) +
              poly(star_points(117, 60, 8.5, 3.8), outlined("url(#badge)", 2.5)) +
              headlight(209, 52) + taillight(3, 46) + glare(74, 33, 84, 22) + glare(122, 34, 128, 23, 4) +
              bumper(192, 75, 28) + bumper(0, 75, 22)),
        roof_hl="M78,15 L126,15", belt=50)
    # 7: pink ice-cream van with a striped awning over the serving hatch and a cone on the roof
    awning = []
    for i in range(7):
        x = 20 + i * 11
        awning.append(path("M%s,24 L%s,24 L%s,31 Q%s,36 %s,31 Z" % (x, x + 11, x + 11, x + 5.5, x),
                           'fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"' % (
                               "#ffffff" if i % 2 else "#ff4b8e", INK)))
    # the roof sign: a cone stuck into the roof with its scoop and cherry on top
    cone = (path("M46,12 L64,12 L55,27 Z", outlined("url(#waffle)", 3.5)) +
            path("M50,16 L60,16 M52.5,21 L57.5,21", stroke(2, "#b4772a")) +
            path("M45,13 Q44,3 55,3 Q66,3 65,13 Q60,10 55,13 Q50,10 45,13 Z", outlined("url(#scoop)", 3.5)) +
            ellipse(51, 6.5, 3, 1.8, 'fill="#ffffff" opacity="0.8"') + circle(60, 3, 2.4, outlined("#f2463f", 2)))
    car("car_7", ("#ffd0e8", "#ff8cc6", "#e0508f"),
        "M10,90 Q4,90 4,82 L4,26 Q4,16 14,16 L144,16 Q154,16 158,24 L176,46 L204,50 Q216,52 216,64 L216,82 Q216,90 208,90",
        ["M24,30 L94,30 L94,52 L24,52 Z", "M134,24 L150,24 Q154,24 156,28 L168,46 L134,46 Z"],
        defs_extra=(lin("waffle", [(0, "#ffd98a"), (1, "#d9963a")]) + lin("scoop", [(0, "#d6fff0"), (1, "#5fe0b0")]) +
                    lin("mint", [(0, "#c8fff0"), (1, "#5fd6b0")])),
        clipped=(rect(0, 62, 220, 12, 'fill="url(#mint)"') + rect(0, 62, 220, 2.5, 'fill="#ffffff" opacity="0.8"') +
                 "".join(circle(110 + i * 14, 68, 2.2, 'fill="#ffffff" opacity="0.9"') for i in range(3))),
        over=('<g transform="translate(62,0)">%s</g>' % cone + rect(20, 54, 78, 5, outlined("#f4f0ff", 3), r=2) + "".join(awning) +
              inner("M126,48 L126,80") + handle(132, 52) + headlight(209, 58) + taillight(3, 44, 7, 14) +
              glare(38, 48, 48, 33) + glare(70, 48, 78, 36, 4) + glare(144, 42, 148, 29, 3.5) +
              bumper(192, 76, 28) + bumper(0, 76, 22)),
        roof_hl="M14,20 L144,20", belt=60)
    # 8: teal beach bug with round windows and a surfboard on the roof
    board = (rect(70, 9, 6, 9, 'fill="%s"' % INK, r=1.5) + rect(132, 9, 6, 9, 'fill="%s"' % INK, r=1.5) +
             path("M26,7 Q30,2 110,2.5 Q176,3 188,7 Q176,11.5 110,12 Q30,12.5 26,7 Z", outlined("url(#board)", 3.5)) +
             path("M40,7.2 L176,7.2", stroke(2.5, "#ff5a4a")) + path("M50,4.6 Q90,4 130,4.6", stroke(2, "#ffffff") + ' opacity="0.8"'))
    car("car_8", ("#a8fff0", "#2ec4b6", "#137a82"),
        "M10,90 Q4,90 4,80 L4,62 Q4,50 18,46 Q34,14 100,14 Q156,14 182,44 L204,50 Q216,54 216,68 L216,82 Q216,90 208,90",
        ["M42,44 Q56,22 96,21 L96,44 Z", "M104,21 Q140,22 162,44 L104,44 Z"],
        under=board,
        defs_extra=lin("board", [(0, "#fff6c0"), (1, "#ffb84a")]),
        clipped=(circle(104, 66, 14, 'fill="#ffffff" opacity="0.9"') + circle(104, 66, 9.5, 'fill="#ff8c24"') +
                 path("M0,58 Q110,50 220,58", stroke(3.5, "#ffffff") + ' opacity="0.55"')),
        over=(inner("M100,46 L100,80", op=0.7) + handle(80, 50) + handle(120, 50) +
              circle(205, 58, 7, outlined("#fff3a0", 3)) + circle(203.5, 56, 2.6, 'fill="#ffffff"') +
              taillight(3, 58, 7, 10) + glare(62, 40, 72, 27) + glare(124, 40, 130, 28, 4) +
              bumper(192, 76, 28) + bumper(0, 76, 22)),
        roof_hl="M60,20 Q80,17 100,17 Q126,17 144,22", belt=56)
    # 9: golden cruiser with tail fins, chrome trim and a crown on the door
    fin = path("M4,46 L4,30 Q4,26 9,27 L40,40 Z", outlined("url(#body)", 4.5))
    crown = poly([(110, 62), (110, 52), (115, 56), (120, 49), (125, 56), (130, 52), (130, 62)], outlined("#fff6d0", 2.5))
    car("car_9", ("#fff4b0", "#ffd23f", "#c98a0c"),
        "M10,90 Q4,90 4,82 L4,48 Q4,42 12,42 L52,38 L72,16 Q76,12 84,12 L126,12 Q134,12 138,18 L154,38 L206,44 Q216,46 216,58 L216,82 Q216,90 208,90",
        ["M62,36 L76,20 Q79,18 84,18 L102,18 L102,36 Z", "M110,18 L125,18 Q130,18 133,22 L146,36 L110,36 Z"],
        under=fin,
        clipped=(rect(0, 54, 220, 5, 'fill="url(#bump)"') + rect(0, 54, 220, 1.5, 'fill="#ffffff"') +
                 rect(0, 59, 220, 1.8, 'fill="%s" opacity="0.45"' % INK)),
        over=(path("M4,46 L36,40", stroke(3, "#ffffff") + ' opacity="0.7"') + inner("M106,38 L106,78") +
              handle(84, 44) + handle(114, 41) + crown + circle(120, 57, 1.8, 'fill="#f2463f"') +
              rect(204, 54, 10, 16, outlined("url(#bump)", 3), r=2) + path("M207,57 L207,67 M211,57 L211,67", stroke(1.8, INK_SOFT)) +
              headlight(206, 48, 5, 5) + taillight(3, 50, 6, 9) + path("M192,43 L200,35 L203,44 Z", outlined("url(#bump)", 2.5)) +
              glare(72, 33, 82, 23) + glare(122, 33, 128, 23, 4) + bumper(190, 75, 30) + bumper(0, 75, 24)),
        roof_hl="M84,16 L124,16", belt=60)
    # 10: fire engine: a cab up front, a locker body behind with a ladder on its roof
    rungs = "".join(rect(30 + i * 13, 2.5, 3, 7, 'fill="#c9cfdc"') for i in range(8))
    ladder = (rect(24, 1, 112, 3.5, outlined("#e9edf5", 2.5), r=1.5) + rect(24, 8, 112, 3.5, outlined("#e9edf5", 2.5), r=1.5) +
              rungs + rect(132, 0, 10, 14, outlined("#8a93ad", 2.5), r=2))
    lockers = "".join(rect(12 + i * 30, 30, 24, 22, 'fill="#ffffff" opacity="0.16"', r=3) +
                      rect(12 + i * 30, 30, 24, 22, stroke(2.5, INK_SOFT), r=3) for i in range(3))
    car("car_10", ("#ff8a7a", "#e0302a", "#9c1626"),
        "M10,90 Q4,90 4,82 L4,24 Q4,16 12,16 L140,16 L146,12 Q148,8 156,8 L170,8 Q178,8 181,16 L194,44 L206,46 Q216,48 216,60 L216,82 Q216,90 208,90",
        ["M154,16 L170,16 Q174,16 176,20 L186,42 L154,42 Z"],
        under=ladder,
        defs_extra=lin("stripe", [(0, "#fff3a0"), (1, "#ffc61a")]),
        clipped=(rect(0, 60, 220, 8, 'fill="url(#stripe)"') + rect(0, 60, 220, 2, 'fill="#ffffff" opacity="0.8"') +
                 rect(0, 68, 220, 2, 'fill="%s" opacity="0.5"' % INK) + lockers +
                 rect(146, 16, 3, 80, 'fill="%s" opacity="0.35"' % INK)),
        over=(circle(118, 42, 11, outlined("#e9edf5", 3)) + circle(118, 42, 5, outlined("#ffc61a", 2.5)) +
              rect(160, 2, 14, 7, outlined("url(#sirenR)", 2.5), r=3) + ellipse(165, 4.5, 3, 1.3, 'fill="#ffffff" opacity="0.8"') +
              inner("M148,18 L148,80") + handle(156, 48) + headlight(209, 56) + taillight(3, 40, 7, 14) +
              glare(162, 38, 166, 24, 4) + bumper(192, 75, 28) + bumper(0, 75, 22)),
        roof_hl="M12,20 L138,20", belt=58)
    # 11: rocket racer: a glass bubble canopy, a booster at the tail and a neon stripe
    booster = (rect(10, 28, 46, 15, outlined("url(#metal)", 4), r=7) + rect(4, 29.5, 9, 12, outlined("#5d6580", 3), r=2) +
               ellipse(8.5, 35.5, 2.6, 4, 'fill="#ffb21a"') + rect(26, 30, 3, 11, 'fill="%s" opacity="0.5"' % INK) +
               rect(16, 30.5, 34, 3, 'fill="#ffffff" opacity="0.8"', r=1.5) + path("M30,43 L34,47 M44,43 L40,47", stroke(3.5)))
    canopy = (path("M70,40 Q74,10 108,9 Q142,10 148,40 Z", 'fill="url(#glass)" stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (INK, OL_IN)) +
              path("M84,32 Q88,18 104,16", stroke(5, "#ffffff") + ' opacity="0.8"') +
              rect(95, 34, 18, 8, 'fill="#e9edf5"', r=3) + circle(104, 27, 9, outlined("#ffffff", 2.5)) +
              path("M99,24 Q105,20.5 112,24 L112,29 Q105,32 99,29 Z", 'fill="#2f4a8a"') +
              path("M102,24.5 L107,23.5", stroke(1.8, "#ffffff") + ' opacity="0.9"'))
    car("car_11", ("#ffffff", "#dfe6f2", "#9aa6c0"),
        "M10,90 Q4,90 4,82 L4,56 Q4,46 14,44 L70,40 L148,40 L200,50 Q216,54 216,66 L216,82 Q216,90 208,90",
        [],
        under=path("M30,44 L38,16 Q40,12 44,14 L58,42 Z", outlined("#2fd0e0", 4)),
        defs_extra=lin("metal", [(0, "#f1f4fa"), (0.5, "#9aa3b8"), (1, "#5d6580")]) + lin("neon", [(0, "#b8fbff"), (1, "#1fc8d8")]),
        clipped=(path("M0,64 L150,58 L220,70 L220,76 L150,66 L0,72 Z", 'fill="url(#neon)"') +
                 path("M150,44 L216,58", stroke(3, "#ffffff") + ' opacity="0.8"')),
        over=(canopy + booster + circle(66, 56, 6, outlined("#2fd0e0", 2.5)) + circle(66, 56, 2.4, 'fill="#ffffff"') +
              headlight(208, 60, 5, 5) + taillight(3, 58, 6, 10) + bumper(192, 76, 28) + bumper(0, 76, 22) +
              path("M156,48 L168,50", stroke(3, INK_SOFT))),
        roof_hl="", belt=56)
    # enemy: mean green ram car with angry eyes and a spiked ram
    eye = []
    for ex, lid in ((82, "M70,14 L96,25 L96,10 L70,10 Z"), (118, "M104,25 L132,14 L132,10 L104,10 Z")):
        eye.append(ellipse(ex, 27, 8.5, 7.5, outlined("#ffffff", 2.5)))
        eye.append(circle(ex + 3, 28.5, 3.8, 'fill="%s"' % INK))
        eye.append(circle(ex + 4.3, 27.2, 1.2, 'fill="#ffffff"'))
        eye.append(path(lid, 'fill="#2a6a24" stroke="%s" stroke-width="2.5" stroke-linejoin="round"' % INK))
    wins = ["M52,34 L66,18 Q68,16 72,16 L98,16 L98,34 Z", "M104,16 L124,16 Q130,16 134,22 L146,34 L104,34 Z"]
    face_clip = '<clipPath id="fc">%s</clipPath>' % "".join('<path d="%s"/>' % w for w in wins)
    spikes = "".join(poly([(205, y), (219, y + 7), (205, y + 14)], outlined("url(#metal)", 3.5)) for y in (38, 55, 72))
    car("car_green", ("#8fd35a", "#3f9a2f", "#1f5a22"),
        "M10,90 Q4,90 4,82 L4,46 Q4,38 14,36 L42,34 L60,14 Q64,10 72,10 L126,10 Q134,10 138,16 L156,36 L186,42 Q196,44 196,56 L196,82 Q196,90 190,90",
        wins, back=50, front=154,
        defs_extra=lin("metal", [(0, "#f1f4fa"), (0.5, "#9aa3b8"), (1, "#5d6580")]) + face_clip,
        clipped=path("M0,66 L40,58 L60,66 L100,56 L120,66 L160,56 L200,62 L200,70 L160,64 L120,74 L100,64 L60,74 L40,66 L0,74 Z",
                     'fill="#d6ff5a" opacity="0.9"'),
        face='<g clip-path="url(#fc)">' + "".join(eye) + "</g>" + "".join(
            path(w, stroke(OL_IN)) for w in wins),
        over=(inner("M101,36 L101,78") + handle(112, 42) + taillight(3, 44) +
              rect(0, 76, 18, 11, outlined("#3a3150", 3.5), r=3) +
              path("M186,48 L176,40 L176,50 Z", 'fill="%s"' % INK) +
              spikes + rect(188, 32, 19, 58, outlined("url(#metal)", 4.5), r=5) +
              rect(192, 36, 4, 48, 'fill="#ffffff" opacity="0.6"', r=2) +
              "".join(circle(201, y, 2.2, 'fill="%s" opacity="0.6"' % INK) for y in (42, 61, 80)) +
              path("M14,42 L40,40", stroke(3, "#ffffff") + ' opacity="0.5"')),
        roof_hl="M72,14 L126,14")


def wheel_common_tyre(tread=False):
    s = []
    s.append(circle(32, 32, 29, 'fill="url(#tyre)"'))
    if tread:
        for i in range(14):
            a = i * 360 / 14
            s.append('<rect x="28" y="0.5" width="8" height="7" rx="2" transform="rotate(%s 32 32)" %s/>' %
                     (f(a), outlined("#3b3548", 3)))
        s.append(circle(32, 32, 26, 'fill="url(#tyre)"'))
    s.append(circle(32, 32, 22.5, 'fill="none" stroke="#5c5472" stroke-width="2"'))
    return "".join(s)


def make_wheels():
    tyre = rad("tyre", [(0, "#6a6280"), (0.75, "#3c3550"), (1, "#262035")], cx=0.45, cy=0.4, r=0.6)
    chrome = rad("rim", [(0, "#ffffff"), (0.5, "#d3d9e6"), (1, "#8790aa")], cx=0.4, cy=0.35, r=0.7)
    hl = path("M12,22 A22,22 0 0 1 26,10", stroke(4, "#ffffff") + ' opacity="0.35"')
    # wheel_0: classic five-spoke silver
    s = [wheel_common_tyre(), circle(32, 32, 19, outlined("url(#rim)", 3.5))]
    for i in range(5):
        s.append('<path d="M29,30 L27.5,16 Q32,13.5 36.5,16 L35,30 Z" transform="rotate(%s 32 32)" fill="#8a93ad" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (f(i * 72), INK_SOFT))
    s += [circle(32, 32, 6.5, outlined("#e9edf5", 3)), circle(30.5, 30.5, 2, 'fill="#ffffff"'),
          circle(32, 32, 29, stroke(OL)), hl]
    write("wheel_0", "cars/wheel_0.svg", 64, 64, "".join(s), tyre + chrome)
    # wheel_1: chunky off-road tyre, yellow rim with holes
    rim1 = rad("rim", [(0, "#fff2a0"), (0.55, "#ffc61a"), (1, "#d27d06")], cx=0.4, cy=0.35, r=0.7)
    s = [wheel_common_tyre(True), circle(32, 32, 18, outlined("url(#rim)", 3.5))]
    for i in range(6):
        a = math.radians(i * 60 - 90)
        s.append(circle(32 + 11 * math.cos(a), 32 + 11 * math.sin(a), 3.4, outlined("#3a3150", 2)))
    s += [circle(32, 32, 5.5, outlined("#fff6d0", 3)), circle(30.8, 30.8, 1.6, 'fill="#ffffff"'),
          hl]
    write("wheel_1", "cars/wheel_1.svg", 64, 64, "".join(s), tyre + rim1)
    # wheel_2: sporty, low-profile tyre with multi-spoke red rim
    rim2 = rad("rim", [(0, "#ff9a9a"), (0.55, "#ef3b4a"), (1, "#a3172f")], cx=0.4, cy=0.35, r=0.7)
    s = [circle(32, 32, 29, 'fill="url(#tyre)"'), circle(32, 32, 23, outlined("url(#rim)", 3.5)),
         circle(32, 32, 17, 'fill="#3a3150"')]
    for i in range(10):
        s.append('<path d="M31,31 L30,10.5 L34,10.5 L33,31 Z" transform="rotate(%s 32 32)" fill="#ffd6d6" stroke="%s" stroke-width="1.2"/>' % (f(i * 36), INK_SOFT))
    s += [circle(32, 32, 7, outlined("url(#rim)", 3)), circle(32, 32, 2.2, 'fill="%s"' % INK),
          circle(32, 32, 29, stroke(OL)), hl]
    write("wheel_2", "cars/wheel_2.svg", 64, 64, "".join(s), tyre + rim2)
    # wheel_3: whitewall tyre with a candy-pink hub cap
    rim3 = rad("rim", [(0, "#ffe0f0"), (0.55, "#ff8cc6"), (1, "#c43a7f")], cx=0.4, cy=0.35, r=0.7)
    s = [circle(32, 32, 29, 'fill="url(#tyre)"'), circle(32, 32, 21, outlined("#f4f6fb", 2.5)),
         circle(32, 32, 15, outlined("url(#rim)", 3))]
    for i in range(4):
        s.append('<path d="M32,20 L32,27" transform="rotate(%s 32 32)" %s/>' % (f(i * 90 + 45), stroke(3, "#ffffff")))
    s += [circle(32, 32, 5, outlined("#ffffff", 2.5)), circle(32, 32, 29, stroke(OL)), hl]
    write("wheel_3", "cars/wheel_3.svg", 64, 64, "".join(s), tyre + rim3)
    # wheel_4: gold wire wheel with a chrome knock-off
    rim4 = rad("rim", [(0, "#fff6c0"), (0.55, "#ffd23f"), (1, "#b87a06")], cx=0.4, cy=0.35, r=0.7)
    s = [circle(32, 32, 29, 'fill="url(#tyre)"'), circle(32, 32, 21, outlined("url(#rim)", 3.5)),
         circle(32, 32, 16, 'fill="#5a4a30"')]
    for i in range(16):
        s.append('<path d="M32,32 L%s,%s" %s/>' % (f(32 + 16 * math.cos(math.radians(i * 22.5))),
                                                  f(32 + 16 * math.sin(math.radians(i * 22.5))),
                                                  stroke(1.6, "#ffe27a")))
    s += [circle(32, 32, 16, stroke(2.5, "#b87a06")),
          poly(star_points(32, 32, 8, 4.5, 4, -90), outlined("url(#rim)", 2.5)), circle(30.5, 30.5, 1.6, 'fill="#ffffff"'),
          circle(32, 32, 29, stroke(OL)), hl]
    write("wheel_4", "cars/wheel_4.svg", 64, 64, "".join(s), tyre + rim4)
    # wheel_5: low tyre with a glowing aqua turbine rim
    rim5 = rad("rim", [(0, "#e8ffff"), (0.55, "#5fe8f0"), (1, "#1a8aa6")], cx=0.4, cy=0.35, r=0.7)
    s = [circle(32, 32, 29, 'fill="url(#tyre)"'), circle(32, 32, 22, outlined("#e9edf5", 3)),
         circle(32, 32, 17, outlined("url(#rim)", 2.5))]
    for i in range(6):
        s.append('<path d="M32,32 Q36,24 32,15.5 Q40,22 33,32 Z" transform="rotate(%s 32 32)" fill="#1a8aa6" opacity="0.8"/>' % f(i * 60))
    s += [circle(32, 32, 5.5, outlined("#ffffff", 2.5)), circle(32, 32, 29, stroke(OL)), hl]
    write("wheel_5", "cars/wheel_5.svg", 64, 64, "".join(s), tyre + rim5)
    make_icons()


def _parts(rel):
    """The defs and drawing of a generated SVG, for composing it into another picture."""
    import re
    text = open(os.path.join(ROOT, rel)).read()
    m = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S)
    inner_ = m.group(1)
    d = re.search(r"<defs>(.*?)</defs>", inner_, re.S)
    defs = d.group(1) if d else ""
    body = inner_[d.end():] if d else inner_
    return defs, body


def _prefixed(text, p):
    """Renames every id (and its references) so several pictures can share one file."""
    import re
    text = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), text)
    return re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (p, m.group(1)), text)


# The catalogue cars: body sprite and wheel sprite. Their shop pictures put the wheels where
# the car's template puts them (0.56 m either side, 0.32 m below the body's centre).
CATALOGUE_CARS = [("car_0", "wheel_0"), ("car_1", "wheel_0"), ("car_2", "wheel_0"), ("car_3", "wheel_2"),
                  ("car_4", "wheel_2"), ("car_5", "wheel_0"), ("car_6", "wheel_0"), ("car_7", "wheel_3"),
                  ("car_8", "wheel_1"), ("car_9", "wheel_4"),
                  ("car_10", "wheel_0"), ("car_11", "wheel_5")]
ICON_W, ICON_H = 240, 130
BODY_X, BODY_Y = 10, 4


def _car_picture(body_name, wheel_name):
    bdefs, bbody = _parts("cars/%s_body.svg" % body_name)
    wdefs, wbody = _parts("cars/%s.svg" % wheel_name)
    bdefs, bbody = _prefixed(bdefs, "b"), _prefixed(bbody, "b")
    wdefs, wbody = _prefixed(wdefs, "w"), _prefixed(wbody, "w")
    g = '<g transform="translate(%s,%s)">%s</g>' % (BODY_X, BODY_Y, bbody)
    for cx in (54, 166):
        g += '<g transform="translate(%s,%s)">%s</g>' % (BODY_X + cx - 32, BODY_Y + WHEEL_Y - 32, wbody)
    return bdefs + wdefs, g


def make_icons():
    """Shop and reward pictures of each catalogue car: the icon (body on its wheels), the grey
    cover of the unfilled reward preview (the same outline, so a fill over it lines up) and the
    large shop preview standing on a soft shadow."""
    grey = ('<filter id="grey" filterUnits="userSpaceOnUse" x="0" y="0" width="%s" height="%s">'
            '<feColorMatrix type="matrix" values="0.17 0.33 0.06 0 0.33  0.17 0.33 0.06 0 0.35  '
            '0.17 0.33 0.06 0 0.4  0 0 0 1 0"/></filter>') % (ICON_W, ICON_H)
    shadow = ellipse(ICON_W / 2.0, 119, 104, 7, 'fill="%s" opacity="0.22"' % INK)
    for body_name, wheel_name in CATALOGUE_CARS:
        defs, g = _car_picture(body_name, wheel_name)
        write(body_name + "_icon", "cars/%s_icon.svg" % body_name, ICON_W, ICON_H, g, defs, ui=True)
        write(body_name + "_cover", "cars/%s_cover.svg" % body_name, ICON_W, ICON_H,
              '<g filter="url(#grey)">%s</g>' % g, defs + grey, ui=True)
        write(body_name + "_preview", "cars/%s_preview.svg" % body_name, ICON_W, ICON_H, shadow + g, defs,
              size=[ICON_W * 2, ICON_H * 2], ui=True)
