"""Board tiles: seven themes x six marks, the count overlays and the recovery item."""

from pixel import Canvas, hash2

T = 24

# hi/mid/lo/edge: the raised block's light face, body, shaded face and grid line.
# floor/speck/shade/rim: the dug floor, its sparse grit, the shadow the walls cast, its border.
THEMES = {
    "grassland": dict(hi="L", mid="l", lo="g", edge="g", floor="M", speck="L", shade="L", rim="l"),
    "snow": dict(hi="w", mid="m", lo="s", edge="s", floor="w", speck="b", shade="m", rim="m"),
    "ice": dict(hi="I", mid="K", lo="S", edge="D", floor="I", speck="w", shade="K", rim="S"),
    "sea": dict(hi="K", mid="S", lo="D", edge="D", floor="I", speck="K", shade="K", rim="S"),
    "sand": dict(hi="y", mid="a", lo="c", edge="c", floor="y", speck="a", shade="a", rim="c"),
    "iron": dict(hi="m", mid="i", lo="t", edge="s", floor="b", speck="m", shade="m", rim="t"),
    "dark": dict(hi="s", mid="d", lo="n", edge="k", floor="b", speck="m", shade="s", rim="d"),
}


def bevel(c, th):
    """The raised look: light top and left, shaded bottom and right, so the grid reads."""
    hi, lo, edge = th["hi"], th["lo"], th["edge"]
    for i in range(T):
        c.set(i, 0, hi)
        c.set(0, i, hi)
    for i in range(1, T):
        c.set(i, T - 1, edge)
        c.set(T - 1, i, edge)
    for i in range(1, T - 1):
        c.set(i, T - 2, lo)
        c.set(T - 2, i, lo)
    for i in range(2, T - 2, 2):
        c.set(i, 1, hi)
        c.set(1, i, hi)
    c.set(T - 1, 0, lo)
    c.set(0, T - 1, lo)


def texture_grassland(c):
    tufts = [(4, 5), (14, 3), (18, 10), (7, 13), (13, 17), (3, 19), (19, 18)]
    for x, y in tufts:
        c.set(x, y, "L")
        c.set(x + 2, y, "L")
        c.set(x + 1, y + 1, "L")
        c.set(x, y + 1, "g")
        c.set(x + 2, y + 1, "g")
        c.set(x + 1, y + 2, "g")
    for x, y in [(10, 8), (16, 14), (6, 9), (10, 20), (20, 5)]:
        c.set(x, y, "g")
    c.set(9, 4, "M")  # one tiny flower
    c.set(9, 5, "G")


def texture_snow(c):
    # Drifts of snow heaped on the block: white crowns, bone bodies, a mist shadow under each.
    drifts = [(6, 6, 6, 4), (17, 9, 6, 4), (8, 16, 7, 4), (19, 19, 4, 3)]
    for cx, cy, rx, ry in drifts:
        c.ellipse(cx, cy + 1, rx, ry, None, where=lambda u, v, x, y: "s" if v > 0.2 else None)
    for cx, cy, rx, ry in drifts:
        def lump(u, v, x, y):
            if v < -0.35 or (v < 0 and u < -0.3):
                return "w"
            return "b"
        c.ellipse(cx, cy, rx, ry, None, where=lump)
    for x, y in [(13, 3), (3, 11), (14, 14)]:
        c.set(x, y, "b")


def texture_ice(c):
    # Glassy shine in two diagonal streaks, a hairline crack.
    for i in range(12):
        c.set(4 + i, 15 - i, "I")
        c.set(5 + i, 15 - i, "I")
        c.set(8 + i, 20 - i, "I")
    for i in range(4):
        c.set(6 + i, 13 - i, "w")
    c.line(15, 15, 19, 17, "S")
    c.line(17, 16, 18, 20, "S")
    c.set(4, 5, "w")


def texture_sea(c):
    for row, off in [(5, 0), (11, 4), (17, 1)]:
        for x in range(2, 22):
            p = (x + off) % 8
            if p in (0, 1):
                c.set(x, row + 1, "K")
            elif p in (2, 3):
                c.set(x, row, "K")
                if p == 2:
                    c.set(x, row - 1, "I")
            elif p == 4:
                c.set(x, row + 1, "K")
            if p in (5, 6):
                c.set(x, row + 2, "D")
    c.set(19, 8, "I")
    c.set(6, 14, "I")


def texture_sand(c):
    # Dune ripples: a light crest over a clay trough, gently curved.
    for base in (5, 11, 17):
        for x in range(2, 22):
            y = base + (1 if 6 <= (x + base) % 14 <= 11 else 0)
            c.set(x, y, "y")
            if (x + base) % 3 != 0:
                c.set(x, y + 1, "c")
    for x, y in [(8, 8), (17, 14), (4, 15), (13, 20)]:
        c.set(x, y, "c")


def texture_iron(c):
    # Tread plate: raised dashes leaning alternately, lit above and shaded below; corner rivets.
    for j, y in enumerate(range(4, 20, 4)):
        for i, x in enumerate(range(4 + (j % 2) * 2, 20, 4)):
            if (i + j) % 2 == 0:
                c.set(x, y + 1, "m")
                c.set(x + 1, y, "m")
                c.set(x + 1, y + 1, "t")
                c.set(x + 2, y, "t")
            else:
                c.set(x, y, "m")
                c.set(x + 1, y + 1, "m")
                c.set(x, y + 1, "t")
                c.set(x + 1, y + 2, "t")
    for x, y in [(2, 2), (20, 2), (2, 20), (20, 20)]:
        c.set(x, y, "b")
        c.set(x + 1, y, "m")
        c.set(x, y + 1, "m")
        c.set(x + 1, y + 1, "t")


def texture_dark(c):
    # Old bricks in courses of six, joints staggered, plum mould in a few cracks.
    for top, off in [(2, 0), (8, 4), (14, 0), (20, 4)]:
        c.hline(1, 22, top - 1 if top > 2 else 1, "n")
        for x in range(2 + off, 22, 8):
            c.vline(x, max(top, 2), min(top + 4, 21), "n")
        for x in range(2, 22):
            if c.get(x, top) == "d" and (x * 7 + top) % 5 == 0:
                c.set(x, top, "s")
    for x, y in [(6, 9), (15, 15), (18, 3), (9, 20)]:
        c.set(x, y, "p")
        c.set(x + 1, y, "p")


TEXTURES = dict(grassland=texture_grassland, snow=texture_snow, ice=texture_ice,
                sea=texture_sea, sand=texture_sand, iron=texture_iron, dark=texture_dark)


def undug(theme):
    th = THEMES[theme]
    c = Canvas(T, T, th["mid"])
    TEXTURES[theme](c)
    bevel(c, th)
    return c


def decor_iron(c):
    for x, y in [(3, 3), (19, 3), (3, 19), (19, 19)]:
        c.set(x, y, "m")
        c.set(x + 1, y + 1, "s")
        c.set(x + 1, y, "m")
        c.set(x, y + 1, "m")


def decor_dark(c):
    # The dim creeps in at the corners.
    for y in range(T):
        for x in range(T):
            corner = min(x, T - 1 - x) + min(y, T - 1 - y)
            if corner <= 5 and (x + y) % 2 == 0:
                c.set(x, y, "m")


def decor_sea(c):
    for x, y in [(4, 19), (16, 4)]:
        c.hline(x, x + 1, y, "K")
        c.set(x + 2, y - 1, "K")
        c.hline(x + 3, x + 4, y, "K")


def decor_grassland(c):
    for x, y in [(4, 19), (18, 4), (19, 18)]:
        c.set(x, y, "L")
        c.set(x + 1, y - 1, "l")
        c.set(x + 2, y, "L")


DUG_DECOR = dict(iron=decor_iron, dark=decor_dark, sea=decor_sea, grassland=decor_grassland)


def dug(theme, specks=True):
    """An open floor sunk below its neighbours: walls' shadow on top and left, plain centre."""
    th = THEMES[theme]
    c = Canvas(T, T, th["floor"])
    if specks:
        for y in range(3, T - 2):
            for x in range(3, T - 2):
                central = 6 <= x <= 17 and 5 <= y <= 18
                if not central and hash2(x, y, 11) < 0.06:
                    c.set(x, y, th["speck"])
    if specks:
        DUG_DECOR.get(theme, lambda c: None)(c)
    for i in range(T):
        c.set(i, 1, th["shade"])
        c.set(1, i, th["shade"])
        if i % 2 == 0:
            c.set(i, 2, th["shade"])
            c.set(2, i, th["shade"])
    for i in range(T):
        c.set(i, 0, th["rim"])
        c.set(0, i, th["rim"])
        c.set(i, T - 1, th["rim"])
        c.set(T - 1, i, th["rim"])
    return c


FLAG = [
    "..kkk.........",
    ".kGwkkkk......",
    ".kGeeeeekkk...",
    ".kGeAeeeeeekk.",
    ".kGeeeeeeeeeek",
    ".kGeeeeeeerrk.",
    ".kGeeerrrkk...",
    ".kGrrkkk......",
    ".kckk.........",
    ".kck..........",
    ".kck..........",
    ".kck..........",
    ".kck..........",
    ".kck..........",
    "kkokkkk.......",
    "kcccock.......",
    ".kkkkk........",
]


def ng(theme):
    c = undug(theme)
    c.blit(FLAG, 7, 3)
    return c


def mine(theme):
    """The hole Dibo fell into: a black pit torn in the floor, crumbled rust at its lip."""
    c = dug(theme, specks=False)
    cx, cy = 12.0, 12.5

    def pit(u, v, x, y):
        d = u * u + v * v
        jag = 0.12 * hash2(x, y, 5)
        if d <= 0.62 + jag:
            # The far wall of the hole catches a little light; the rest falls away to black.
            if v < -0.25 and d > 0.28:
                return "o" if v < -0.5 or (x + y) % 2 == 0 else "x"
            return "x"
        if d <= 0.74 + jag:
            return "k"
        return "r" if (x + y) % 2 == 0 or d <= 0.84 else "c"

    c.ellipse(cx, cy, 9.5, 9.0, None, where=pit)
    # Cracks running off into the floor.
    for x0, y0, x1, y1 in [(3, 4, 6, 7), (20, 3, 17, 6), (21, 20, 18, 17), (3, 20, 5, 18)]:
        c.line(x0, y0, x1, y1, "r")
    c.set(9, 16, "o")
    c.set(14, 9, "o")
    return c


BOMB = [
    "......kk......",
    "..k...kk...k..",
    "..kk.kkkk.kk..",
    "...kkxxxxkk...",
    "...kxtixxxk...",
    "..kxtwtxxxxk..",
    "kkkrrrrrrrrkkk",
    "kkkxxxxxxxxkkk",
    "..kxxxxxxxxk..",
    "...kxxxxxxk...",
    "...kkxxxxkk...",
    "..kk.kkkk.kk..",
    "..k...kk...k..",
    "......kk......",
]


def exposed(theme):
    """A mine seen safely: the block stays, a pale window in it shows the spiked mine, ringed."""
    th = THEMES[theme]
    c = undug(theme)

    def window(u, v, x, y):
        d = u * u + v * v
        if d > 0.8:
            return "G" if (x + y) % 2 == 0 else th["lo"]
        return th["shade"] if v < -0.55 else th["floor"]

    c.ellipse(12, 12, 9.5, 9.5, None, where=window)
    c.blit(BOMB, 5, 5)
    return c


def stairs(theme):
    """Straw steps going down into the soil."""
    th = THEMES[theme]
    c = dug(theme, specks=False)
    c.rect(3, 3, 18, 18, "o")
    c.rect(3, 3, 18, 2, "x")
    steps = [(18, "y", "a"), (14, "y", "a"), (10, "a", "c"), (6, "c", "o")]
    for i, (y, top, riser) in enumerate(steps):
        inset = i
        c.hline(4 + inset, 19 - inset, y, top)
        c.hline(4 + inset, 19 - inset, y + 1, top)
        c.set(4 + inset, y, "w" if i == 0 else top)
        c.hline(4 + inset, 19 - inset, y + 2, riser)
        c.hline(4 + inset, 19 - inset, y - 1, "k" if i else top)
    c.hline(4, 19, 17, "y")
    c.vline(3, 3, 20, "k")
    c.vline(20, 3, 20, "c")
    c.hline(3, 20, 20, "c")
    c.hline(3, 20, 21, th["rim"])
    c.set(20, 20, "o")
    return c


# Counts: bold 7 x 11 glyphs, each carried by a 1-pixel shadow below and right in its own
# darker tone, so even the pale ones read on the lightest floor.
DIGITS = {
    "0": [".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##",
          "##...##", "#######", ".#####."],
    "1": ["...##..", "..###..", ".####..", "...##..", "...##..", "...##..", "...##..", "...##..",
          "...##..", ".######", ".######"],
    "2": [".#####.", "#######", "##...##", ".....##", "...###.", "..###..", ".###...", "###....",
          "##.....", "#######", "#######"],
    "3": [".#####.", "#######", "##...##", ".....##", "..####.", "..####.", ".....##", ".....##",
          "##...##", "#######", ".#####."],
    "4": ["....##.", "...###.", "..####.", ".##.##.", "##..##.", "#######", "#######", "....##.",
          "....##.", "....##.", "....##."],
    "5": ["#######", "#######", "##.....", "##.....", "######.", "#######", ".....##", ".....##",
          "##...##", "#######", ".#####."],
    "6": [".#####.", "#######", "##.....", "##.....", "######.", "#######", "##...##", "##...##",
          "##...##", "#######", ".#####."],
    "7": ["#######", "#######", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...",
          "..##...", "..##...", "..##..."],
    "8": [".#####.", "#######", "##...##", "##...##", ".#####.", ".#####.", "##...##", "##...##",
          "##...##", "#######", ".#####."],
}
NUM_COLOURS = {0: ("s", "m"), 1: ("K", "S"), 2: ("l", "g"), 3: ("e", "r"), 4: ("D", "k"),
               5: ("r", "o"), 6: ("S", "D"), 7: ("k", "s"), 8: ("t", "k")}


def draw_glyph(c, rows, x, y, body, shade):
    for dx, dy, col in ((1, 1, shade), (0, 0, body)):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    c.set(x + i + dx, y + j + dy, col)


def number(n):
    c = Canvas(T, T)
    if n == 0:
        return c  # an empty floor says zero by showing nothing
    body, shade = NUM_COLOURS[n]
    draw_glyph(c, DIGITS[str(n)], 8, 6, body, shade)
    return c


APPLE = [
    ".....kk....",
    "....kgk.kk.",
    "...kclkkLlk",
    ".kkkckkkkk.",
    "kRwwkeeeek.",
    "kRweeeeeeek",
    "keeeeeeeerk",
    "keeeeeeeerk",
    "keeeeeeerrk",
    ".keeeeerrk.",
    ".krreerrrk.",
    "..kkkkkkk..",
]


def recovery(frame):
    """A shiny apple that bobs one pixel over its fixed shadow."""
    c = Canvas(T, T)
    c.hline(9, 15, 19, "x")
    c.hline(10, 14, 20, "x")
    c.blit(APPLE, 7, 5 - frame)
    if frame == 1:
        c.set(19, 5, "w")
        c.set(18, 6, "G")
        c.set(20, 6, "G")
        c.set(19, 7, "G")
    return c


def all_sprites():
    out = {}
    for theme in THEMES:
        out["tile/%s/none" % theme] = undug(theme)
        out["tile/%s/dug" % theme] = dug(theme)
        out["tile/%s/ng" % theme] = ng(theme)
        out["tile/%s/mine" % theme] = mine(theme)
        out["tile/%s/exposed" % theme] = exposed(theme)
        out["tile/%s/stairs" % theme] = stairs(theme)
    for n in range(9):
        out["tile/num/%d" % n] = number(n)
    for f in range(2):
        out["tile/item/recovery_%d" % f] = recovery(f)
    return out
