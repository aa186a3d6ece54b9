"""Start-up and store-prompt sprites (loading pencil, rating stars), in reference-canvas pixels."""
import os
import re

from common import *

O = UI_OL


def pencil():
    # Drawn upright with the point at the bottom; the pivot sits near the point so that the
    # wiggle turns the pencil about the tip as if it were writing.
    w, h = 120, 400
    d = (lin("wood", [(0, "#ffe0a8"), (1, "#e9b26a")], 0, 0, 1, 0) +
         lin("body", [(0, "#ffe27a"), (0.45, "#ffc21a"), (1, "#e08a0a")], 0, 0, 1, 0) +
         lin("ferrule", [(0, "#f4f6fb"), (0.5, "#c9cfdc"), (1, "#8d95aa")], 0, 0, 1, 0) +
         lin("eraser", [(0, "#ffb0c8"), (1, "#ef5a88")], 0, 0, 1, 0))
    top, ferrule_y, body_end, tip = 14, 74, 300, 386
    b = (
        # eraser and ferrule
        rect(22, top, 76, ferrule_y - top + 14, outlined("url(#eraser)", O), r=20) +
        rect(18, ferrule_y, 84, 42, outlined("url(#ferrule)", O), r=6) +
        path("M20,%s L100,%s M20,%s L100,%s" % (ferrule_y + 14, ferrule_y + 14, ferrule_y + 28, ferrule_y + 28),
             stroke(3.5, INK_SOFT)) +
        # the painted body with its three facets
        rect(20, ferrule_y + 42, 80, body_end - ferrule_y - 42, outlined("url(#body)", O)) +
        path("M46,%s L46,%s M74,%s L74,%s" % (ferrule_y + 46, body_end - 4, ferrule_y + 46, body_end - 4),
             stroke(3.5, "#d17a06")) +
        rect(28, ferrule_y + 52, 10, body_end - ferrule_y - 70, 'fill="#ffffff" opacity="0.55"', r=5) +
        # sharpened wood and the graphite point
        path("M20,%s L100,%s L60,%s Z" % (body_end, body_end, tip), outlined("url(#wood)", O)) +
        path("M20,%s Q30,%s 40,%s Q50,%s 60,%s Q70,%s 80,%s Q90,%s 100,%s" %
             (body_end, body_end + 10, body_end, body_end + 10, body_end, body_end + 10, body_end,
              body_end + 10, body_end), stroke(3.5, "#d17a06")) +
        path("M47,%s L73,%s L60,%s Z" % (tip - 28, tip - 28, tip), 'fill="%s"' % INK) +
        path("M20,%s L100,%s L60,%s Z" % (body_end, body_end, tip), stroke(O)))
    write("loading_pencil", "ui/loading_pencil.svg", w, h, b, d, ui=True, pivot=(0.5, 1 - tip / float(h)))


def empty_star():
    # The unchosen look of a rating star: the same shape as "star", pale and without gloss.
    sp = star_points(60, 62, 56, 27)
    d = lin("ef", [(0, "#ffffff"), (1, "#dfe4f0")])
    b = (path(rounded_poly_path(sp, 8), outlined("url(#ef)", O)) +
         path(rounded_poly_path(star_points(60, 62, 40, 19), 6), 'fill="none" stroke="#c3c9d6" stroke-width="4"') +
         path(rounded_poly_path(sp, 8), stroke(O)))
    write("star_white", "ui/star_white.svg", 120, 120, b, d, ui=True)


def inner_svg(rel, x, y, w, h, prefix):
    """The body of a generated sprite placed as a nested picture; its ids get `prefix`."""
    with open(os.path.join(ROOT, rel)) as fh:
        svg = fh.read().strip()
    for ident in re.findall(r'id="([^"]+)"', svg):
        svg = svg.replace('id="%s"' % ident, 'id="%s%s"' % (prefix, ident))
        svg = svg.replace("url(#%s)" % ident, "url(#%s%s)" % (prefix, ident))
    view = re.search(r'viewBox="([^"]+)"', svg).group(1)
    body = svg[svg.index(">") + 1:svg.rindex("</svg>")]
    return '<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s">%s</svg>' % (f(x), f(y), f(w), f(h), view, body)


def app_icon():
    # The application's icon: the game in one picture - a drawn ramp and car 0 driving up it,
    # on the meadow sky, in a rounded square.
    d = (lin("icSky", [(0, "#7fd0ff"), (1, "#d8f3ff")]) +
         lin("icGround", [(0, "#7fe04a"), (1, "#3fb83a")]) +
         '<clipPath id="icClip"><rect x="16" y="16" width="480" height="480" rx="104"/></clipPath>')
    ramp = "M40,420 C150,410 300,330 470,250"
    car = inner_svg("cars/car_0_body.svg", 150, 226, 264, 120, "b")
    wheels = "".join(inner_svg("cars/wheel_0.svg", x - 38, 290, 76, 76, "w%d" % i)
                     for i, x in enumerate((217, 349)))
    tilt = '<g transform="rotate(-17 282 300)">%s%s</g>' % (car, wheels)
    b = ('<g clip-path="url(#icClip)">' +
         rect(16, 16, 480, 480, 'fill="url(#icSky)"') +
         circle(390, 120, 52, 'fill="#fff3a0"') + circle(390, 120, 40, 'fill="#ffd23f"') +
         path("M16,470 Q140,430 260,455 T496,440 L496,496 L16,496 Z", 'fill="url(#icGround)"') +
         path(ramp, stroke(44)) + path(ramp, stroke(28, "#ff8a1a")) +
         path(ramp, stroke(8, "#ffd08a") + ' opacity="0.8"') +
         tilt + "</g>" +
         rect(16, 16, 480, 480, stroke(16), r=104))
    write("app_icon", "ui/app_icon.svg", 512, 512, b, d, ui=True)


def make_all():
    pencil()
    empty_star()
    app_icon()
