"""The Plumora wordmark, drawn as stroked paths (no text)."""
from common import *

SW = 34   # letter stroke
LO = 9    # outline beyond the stroke

LETTERS = [
    # (centre-line path, colour light, colour dark, rotation, dy, pivot)
    ("M36,228 L36,62 L66,62 A40,40 0 0 1 66,142 L36,142", "#ff9a8a", "#ef3b4a", -4, 0, (70, 145)),
    ("M150,56 L150,228", "#ffd08a", "#ff8a1a", 3, 4, (150, 142)),
    ("M190,132 L190,188 Q190,228 219,228 Q248,228 248,188 L248,132 L248,228", "#fff09a", "#ffc21a", -3, -2, (219, 180)),
    ("M286,228 L286,134 M286,170 Q286,132 315,132 Q344,132 344,170 L344,228 M344,170 Q344,132 373,132 Q402,132 402,170 L402,228",
     "#b8f57a", "#44c04a", 2, 3, (344, 180)),
    ("M462,141 A38,43 0 1 1 462,227 A38,43 0 1 1 462,141 Z", "#9fe2ff", "#2f8cf0", -3, -3, (462, 184)),
    ("M540,228 L540,134 M540,176 Q542,134 584,137", "#e0b0ff", "#9b4dff", 4, 2, (560, 180)),
    ("M666,150 Q658,134 634,134 Q600,134 600,182 Q600,228 632,228 Q666,228 666,190 M666,138 L666,228", "#ffb0d8", "#ff4b9a", -2, 0, (632, 182)),
]


def make_all():
    defs = []
    shadow, body = [], []
    for i, (d, light, dark, rot, dy, pv) in enumerate(LETTERS):
        tf = 'transform="translate(0 %s) rotate(%s %s %s)"' % (dy, rot, pv[0], pv[1])
        defs.append(lin("g%d" % i, [(0, light), (0.35, light), (1, dark)], 0, 60, 0, 236, user=True))
        defs.append('<mask id="m%d" maskUnits="userSpaceOnUse" x="0" y="0" width="700" height="300">%s</mask>' %
                    (i, path(d, stroke(SW - 6, "#ffffff"))))
        shadow.append("<g %s>%s</g>" % (tf, path(d, stroke(SW + 2 * LO))))
        body.append("<g %s>" % tf + path(d, stroke(SW + 2 * LO)) +
                    path(d, 'fill="none" stroke="url(#g%d)" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (i, SW)) +
                    '<g mask="url(#m%d)"><g transform="translate(-7 -8)">%s</g></g>' % (i, path(d, stroke(7, "#ffffff") + ' opacity="0.75"')) +
                    "</g>")
    # crayon underline
    line = "M70,276 C200,262 330,286 460,270 C540,262 600,266 640,262"
    under = path(line, stroke(14 + 2 * LO)) + path(line, stroke(14, "#ffffff")) + path(line, stroke(5, "#ffd23f"))
    sparkles = "".join(poly(star_points(x, y, r, r * 0.42, 4, -90), outlined("#ffffff", 4)) for x, y, r in ((668, 48, 15), (110, 30, 11)))
    b = (under + '<g transform="translate(0 9)" opacity="0.35">' + "".join(shadow) + "</g>" + "".join(body) + sparkles)
    write("logo", "ui/logo.svg", 700, 300, b, "".join(defs), ui=True)
