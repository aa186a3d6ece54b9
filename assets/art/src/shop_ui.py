"""The shop's UI sprites, authored in 1080 x 1920 reference-canvas pixels: the sheet, item
cards and their highlight, price tags, the coin counter, the preview frame and podium, the tabs,
the try button and the tab and random-buy icons."""
from common import *
from ui import ui, union_glyph, pill_button, BTN, GLOSS

O = UI_OL


def sheet():
    # The shop's sheet: a deep blue frame around a soft sky-blue inside, sliced to the screen.
    w, h = 600, 800
    d = (lin("frame", [(0, "#6fc0ff"), (0.5, "#3a8bea"), (1, "#2560c8")]) +
         lin("inner", [(0, "#e8f6ff"), (1, "#c9e6fb")]))
    b = (rect(6, 6, w - 12, h - 12, 'fill="url(#frame)"', r=60) +
         '<clipPath id="fc"><rect x="6" y="6" width="%s" height="%s" rx="60"/></clipPath>' % (w - 12, h - 12) +
         '<g clip-path="url(#fc)">' + rect(0, h - 44, w, 60, 'fill="#1b4aa8"') + "</g>" +
         path("M70,17 L%s,17" % (w - 70), stroke(8, "#ffffff") + ' opacity="0.45"') +
         rect(30, 30, w - 60, h - 78, 'fill="url(#inner)" stroke="#1d55b8" stroke-width="5"', r=38) +
         # a faint diamond pattern along the inside's top, as on a shop awning
         "".join(path("M%s,34 l18,18 l18,-18" % (x), 'fill="none" stroke="#ffffff" stroke-width="4" opacity="0.55"')
                 for x in range(48, w - 70, 36)) +
         rect(6, 6, w - 12, h - 12, stroke(O), r=60))
    ui("shop_sheet", w, h, b, d, extra={"slice": [90, 90, 90, 90]})


def card(name, w, h, face, rim, selected=False):
    d = lin("face", [(0, face[0]), (0.6, face[1]), (1, face[2])]) + GLOSS
    r = 30
    b = (rect(6, 10, w - 12, h - 14, outlined(rim, O), r=r) +
         rect(12, 12, w - 24, h - 30, 'fill="url(#face)"', r=r - 6) +
         rect(26, 18, w - 52, (h - 30) * 0.22, 'fill="url(#gloss)"', r=16) +
         circle(30, 34, 5, 'fill="#ffffff" opacity="0.85"') +
         rect(6, 10, w - 12, h - 14, stroke(O), r=r))
    ui(name, w, h, b, d)


def selected_frame(name, w, h, r=30):
    # A glowing green ring with a check badge in the top-left corner.
    d = lin("ring", [(0, "#d6ff7a"), (0.5, "#7fe04a"), (1, "#3fb83a")])
    b = (rect(5, 5, w - 10, h - 10, 'fill="none" stroke="#ffffff" stroke-width="14" opacity="0.55"', r=r + 2) +
         rect(9, 9, w - 18, h - 18, 'fill="none" stroke="%s" stroke-width="16"' % INK, r=r) +
         rect(9, 9, w - 18, h - 18, 'fill="none" stroke="url(#ring)" stroke-width="9"', r=r) +
         circle(36, 36, 24, outlined("#52c842", 5)) +
         path("M24,36 L33,46 L49,27", stroke(7, "#ffffff")))
    ui(name, w, h, b, d)


def theme_frame():
    # The rounded rim over a background picture; its inside stays clear.
    w, h = 180, 320
    # Outside the rim it takes the sheet's colour, so the square picture below gets round corners.
    b = ('<mask id="m"><rect width="%s" height="%s" fill="#ffffff"/>' % (w, h) +
         rect(16, 16, w - 32, h - 32, 'fill="#000000"', r=20) + "</mask>" +
         '<mask id="corners"><rect width="%s" height="%s" fill="#ffffff"/>' % (w, h) +
         rect(4, 4, w - 8, h - 8, 'fill="#000000"', r=30) + "</mask>" +
         '<g mask="url(#corners)">' + rect(0, 0, w, h, 'fill="#d3e9fa"') + "</g>" +
         '<g mask="url(#m)">' + rect(4, 4, w - 8, h - 8, 'fill="#fffaf0"', r=30) + "</g>" +
         rect(16, 16, w - 32, h - 32, 'fill="none" stroke="#2a6fd6" stroke-width="4"', r=20) +
         path("M40,10 L%s,10" % (w - 40), stroke(5, "#ffffff") + ' opacity="0.8"') +
         rect(4, 4, w - 8, h - 8, stroke(O), r=30))
    ui("shop_card_theme_frame", w, h, b)


def price_tag():
    w, h = 206, 58
    d = lin("tag", [(0, "#5a4d86"), (1, "#2f2650")])
    b = (rect(3, 5, w - 6, h - 8, outlined("#1c1636", 4), r=(h - 8) / 2.0) +
         rect(6, 6, w - 12, h - 18, 'fill="url(#tag)"', r=(h - 18) / 2.0) +
         path("M%s,12 L%s,12" % (h / 2.0, w - h / 2.0), stroke(3, "#ffffff") + ' opacity="0.25"') +
         rect(3, 5, w - 6, h - 8, stroke(4), r=(h - 8) / 2.0))
    ui("shop_price_tag", w, h, b, d)


def coin_pill():
    w, h = 270, 96
    d = lin("cp", [(0, "#4a3f73"), (1, "#241d3f")])
    b = (rect(4, 8, w - 8, h - 12, outlined("#1a1430", O), r=(h - 12) / 2.0) +
         rect(8, 10, w - 16, h - 26, 'fill="url(#cp)"', r=(h - 26) / 2.0) +
         path("M60,20 L%s,20" % (w - 40), stroke(4, "#ffffff") + ' opacity="0.22"') +
         rect(4, 8, w - 8, h - 12, stroke(O), r=(h - 12) / 2.0))
    ui("shop_coin_pill", w, h, b, d)


def preview_frame():
    # A window frame around the preview, sliced: wood-gold rim with bolts in the corners.
    w, h = 400, 240
    d = lin("rim", [(0, "#ffe27a"), (0.5, "#ffb52e"), (1, "#d9790c")])
    b = ('<mask id="m"><rect width="%s" height="%s" fill="#ffffff"/>' % (w, h) +
         rect(26, 26, w - 52, h - 52, 'fill="#000000"', r=18) + "</mask>" +
         '<g mask="url(#m)">' + rect(4, 4, w - 8, h - 8, 'fill="url(#rim)"', r=34) + "</g>" +
         rect(4, 4, w - 8, h - 8, stroke(O), r=34) +
         rect(26, 26, w - 52, h - 52, 'fill="none" stroke="%s" stroke-width="6"' % INK, r=18) +
         path("M40,12 L%s,12" % (w - 40), stroke(5, "#ffffff") + ' opacity="0.6"') +
         "".join(circle(x, y, 6, outlined("#fff2b8", 3)) for x, y in ((15, 15), (w - 15, 15), (15, h - 15), (w - 15, h - 15))))
    ui("shop_preview_frame", w, h, b, d, extra={"slice": [40, 40, 40, 40]})


def podium():
    # The turntable the previewed car stands on.
    w, h = 560, 96
    d = (lin("top", [(0, "#ffffff"), (1, "#c9d4e6")]) + lin("side", [(0, "#8d95aa"), (1, "#5b6379")]))
    b = (ellipse(w / 2.0, 58, w / 2.0 - 8, 30, outlined("url(#side)", O)) +
         ellipse(w / 2.0, 40, w / 2.0 - 8, 30, outlined("url(#top)", O)) +
         ellipse(w / 2.0, 40, w / 2.0 - 60, 17, 'fill="none" stroke="#aab4c8" stroke-width="4"') +
         path("M110,30 Q%s,16 %s,30" % (w / 2.0, w - 110), stroke(4, "#ffffff") + ' opacity="0.9"'))
    ui("shop_podium", w, h, b, d)


def tabs():
    w, h = 318, 128
    looks = {"shop_tab_on": ("#ffe27a", "#ffae2e", "#f07a12", "#b8560c"),
             "shop_tab_off": ("#8fb8e8", "#5f8fcf", "#46709f", "#33557d")}
    for name, (l, m, dk, lip) in looks.items():
        d = lin("face", [(0, l), (0.55, m), (1, dk)]) + GLOSS
        r = 34
        b = (rect(6, 8, w - 12, h - 12, outlined(lip, O), r=r) +
             rect(10, 10, w - 20, h - 34, 'fill="url(#face)"', r=r - 6) +
             rect(30, 16, w - 60, (h - 34) * 0.36, 'fill="url(#gloss)"', r=14) +
             rect(6, 8, w - 12, h - 12, stroke(O), r=r))
        ui(name, w, h, b, d)


def try_button():
    pill_button("shop_btn_try", BTN["orange"], 300, 104)


def icons():
    def icon(name, parts, extra=""):
        ui(name, 120, 120, union_glyph(parts) + extra)
    # a car in side view
    body = "M14,74 L14,60 Q14,52 24,50 L38,48 L50,32 Q54,28 62,28 L84,28 Q92,28 96,36 L104,50 Q110,52 110,62 L110,74 Z"
    icon("icon_tab_car", [("f", body),
                          ("f", "M38,80 m-13,0 a13,13 0 1 0 26,0 a13,13 0 1 0 -26,0"),
                          ("f", "M88,80 m-13,0 a13,13 0 1 0 26,0 a13,13 0 1 0 -26,0")],
         path("M54,48 L60,36 L76,36 L76,48 Z M82,48 L82,36 L90,36 L96,48 Z", 'fill="#9fdcf7"'))
    # three puffs of smoke
    icon("icon_tab_smoke", [("f", "M34,82 m-18,0 a18,18 0 1 0 36,0 a18,18 0 1 0 -36,0"),
                            ("f", "M66,64 m-22,0 a22,22 0 1 0 44,0 a22,22 0 1 0 -44,0"),
                            ("f", "M92,36 m-16,0 a16,16 0 1 0 32,0 a16,16 0 1 0 -32,0")],
         circle(60, 56, 6, 'fill="#e4e6ea"') + circle(88, 30, 5, 'fill="#e4e6ea"'))
    # a framed landscape: sun and hills
    icon("icon_tab_bg", [("f", "M16,24 L104,24 L104,96 L16,96 Z")],
         rect(24, 32, 72, 56, 'fill="#9fdcf7"') + circle(78, 48, 9, 'fill="#ffd23f"') +
         path("M24,88 L24,72 Q44,54 60,70 Q74,58 96,72 L96,88 Z", 'fill="#7fe04a" stroke="%s" stroke-width="4"' % INK))
    # a die
    icon("icon_random", [("f", "M30,18 L90,18 Q102,18 102,30 L102,90 Q102,102 90,102 L30,102 Q18,102 18,90 L18,30 Q18,18 30,18 Z")],
         "".join(circle(x, y, 8, 'fill="%s"' % INK) for x, y in ((40, 40), (80, 40), (60, 60), (40, 80), (80, 80))))


def make_all():
    sheet()
    card("shop_card", 230, 230, ("#ffffff", "#eef4ff", "#cfdcf2"), "#7d8fb8")
    card("shop_card_theme", 180, 320, ("#ffffff", "#eef4ff", "#cfdcf2"), "#7d8fb8")
    selected_frame("shop_card_selected", 230, 230)
    selected_frame("shop_card_theme_selected", 180, 320)
    theme_frame()
    price_tag()
    coin_pill()
    preview_frame()
    podium()
    tabs()
    try_button()
    icons()
