"""The menus' frames and icons, the treasures of the clear screen, the title logo and its
background, and the tutorial's pointing hand."""

from pixel import Canvas, hash2
import character

# --- Framed panel, cut into nine 4 x 4 pieces --------------------------------------------------


def panel_pixel(x, y, w, h):
    """One pixel of a w x h panel: ink edge, bone lit rim, dusk inner line, night body."""
    d = min(x, y, w - 1 - x, h - 1 - y)
    corner = min(x, w - 1 - x) + min(y, h - 1 - y)
    if corner == 0:
        return "."
    if d == 0 or corner == 1:
        return "k"
    if d == 1:
        return "m" if (y == h - 2 or x == w - 2) else "b"
    if d == 2:
        return "d"
    return "n"


def panel_piece(piece):
    px, py = {"tl": (0, 0), "t": (1, 0), "tr": (2, 0), "l": (0, 1), "c": (1, 1), "r": (2, 1),
              "bl": (0, 2), "b": (1, 2), "br": (2, 2)}[piece]
    c = Canvas(4, 4)
    for y in range(4):
        for x in range(4):
            ch = panel_pixel(px * 4 + x, py * 4 + y, 12, 12)
            if ch != ".":
                c.set(x, y, ch)
    return c


# --- A wide button's frame: its middle is left clear for the button's fill ---------------------

FRAME_LEFT = [
    "..kk", ".kww", "kwb.", "kw..", "kw..", "kw..", "kw..", "kw..", "kw..", "kw..", "kw..",
    "kw..", "kw..", "kw..", "kw..", "kw..", "kw..", "kb..", "kbm.", ".kss", "..kk", "..xx",
]
FRAME_CENTER = ["k", "w", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".",
                ".", ".", ".", "s", "k", "x"]
FRAME_RIGHT = [
    "kk..", "wbk.", ".bmk", "..mk", "..mk", "..mk", "..mk", "..mk", "..mk", "..mk", "..mk",
    "..mk", "..mk", "..mk", "..mk", "..mk", "..mk", "..sk", ".ssk", "ssk.", "kkxx", "xxx.",
]

# --- Small menu icons --------------------------------------------------------------------------

ICONS_12 = {
    "lock": [
        "....kkkk....",
        "...kimmik...",
        "..kik..kik..",
        "..kik..kik..",
        ".kkkkkkkkkk.",
        ".kyGGGGGGAk.",
        ".kGGGkkGGAk.",
        ".kGGGkkGGAk.",
        ".kGGGGkGGAk.",
        ".kAAAAkAAak.",
        ".kaaaaaaaak.",
        ".kkkkkkkkkk.",
    ],
    "cleared": [
        ".....kk.....",
        "....kGGk....",
        "....kGGk....",
        "kkkkkGwGkkkk",
        "kGGGGGwGGGAk",
        ".kGGGGGGGAk.",
        "..kGGGGGAk..",
        "..kGGGAAAk..",
        ".kGGAkkAAAk.",
        ".kGAk..kAAk.",
        "kAAk....kAAk",
        "kkk......kkk",
    ],
    "prev": [
        "............",
        "........kk..",
        "......kkwk..",
        "....kkwwbk..",
        "..kkwwbbbk..",
        ".kwwbbbbbk..",
        ".kmmmmmmmk..",
        "..kksmmmmk..",
        "....kksmmk..",
        "......kksk..",
        "........kk..",
        "............",
    ],
    "check_off": [
        "kkkkkkkkkkk.",
        "kssssssssmk.",
        "ksbbbbbbbbk.",
        "ksbbbbbbbbk.",
        "ksbbbbbbbbk.",
        "ksbbbbbbbbk.",
        "ksbbbbbbbbk.",
        "ksbbbbbbbbk.",
        "ksbbbbbbbbk.",
        "kmbbbbbbbbk.",
        "kkkkkkkkkkk.",
        "............",
    ],
    "check_on": [
        "kkkkkkkkkkkk",
        "kssssssskLLk",
        "ksbbbbbbkLLk",
        "ksbbbbbkLLgk",
        "ksbbbbbkLgk.",
        "kkkbbbkLLgk.",
        "kLLkbbkLgkk.",
        "kgLLkkLLgbk.",
        "ksgLLLLgkbk.",
        "kmbgLLgkbbk.",
        "kkkkkggkkkk.",
        "......kk....",
    ],
}

LETTER_UP = [
    "....kkk.....",
    "...kwwbk....",
    "..kwwbbbk...",
    ".kwwbbbbbk..",
    "kbbbbbbbmmk.",
    "kmmmmmmmmmk.",
    "kkkkkkkkkkk.",
    "............",
]

ICONS_16 = {
    "play": [
        "................",
        "..kkk...........",
        "..kwLkk.........",
        "..kLLLLkk.......",
        "..kLLLLLLkk.....",
        "..kLLLLLLLLkk...",
        "..kLLLLLLLLLLkk.",
        "..kLLLLLLLLLLLlk",
        "..kLLLLLLLLLlllk",
        "..kLLLLLLLlllkk.",
        "..kLLLLLlllkk...",
        "..kLLLlllkk.....",
        "..kLlllkk.......",
        "..klllk.........",
        "..kkkk..........",
        "................",
    ],
    "records": [
        "................",
        "..kkkkkkkkkkkk..",
        ".kkyGGGGGGGGAkk.",
        "kGkyGGGGGGGGAkGk",
        "kGkyGGGGGGGGAkGk",
        ".kkGGGGGGGGGAkk.",
        "..kGGGGGGGGAAk..",
        "...kGGGGGGAAk...",
        "....kkAAAAkk....",
        "......kAAk......",
        "......kAak......",
        ".....kAAaak.....",
        "....kkkkkkkk....",
        "....kccccccok...",
        "....kcyycccok...",
        "....kkkkkkkkk...",
    ],
    "back": [
        "................",
        ".....kk.........",
        "....kwk.........",
        "...kwwkkkkkkk...",
        "..kwwwwwwwwwwkk.",
        ".kwwwwwwwwwwwwbk",
        "..kbbbkkkkkkbbbk",
        "...kbbk.....kbbk",
        "....kbk.....kbbk",
        ".....kk.....kbbk",
        "............kbbk",
        "......kkkkkkbbmk",
        "......kbbbbbbmk.",
        "......kmmmmmmk..",
        "......kkkkkkk...",
        "................",
    ],
}


# --- Treasures: four chests of rising worth, each with a glint frame --------------------------

CHESTS = {
    # wood, wood shade, band, band shade, lock, lock shade, trim gems
    "easy": dict(w="c", ws="o", b="t", bs="s", lk="i", ls="t", gem=None),
    "normal": dict(w="i", ws="t", b="G", bs="A", lk="y", ls="a", gem="K"),
    "hard": dict(w="G", ws="A", b="e", bs="r", lk="w", ls="i", gem="R"),
}


def chest(kind, glint):
    m = CHESTS[kind]
    c = Canvas(32, 32)
    c.ellipse(16, 28.5, 13, 2.5, "x")  # its shadow on the floor
    # Lid: a half-barrel from y 6 to 14, lit on top.
    for y in range(6, 15):
        for x in range(4, 28):
            t = (y - 6) / 8.0
            if y == 6 and x in (4, 27):
                continue
            c.set(x, y, m["w"] if t < 0.6 else m["ws"])
    for x in range(5, 27):
        c.set(x, 6, "w" if kind != "easy" else "a")
    c.hline(4, 27, 7, m["w"])
    # Body from y 15 to 27.
    c.rect(4, 15, 24, 12, m["w"])
    c.rect(4, 23, 24, 4, m["ws"])
    for y in range(15, 27):
        if (y + 1) % 3 == 0 and kind == "easy":
            c.hline(5, 26, y, "o")  # planks
    c.hline(4, 27, 15, "k")  # the lid's seam
    # Metal bands and corners.
    for bx in (7, 23):
        c.rect(bx, 6, 2, 21, m["b"])
        c.vline(bx + 1, 6, 26, m["bs"])
    c.hline(4, 27, 14, m["bs"])
    c.rect(4, 25, 24, 2, m["bs"])
    c.hline(4, 27, 25, m["b"])
    # Lock plate.
    c.rect(13, 12, 6, 7, m["lk"])
    c.vline(18, 12, 18, m["ls"])
    c.hline(13, 18, 18, m["ls"])
    c.rect(15, 14, 2, 3, "k")
    c.set(13, 12, "w")
    if m["gem"]:
        for gx in (11, 20):
            c.set(gx, 9, m["gem"])
            c.set(gx, 10, m["gem"])
            c.set(gx, 9, "w")
    c.outline("k")
    sparkle(c, *((25, 5) if glint else (9, 19)), big=glint)
    if glint:
        sparkle(c, 5, 20, big=False)
    return c


def sparkle(c, x, y, big):
    c.set(x, y, "w")
    arm = 2 if big else 1
    for d in range(1, arm + 1):
        col = "w" if d == 1 else "G"
        for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
            c.set(x + dx, y + dy, col)


CROWN = [
    "......k.......k.......k.......",
    ".....kGk.....kGk.....kGk......",
    ".....kwk.....kwk.....kwk......",
    "....kGGGk...kGGGk...kGGGk.....",
    "....kGGGk...kGGGk...kGGGk.....",
    "...kGGGGGk.kGGGGGk.kGGGGGk....",
    "...kGGGGGGkGGGGGGGkGGGGGAk....",
    "...kGGGGGGGGGGGGGGGGGGGGAk....",
    "...kGGRRGGGGGKKGGGGGRRGGAk....",
    "...kGRwRGGGGKwKKGGGRwRGGAk....",
    "...kGRRRGGGGKKKKGGGRRRGAAk....",
    "...kGGGGGGGGGKKGGGGGGGGAAk....",
    "...kyyyyyyyyyyyyyyyyyyyyyk....",
    "...kAAAAAAAAAAAAAAAAAAAAAk....",
    "...kkkkkkkkkkkkkkkkkkkkkkk....",
]


def crown(glint):
    """The extra treasure: a jewelled crown on a plum cushion."""
    c = Canvas(32, 32)
    c.ellipse(16, 29, 14, 2.5, "x")

    def cushion(u, v, x, y):
        if v < -0.4:
            return "R"
        if v > 0.5:
            return "p" if (x + y) % 2 == 0 or v > 0.7 else "R"
        return "p" if u + v > 0.9 else "R"

    c.ellipse(16, 23.5, 14, 5.5, None, where=cushion)
    for x in (3, 28):
        c.set(x, 23, "G")
        c.set(x, 24, "A")
    c.outline("k")
    c.blit(CROWN, 2, 6)
    sparkle(c, *((8, 4) if glint else (27, 13)), big=glint)
    if glint:
        sparkle(c, 24, 7, big=False)
    return c


# --- Title ------------------------------------------------------------------------------------

LETTERS = {
    "D": [
        "########....",
        "##########..",
        "###....####.",
        "###.....###.",
        "###.....####",
        "###......###",
        "###......###",
        "###......###",
        "###.....####",
        "###.....###.",
        "###....####.",
        "##########..",
        "########....",
    ],
    "i": [
        "###",
        "###",
        "...",
        "...",
        "...",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
    ],
    "b": [
        "###.......",
        "###.......",
        "###.......",
        "###.......",
        "########..",
        "#########.",
        "###...####",
        "###....###",
        "###....###",
        "###....###",
        "###...####",
        "#########.",
        "########..",
    ],
    "o": [
        "..........",
        "..........",
        "..........",
        "..........",
        "..######..",
        ".########.",
        "####..####",
        "###....###",
        "###....###",
        "###....###",
        "####..####",
        ".########.",
        "..######..",
    ],
}


def logo():
    """"Dibo" in chunky gold letters with a rust side; the hero peeks out from behind the o."""
    w, h = 112, 40
    top, scale, gap = 6, 2, 4
    mask = Canvas(w, h)
    x = 4
    firsts = []
    for ch in "Dibo":
        rows = LETTERS[ch]
        first = None
        for j, row in enumerate(rows):
            for i, p in enumerate(row):
                if p == "#":
                    mask.rect(x + i * scale, top + j * scale, scale, scale, "G")
                    if first is None:
                        first = (x + i * scale, top + j * scale)
        firsts.append(first)
        o_left, o_right = x, x + len(rows[0]) * scale
        x = o_right + gap
    letters = Canvas(w, h)
    # A 3-pixel deep rust side under every stroke, then the gold face, lit at the top.
    for depth in (3, 2, 1):
        for y in range(h):
            for xx in range(w):
                if mask.get(xx, y - depth) == "G":
                    letters.set(xx, y, "r" if depth > 1 else "e")
    for y in range(h):
        for xx in range(w):
            if mask.get(xx, y) == "G":
                band = y - top
                col = "y" if band < 4 else ("G" if band < 16 else "A")
                if 14 <= band < 16 and (xx + y) % 2 == 0:
                    col = "A"
                if 2 <= band < 4 and (xx + y) % 2 == 0:
                    col = "G"
                letters.set(xx, y, col)
    for fx, fy in firsts:
        letters.set(fx, fy, "w")
        letters.set(fx + 1, fy, "w")
        letters.set(fx, fy + 1, "w")
    letters.outline("k")
    c = Canvas(w, h)
    # The hero stands behind the o, his face and one raised hand showing over its right side.
    hero = character.dibo(eyes="open", arms="up")
    c.stamp(hero, o_right - 7, top + 1)
    c.stamp(letters)
    character.spark_burst(c, o_right + 17, top + 1, False)
    return c


def title_background():
    """A 23 x 23 tile of dim dungeon blocks that repeats seamlessly."""
    n = 23
    c = Canvas(n, n, "n")
    for y in range(n):
        for x in range(n):
            if x == n - 1 or y == n - 1:
                c.set(x, y, "k")
            elif x == 0 or y == 0:
                c.set(x, y, "d")
            elif x == n - 2 or y == n - 2:
                c.set(x, y, "k" if (x + y) % 2 else "n")
            elif hash2(x, y, 23) < 0.07:
                c.set(x, y, "d")
    for x, y in ((6, 7), (15, 14)):
        c.set(x, y, "p")
        c.set(x + 1, y, "p")
    c.set(16, 5, "s")
    c.set(5, 16, "s")
    return c


HAND = [
    ".kk.........",
    "kwbk........",
    "kwbk........",
    "kwbk........",
    "kwbkkkkk....",
    "kwbkwbkbkk..",
    "kwbbkbbkbbk.",
    "kwbbbbbbbbbk",
    "kwbbbbbbbbmk",
    ".kwbbbbbbbmk",
    "..kbbbbbbmk.",
    "...kkkkkkk..",
]


GEAR = [
    "................",
    "......kkkk......",
    "..kk..kiik..kk..",
    ".kiikkkiikkkiik.",
    ".kiiiiiiiiiiiik.",
    "..kiiiikkiiiik..",
    ".kkiiik..kiiikk.",
    "kiiiik....kiiiik",
    "kiiiik....kiiiik",
    ".kkiiik..kiiikk.",
    "..kiiiikkiiiik..",
    ".kiiiiiiiiiiiik.",
    ".kiikkkiikkkiik.",
    "..kk..kiik..kk..",
    "......kkkk......",
    "................",
]


def gear():
    """Eight teeth round a hub with a hole, lit from the top left."""
    c = Canvas(16, 16)
    c.blit(GEAR)
    for y in range(16):
        for x in range(16):
            if c.get(x, y) == "i":
                k = (x - 7.5) + (y - 7.5)
                c.set(x, y, "m" if k < -5 else ("t" if k > 3 else "i"))
    return c


def all_sprites():
    out = {}
    for piece in ("tl", "t", "tr", "l", "c", "r", "bl", "b", "br"):
        out["ui/panel/" + piece] = panel_piece(piece)
    for name, rows in (("frame_left", FRAME_LEFT), ("frame_center", FRAME_CENTER),
                       ("frame_right", FRAME_RIGHT)):
        c = Canvas(len(rows[0]), len(rows))
        c.blit(rows)
        out["ui/select/" + name] = c
    for name, rows in ICONS_12.items():
        c = Canvas(12, 12)
        c.blit(rows)
        out["ui/icon/" + name] = c
    out["ui/icon/next"] = out["ui/icon/prev"].flip_x()
    up = Canvas(12, 8)
    up.blit(LETTER_UP)
    out["ui/icon/letter_up"] = up
    down = up.flip_y()
    down.recolor({"w": "b"})
    out["ui/icon/letter_down"] = down
    for name, rows in ICONS_16.items():
        c = Canvas(16, 16)
        c.blit(rows)
        out["ui/icon/" + name] = c
    out["ui/icon/settings"] = gear()
    for kind in ("easy", "normal", "hard"):
        out["treasure/" + kind] = chest(kind, False)
        out["treasure/%s_1" % kind] = chest(kind, True)
    out["treasure/ex"] = crown(False)
    out["treasure/ex_1"] = crown(True)
    out["title/logo"] = logo()
    out["title/background"] = title_background()
    hand = Canvas(12, 12)
    hand.blit(HAND)
    out["tutorial/hand"] = hand
    return out
