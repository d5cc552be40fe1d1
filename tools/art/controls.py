"""Adventure controls and meters: the round thumb button, its icons, the stamina frame and the
after-game-over pill."""

from pixel import Canvas


def round_button(pressed):
    """A raised disc with a hard shadow under it; pressed, it sinks onto its shadow."""
    c = Canvas(30, 30)
    top = 15.0 if pressed else 13.5
    if not pressed:
        c.ellipse(15, 15.5, 14, 13.5, "x")

    def face(u, v, x, y):
        d = u * u + v * v
        if d > 0.86:
            return "s" if v > 0.1 else ("m" if pressed else "b")
        k = u + v
        if pressed:
            if k < -0.9:
                return "b" if (x + y) % 2 == 0 else "m"
            return "m" if k < 0.9 else ("s" if (x + y) % 2 == 0 else "m")
        if k < -1.0 or (k < -0.75 and (x + y) % 2 == 0):
            return "w"
        if k > 1.0 or (k > 0.75 and (x + y) % 2 == 0):
            return "m"
        return "b"

    c.ellipse(15, top, 13, 13 if not pressed else 12.5, None, where=face)
    c.outline("k")
    return c


def icon_arrow_mask():
    m = Canvas(16, 16)
    for i, (y0, y1) in enumerate([(2, 13), (3, 12), (4, 11), (5, 10), (6, 9), (7, 8)]):
        m.vline(8 + i, y0, y1, "G")
    m.rect(2, 6, 6, 4, "G")
    return m


def icon_arrow(direction, go):
    """Plain: a dark arrow that sits quietly on the button. Go: a lit gold arrow."""
    m = icon_arrow_mask()
    m = {"right": m, "left": m.flip_x(), "down": m.rot90(), "up": m.rot90().flip_y()}[direction]
    cells = [(x, y) for y in range(16) for x in range(16) if m.get(x, y) != "."]
    c = Canvas(16, 16)
    for x, y in cells:
        lower = y > 8 if direction in ("left", "right") else x > 8
        if go:
            c.set(x, y, "A" if lower else "G")
        else:
            c.set(x, y, "n" if lower else "d")
    if go:
        hx, hy = min(cells, key=lambda p: (p[1], p[0]))
        c.set(hx, hy, "w")
        c.outline("k")
    else:
        c.outline("k")
    return c


ICON_NG = [
    "................",
    "...kk...........",
    "..kwGkkkk.......",
    "..kGeeeeekkk....",
    "..kGeAeeeeeekk..",
    "..kGeeeeeeeeeek.",
    "..kGeeeeeeeerrk.",
    "..kGeeeerrrrkk..",
    "..kGrrrrkkkk....",
    "..kckkkk........",
    "..kck...........",
    "..kck...........",
    "..kck...........",
    ".kkokkkk........",
    ".kcccccok.......",
    "..kkkkkkk.......",
]

ICON_SPARK = [
    ".......k........",
    "......kGk.......",
    "..k...kGk...k...",
    ".kGk..kGk..kGk..",
    "..kGk.kGk.kGk...",
    "...kGkGwGkGk....",
    "kkkkkGwwwGkkkkk.",
    "kGGGGwwwwwAAAAk.",
    "kkkkkAwwwAkkkkk.",
    "...kAkAwAkAk....",
    "..kAk.kAk.kAk...",
    ".kAk..kAk..kAk..",
    "..k...kAk...k...",
    "......kAk.......",
    ".......k........",
    "................",
]

ICON_RETIRE = [
    "................",
    "..kkkkkkkk......",
    "..kiiiiiik......",
    "..kiokkkkk......",
    "..kiok....k.....",
    "..kiok....kk....",
    "..kiok.kkkkek...",
    "..kiGk.keeeeek..",
    "..kiok.kerrrrrk.",
    "..kiok.kkkkrk...",
    "..kiok....kk....",
    "..kiok....k.....",
    "..kiokkkkk......",
    "..kttttttk......",
    "..kkkkkkkk......",
    "................",
]

ICON_EYE = [
    "................",
    "................",
    "................",
    ".....kkkkkk.....",
    "...kkwwwwwwkk...",
    "..kwwwkkkkwwwk..",
    ".kwwwkSKKSkwwbk.",
    "kwwwkSKkkwSkwbbk",
    "kwwwkSkkkkSkbbbk",
    ".kbbkDSkkSDkbbk.",
    "..kbbbkkkkbbbk..",
    "...kkbbbbbbkk...",
    ".....kkkkkk.....",
    "................",
    "................",
    "................",
]


def stamina_frame():
    """A 52 x 8 frame whose 48 x 4 window (from x 2, y 2) is left clear for the fill."""
    c = Canvas(52, 8)
    c.rect(1, 0, 50, 1, "k")
    c.rect(1, 7, 50, 1, "k")
    c.rect(0, 1, 1, 6, "k")
    c.rect(51, 1, 1, 6, "k")
    c.hline(1, 50, 1, "b")
    c.hline(1, 50, 6, "m")
    c.vline(1, 1, 6, "b")
    c.vline(50, 1, 6, "m")
    c.set(50, 1, "m")
    c.set(1, 6, "m")
    return c


PILL_HOUSE = [
    "....kk....",
    "...kwwk...",
    "..kwwwwk..",
    ".kwwwwwwk.",
    "kwwwwwwwwk",
    ".kwbkkbwk.",
    ".kwbkkbwk.",
    ".kkkkkkkk.",
]
PILL_BACK = [
    "..k.........",
    ".kwk........",
    "kwwwkkkkk...",
    "kwwwwwwwwk..",
    ".kwkkkkkwwk.",
    "..k.....kwk.",
    "........kwk.",
    "...kkkkkwwk.",
    "...kwwwwwk..",
    "...kkkkkk...",
]


def gameover_retire():
    """A small ember pill with a house and a turning-back arrow: "back to the menu"."""
    c = Canvas(40, 16)

    def body(u, v, x, y):
        return "A" if v < -0.5 else ("r" if v > 0.5 else "e")

    # Rounded ends and a straight middle; the outline and a hard shadow frame it.
    for cx in (7.5, 32.5):
        c.ellipse(cx, 7.0, 6.5, 6.5, None, where=body)
    for x in range(7, 33):
        for y in range(1, 14):
            c.set(x, y, body(0, (y + 0.5 - 7.0) / 6.5, x, y))
    c.outline("k")
    for x in range(40):
        if c.get(x, 14) == "k":
            c.set(x + 1, 15, "x")
    c.blit(PILL_HOUSE, 8, 3)
    c.blit(PILL_BACK, 22, 2)
    return c


def all_sprites():
    out = {
        "ui/button/round": round_button(False),
        "ui/button/round_pressed": round_button(True),
        "ui/stamina_frame": stamina_frame(),
        "ui/gameover_retire": gameover_retire(),
    }
    for d in ("left", "right", "up", "down"):
        out["ui/icon/arrow_%s" % d] = icon_arrow(d, False)
        out["ui/icon/arrow_%s_go" % d] = icon_arrow(d, True)
    for name, rows in (("ng", ICON_NG), ("spark", ICON_SPARK), ("retire", ICON_RETIRE),
                       ("eye", ICON_EYE)):
        c = Canvas(16, 16)
        c.blit(rows)
        out["ui/icon/" + name] = c
    return out
