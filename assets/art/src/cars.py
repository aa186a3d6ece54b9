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
        back=56, front=166,
        clipped=rect(38, 6, 100, 12, 'fill="#e9d3a0"') + rect(38, 15, 100, 3, 'fill="#b79b63"'),
        over=(inner("M88,38 L88,78") + handle(70, 44) + handle(100, 44) +
              circle(206, 50, 5.5, outlined("#fff3a0", 3)) + circle(205, 48.5, 2, 'fill="#ffffff"') +
              "".join(rect(200 + i * 4.5, 60, 2.5, 12, 'fill="%s" opacity="0.6"' % INK, r=1) for i in range(3)) +
              flare(56) +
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
        back=54, front=164,
        clipped=rect(0, 50, 220, 8, 'fill="#ffffff" opacity="0.9"') + rect(0, 60, 220, 3, 'fill="#ffffff" opacity="0.9"'),
        over=(inner("M104,8 L104,80", op=0.7) + inner("M144,40 L144,80") + handle(88, 42) + handle(128, 42) +
              headlight(209, 56) + taillight(3, 40, 7, 14) + glare(26, 32, 36, 17) + glare(74, 32, 84, 17) +
              glare(118, 32, 126, 18, 4) + glare(156, 36, 160, 22, 3.5) + bumper(192, 75, 28) + bumper(0, 75, 22) +
              rect(20, 0.5, 110, 5, outlined("#6b5f80", 3), r=2.5)),
        roof_hl="M14,8 L150,8")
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
