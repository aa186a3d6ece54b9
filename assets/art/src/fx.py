"""Particles and small effects: smoke trails, confetti, dust, spark."""
import math
from common import *


def soft_puff(name, rel, size, core, edge, shade):
    c = size / 2.0
    d = rad("p", [(0, core), (0.6, core, 0.95), (0.85, edge, 0.6), (1, edge, 0)], 0.45, 0.42, 0.55)
    b = (circle(c, c, c, 'fill="url(#p)"') +
         circle(c * 0.78, c * 0.72, c * 0.22, 'fill="#ffffff" opacity="0.5"'))
    write(name, rel, size, size, b, d)


def make_all():
    soft_puff("smoke_puff", "fx/smoke_puff.svg", 50, "#ffffff", "#dfe6f2", "#c8d2e6")
    # trail looks, 0.3 m each
    S = 30
    d = rad("p", [(0, "#ffffff"), (0.65, "#f4f7fc"), (1, "#d5ddef")], 0.4, 0.35, 0.65)
    b = "".join(circle(x, y, r, 'fill="url(#p)"') for x, y, r in ((11, 17, 9), (19, 14, 9.5), (15, 19, 9))) + \
        circle(13, 11, 3, 'fill="#ffffff"')
    write("smoke_0", "fx/smoke_0.svg", S, S, b, d)
    bands = ["#ff4b4b", "#ff9a2e", "#ffd23f", "#5cd05a", "#3aa0ff", "#a65cff"]
    d = '<clipPath id="c"><circle cx="15" cy="15" r="12"/></clipPath>'
    b = (circle(15, 15, 13.5, 'fill="%s"' % INK) + '<g clip-path="url(#c)">' +
         "".join(rect(0, 3 + i * 4, 30, 4.2, 'fill="%s"' % c) for i, c in enumerate(bands)) + "</g>" +
         circle(11, 10, 3, 'fill="#ffffff" opacity="0.8"'))
    write("smoke_1", "fx/smoke_1.svg", S, S, b, d)
    d = rad("fl", [(0, "#ffffff"), (0.3, "#fff3a0"), (0.65, "#ffb21a"), (1, "#ff4b1a")], 0.5, 0.7, 0.6)
    flame = "M15,2 C19,9 26,13 25,20 C24.5,25.5 20,28 15,28 C10,28 5.5,25.5 5,20 C4.5,15 9,12 11,7 C12,10 13,11 14,12 C14.5,8 14.6,5 15,2 Z"
    b = path(flame, outlined("url(#fl)", 2.5, "#c43a12")) + ellipse(15, 21, 4, 5, 'fill="#ffffff" opacity="0.85"')
    write("smoke_2", "fx/smoke_2.svg", S, S, b, d)
    d = lin("h", [(0, "#ff9ac6"), (1, "#ff3b7f")])
    heart = "M15,26 C6,19 3,15 3,10.5 C3,6.5 6,4 9.5,4 C12,4 14,5.5 15,7.5 C16,5.5 18,4 20.5,4 C24,4 27,6.5 27,10.5 C27,15 24,19 15,26 Z"
    b = path(heart, outlined("url(#h)", 2.5)) + ellipse(9.5, 10, 2.8, 2, 'fill="#ffffff" opacity="0.85" transform="rotate(-30 9.5 10)"')
    write("smoke_3", "fx/smoke_3.svg", S, S, b, d)
    # a paler heart, mixed into the heart trail
    d = lin("h", [(0, "#ffd0e6"), (1, "#ff7fb0")])
    b = path(heart, outlined("url(#h)", 2.5, "#d63a7f")) + ellipse(9.5, 10, 2.8, 2, 'fill="#ffffff" opacity="0.9" transform="rotate(-30 9.5 10)"')
    write("smoke_3b", "fx/smoke_3b.svg", S, S, b, d)
    # smoke_4: a plump gold star; smoke_4b: a small white-blue twinkle that flies with it
    d = lin("st", [(0, "#fff6b0"), (0.5, "#ffd23f"), (1, "#ff9f1a")])
    star = rounded_poly_path(star_points(15, 16, 13.5, 6.2), 1.6)
    b = (path(star, outlined("url(#st)", 2.5, "#c4700a")) +
         path("M9,12 Q12,8.5 15,7", stroke(2.2, "#ffffff") + ' opacity="0.85"') +
         circle(12, 17, 1.3, 'fill="#7a3f0a"') + circle(18, 17, 1.3, 'fill="#7a3f0a"') +
         path("M13,20 Q15,22 17,20", stroke(1.3, "#7a3f0a")))
    write("smoke_4", "fx/smoke_4.svg", S, S, b, d)
    d = rad("tw", [(0, "#ffffff"), (0.45, "#dff4ff"), (1, "#7fd0ff", 0)], 0.5, 0.5, 0.5)
    b = circle(15, 15, 15, 'fill="url(#tw)"') + path(
        "M15,2 Q16.4,13.6 28,15 Q16.4,16.4 15,28 Q13.6,16.4 2,15 Q13.6,13.6 15,2 Z", 'fill="#ffffff"')
    write("smoke_4b", "fx/smoke_4b.svg", S, S, b, d)
    # smoke_5: a soap bubble: clear body, a rainbow rim, bright window highlights
    d = (rad("bub", [(0, "#ffffff", 0.12), (0.62, "#aee6ff", 0.35), (0.88, "#6cc4f4", 0.7), (1, "#ffffff", 0.95)], 0.5, 0.5, 0.5) +
         lin("rim", [(0, "#ff7fc0"), (0.35, "#ffd23f"), (0.65, "#3fd0f0"), (1, "#9b6bff")], 0, 0, 1, 1))
    b = (circle(15, 15, 13, 'fill="url(#bub)"') + circle(15, 15, 13.6, 'fill="none" stroke="#3a8ad0" stroke-width="1.2" opacity="0.55"') +
         circle(15, 15, 12.6, 'fill="none" stroke="url(#rim)" stroke-width="2.2"') +
         path("M7,11 Q9,6 14,5", stroke(2.8, "#ffffff")) + circle(20.5, 21, 1.9, 'fill="#ffffff" opacity="0.9"'))
    write("smoke_5", "fx/smoke_5.svg", S, S, b, d)
    # smoke_6*: four-pointed magic sparkles in violet, aqua and pink, each with a soft glow
    for suffix, core, edge in (("", "#f3e0ff", "#9b4dff"), ("b", "#dcfffb", "#1fc8d8"), ("c", "#ffe0f0", "#ff4fa0")):
        d = (rad("g", [(0, edge, 0.55), (1, edge, 0)], 0.5, 0.5, 0.5) +
             lin("sp", [(0, "#ffffff"), (0.5, core), (1, edge)]))
        b = (circle(15, 15, 15, 'fill="url(#g)"') +
             path("M15,1.5 Q17,13 28.5,15 Q17,17 15,28.5 Q13,17 1.5,15 Q13,13 15,1.5 Z", outlined("url(#sp)", 1.6, edge)) +
             circle(15, 15, 2.6, 'fill="#ffffff"'))
        write("smoke_6" + suffix, "fx/smoke_6%s.svg" % suffix, S, S, b, d)
    # confetti, 0.15 m each
    cols = [("#ff4b4b", "#c42a3a"), ("#ffd23f", "#e0a010"), ("#3aa0ff", "#1d6fd6"), ("#5cd05a", "#2f9a3c"),
            ("#ff6fae", "#d63a7f"), ("#a65cff", "#6d2fd0")]
    shapes = [
        lambda c, k: rect(2.5, 4.5, 10, 6, 'fill="%s"' % c, r=1) + rect(2.5, 8, 10, 2.5, 'fill="%s"' % k, r=1),
        lambda c, k: path("M1.5,9 C4,3 6,3 7.5,7.5 C9,12 11,12 13.5,6", 'fill="none" stroke="%s" stroke-width="3.2" stroke-linecap="round"' % c),
        lambda c, k: circle(7.5, 7.5, 5, 'fill="%s"' % c) + circle(7.5, 9, 3.4, 'fill="%s"' % k) + circle(7.5, 7, 3.6, 'fill="%s"' % c),
        lambda c, k: rect(5, 1.5, 5, 12, 'fill="%s"' % c, r=1) + rect(7.5, 1.5, 2.5, 12, 'fill="%s"' % k, r=1),
        lambda c, k: poly(star_points(7.5, 8, 6.5, 2.8), 'fill="%s"' % c),
        lambda c, k: poly([(7.5, 1.5), (13.5, 12.5), (1.5, 12.5)], 'fill="%s"' % c) + poly([(7.5, 8), (13.5, 12.5), (1.5, 12.5)], 'fill="%s"' % k),
    ]
    for i in range(6):
        c, k = cols[i]
        write("confetti_%d" % i, "fx/confetti_%d.svg" % i, 15, 15, shapes[i](c, k))
    soft_puff("dust_puff", "fx/dust_puff.svg", 40, "#e8c79a", "#b98a5a", "#a0764a")
    d = rad("s", [(0, "#ffffff"), (0.4, "#fff6a0"), (1, "#ffb21a", 0)], 0.5, 0.5, 0.5)
    b = circle(10, 10, 10, 'fill="url(#s)"') + path(
        "M10,0.5 Q11,9 19.5,10 Q11,11 10,19.5 Q9,11 0.5,10 Q9,9 10,0.5 Z", 'fill="#ffffff"')
    write("spark", "fx/spark.svg", 20, 20, b, d)
