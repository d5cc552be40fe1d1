"""Dibo: a small round miner whose big face is a lamp. Drawn from a few shapes so the same
design holds at every size of the fall and every squash of the collapse."""

from pixel import Canvas

T = 24

# Lamp glass from flaring to spent: (glass, its shaded edge).
GLOW = {"bright": ("G", "y"), "lit": ("G", "A"), "tired": ("G", "a"), "dim": ("a", "c"),
        "out": ("s", "d")}


def dibo(cx=12.0, cy=12.5, r=9.0, squash=1.0, eyes="open", glow="lit", arms="side", feet=True,
         handle=True, mouth="smile", blush=True, canvas=None):
    c = canvas or Canvas(T, T)
    # A squashed body spreads sideways, keeping roughly its area.
    rx, ry = r / squash ** 0.5, r * squash
    bottom = cy + ry

    # Feet and arms first, so the body overlaps their roots.
    if feet and r >= 5:
        fy = int(bottom) - 1
        for fx in (int(cx - rx * 0.5) - 1, int(cx + rx * 0.5) - 1):
            c.rect(fx, fy, 3, 2, "o")
            c.set(fx, fy, "c")
    if arms == "side" and r >= 6:
        ay = int(cy + ry * 0.3)
        c.rect(int(cx - rx) - 1, ay, 2, 2, "e")
        c.rect(int(cx + rx) - 1, ay, 2, 2, "e")
    elif arms == "flop" and r >= 6:
        # Limp on the floor, reaching out from where the body meets that row.
        ay = int(bottom) - 3
        v = (ay + 1 - cy) / ry
        half = rx * max(0.0, 1 - v * v) ** 0.5
        c.rect(int(cx - half) - 2, ay, 4, 2, "e")
        c.rect(int(cx + half) - 2, ay, 4, 2, "e")
    elif arms in ("up", "high") and r >= 4:
        reach = 4 if arms == "high" else 3
        top = int(cy - ry * 0.2)
        for i in range(reach):
            c.rect(int(cx - rx) - i, top - i, 2, 2, "e")
            c.rect(int(cx + rx) - 2 + i, top - i, 2, 2, "e")
        # Hands held up high.
        lx, rx_ = int(cx - rx) - reach + 1, int(cx + rx) - 2 + reach - 1
        c.rect(lx, top - reach - 1, 2, 2, "A")
        c.rect(rx_, top - reach - 1, 2, 2, "A")

    def body(u, v, x, y):
        k = u + v
        if k < -1.1 or (k < -0.95 and (x + y) % 2 == 0):
            return "A"
        if k > 0.95 or (k > 0.75 and (x + y) % 2 == 0):
            return "r"
        return "e"

    c.ellipse(cx, cy, rx, ry, None, where=body)

    if handle and r >= 6:
        hy = int(cy - ry) - 2
        # The lamp's carrying loop; the outline fills its eye with ink.
        c.hline(int(cx) - 2, int(cx) + 1, hy, "i")
        c.vline(int(cx) - 3, hy + 1, hy + 2, "i")
        c.vline(int(cx) + 2, hy + 1, hy + 2, "t")
        c.set(int(cx) - 2, hy, "b")

    mid, edge = GLOW[glow]
    fr = max(r * 0.72, 1.2)
    fcx, fcy = cx, cy - ry * 0.05
    fry = fr * min(1.0, squash * 1.1)

    def face(u, v, x, y):
        d = u * u + v * v
        if r >= 5 and d > 0.72:
            return "i" if u + v < -0.5 else "t"
        k = u + v
        if k > 0.8 or (k > 0.6 and (x + y) % 2 == 0):
            return edge
        return mid

    c.ellipse(fcx, fcy, fr, fry, None, where=face)
    if r >= 6 and glow != "out":
        hx, hy = int(fcx - fr * 0.55), int(fcy - fry * 0.55)
        c.set(hx, hy, "w")
        c.set(hx + 1, hy, "w")
        c.set(hx, hy + 1, "w")

    if r >= 6:
        ex0, ex1 = int(fcx - fr * 0.45), int(fcx + fr * 0.45) - 1
        ey = int(fcy - fry * 0.25)
        for ex in (ex0, ex1):
            if eyes == "open":
                c.rect(ex, ey, 2, 3, "k")
            elif eyes == "wide":
                c.rect(ex, ey - 1, 2, 4, "k")
                c.set(ex + 1, ey - 1, "w")
            elif eyes == "blink":
                c.hline(ex, ex + 1, ey + 2, "k")
            elif eyes == "tired":
                # Heavy lids: only the bottom of each eye is left.
                c.rect(ex, ey + 1, 2, 2, "k")
            elif eyes == "happy":
                c.set(ex, ey + 1, "k")
                c.set(ex + 1, ey + 1, "k")
                c.set(ex - 1, ey + 2, "k")
                c.set(ex + 2, ey + 2, "k")
            elif eyes == "x":
                xx = ex - 1 if ex == ex0 else ex
                for dx, dy in ((0, 0), (2, 0), (1, 1), (0, 2), (2, 2)):
                    c.set(xx + dx, ey + dy, "k")
        if blush:
            by = ey + 3
            c.hline(ex0 - 2, ex0 - 1, by, "R")
            c.hline(ex1 + 2, ex1 + 3, by, "R")
        my = ey + 4
        mx = int(fcx) - 1
        if mouth == "smile":
            c.set(mx - 1, my - 1, "k")
            c.hline(mx, mx + 1, my, "k")
            c.set(mx + 2, my - 1, "k")
        elif mouth == "o":
            c.rect(mx, my - 1, 2, 2, "k")
        elif mouth == "flat":
            c.hline(mx, mx + 1, my, "k")
        elif mouth == "wobble":
            c.set(mx - 1, my, "k")
            c.set(mx, my - 1, "k")
            c.set(mx + 1, my, "k")
            c.set(mx + 2, my - 1, "k")
    elif r >= 3.5:
        # Tiny: two eye dots are all that is left of the face.
        c.set(int(fcx) - 1, int(fcy), "k")
        c.set(int(fcx) + 1, int(fcy), "k")
    c.outline("k")
    return c


def sweat(c, x, y):
    c.blit([".K.", "KIK", "KIK", ".K."], x, y)


def spark_burst(c, x, y, big):
    if big:
        c.blit(["..G..", "..G..", "GGwGG", "..G..", "..G.."], x - 2, y - 2)
    else:
        c.blit([".G.", "GwG", ".G."], x - 1, y - 1)


def fall(i):
    """Dropping into the hole: the hero shrinks away, flailing, then is a glint in the dark."""
    if i == 0:
        return dibo(r=8.5, eyes="wide", arms="high", mouth="o")
    if i == 1:
        return dibo(cy=13.0, r=6.5, eyes="wide", arms="up", mouth="o", feet=False, blush=False)
    if i == 2:
        return dibo(cy=13.5, r=4.5, arms="up", feet=False, handle=False)
    return dibo(cy=13.5, r=2.5, arms="none", feet=False, handle=False)


def hungry(i):
    """The lamp runs out: it dims, sags and goes dark."""
    if i == 0:
        c = dibo(cy=13.0, squash=0.92, eyes="tired", glow="tired", mouth="wobble", arms="side")
        sweat(c, 19, 2)
        return c
    if i == 1:
        return dibo(cy=14.5, squash=0.78, eyes="blink", glow="dim", mouth="flat", arms="flop",
                    handle=True)
    return dibo(cy=16.0, r=9.0, squash=0.62, eyes="x", glow="out", mouth="flat", arms="flop",
                feet=False, blush=False)


def spark(i):
    c = dibo(cy=13.0, eyes="happy", glow="bright", arms="high" if i else "up", mouth="o")
    if i == 0:
        spark_burst(c, 3, 3, True)
        spark_burst(c, 20, 4, False)
    else:
        spark_burst(c, 4, 5, False)
        spark_burst(c, 20, 2, True)
    return c


# Arrows around Dibo, drawn pointing right or up-right and turned for the other directions.
ARROW_STRAIGHT = ["........", "....#...", "....##..", ".######.", ".######.", "....##..",
                  "....#...", "........"]
ARROW_DIAGONAL = ["........", "...####.", "....###.", "...####.", "..###.#.", ".###....",
                  ".##.....", "........"]


def arrow_mask(direction):
    base = Canvas(8, 8)
    diagonal = "_" in direction
    base.blit(ARROW_DIAGONAL if diagonal else ARROW_STRAIGHT, mapping={"#": "G"})
    if diagonal:
        turned = {"right_up": base, "left_up": base.flip_x(), "right_down": base.flip_y(),
                  "left_down": base.flip_x().flip_y()}[direction]
    else:
        turned = {"right": base, "down": base.rot90(), "left": base.flip_x(),
                  "up": base.rot90().flip_y()}[direction]
    return turned


def arrow(direction, select):
    m = arrow_mask(direction)
    c = Canvas(8, 8)
    cells = [(x, y) for y in range(8) for x in range(8) if m.get(x, y) != "."]
    inside = set(cells)
    if select:
        # A pale, hollow arrow: "facing this way, but blocked".
        for x, y in cells:
            rim = any((x + dx, y + dy) not in inside for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if rim:
                c.set(x, y, "b")
        c.outline("k")
        for x, y in cells:
            if c.get(x, y) == ".":
                c.set(x, y, "k")
        return c
    sx = sum(x for x, _ in cells) / len(cells)
    sy = sum(y for _, y in cells) / len(cells)
    for x, y in cells:
        lower = (y - sy) + (x - sx) * 0.35 > 0.2
        c.set(x, y, "A" if lower else "G")
    top = min(cells, key=lambda p: (p[1], p[0]))
    c.set(top[0], top[1], "w")
    c.outline("k")
    return c


SMALL_DIGITS = {
    "0": [".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."],
    "1": ["..##.", ".###.", "..##.", "..##.", "..##.", "..##.", ".####"],
    "2": [".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"],
    "3": ["####.", "...##", "...##", ".###.", "...##", "...##", "####."],
    "4": ["...##", "..###", ".#.##", "#..##", "#####", "...##", "...##"],
    "5": ["#####", "##...", "####.", "...##", "...##", "##.##", ".###."],
    "6": [".###.", "##...", "####.", "##.##", "##.##", "##.##", ".###."],
    "7": ["#####", "...##", "..##.", "..##.", ".##..", ".##..", ".##.."],
    "8": [".###.", "##.##", "##.##", ".###.", "##.##", "##.##", ".###."],
}

BUBBLE = [
    "..kkkkkkkkkk..",
    ".kwwwwwwwwwwbk",
    "kwwbbbbbbbbwbk",
    "kwbbbbbbbbbbbk",
    "kwbbbbbbbbbbbk",
    "kwbbbbbbbbbbbk",
    "kwbbbbbbbbbbbk",
    "kwbbbbbbbbbbbk",
    "kwbbbbbbbbbbmk",
    "kwbbbbbbbbbbmk",
    ".kbmmmmmmmmmk.",
    "..kkkkmmkkkk..",
    ".....kmmk.....",
    "......kk......",
]


def speech_num(n):
    from tiles import NUM_COLOURS
    c = Canvas(14, 14)
    c.blit(SMALL_DIGITS[str(n)], 4, 2, mapping={"#": NUM_COLOURS[n][0]})
    return c


ALERT = [
    "..kkkk..",
    ".keAAek.",
    "keewweek",
    "keewweek",
    "keewwerk",
    "keeeeerk",
    ".kewwrk.",
    "..kkkk..",
]


def plus(c, x, y, size, arm, core):
    if size >= 2:
        c.vline(x, y - size, y + size, arm)
        c.hline(x - size, x + size, y, arm)
    c.set(x, y, core)
    if size >= 3:
        c.set(x, y - 1, core)
        c.set(x, y + 1, core)
        c.set(x - 1, y, core)
        c.set(x + 1, y, core)


def recover(i):
    """Green sparkles rising around the hero as stamina comes back."""
    c = Canvas(T, T)
    spots = [[(5, 17, 2), (18, 19, 2), (12, 21, 1)],
             [(4, 11, 3), (19, 13, 3), (9, 17, 1), (15, 16, 1)],
             [(6, 4, 2), (18, 6, 2), (12, 2, 1), (3, 9, 1), (21, 10, 1)]]
    for x, y, size in spots[i]:
        if size == 1:
            c.set(x, y, "M")
        else:
            plus(c, x, y, size, "L", "w" if i < 2 else "M")
    if i < 2:
        c.outline("g")
    return c


def flash(i):
    """The spark lighting a neighbouring tile: a star burst, then a ring of embers."""
    c = Canvas(T, T)
    if i == 0:
        for d in range(1, 11):
            col = "w" if d < 4 else ("G" if d < 8 else "A")
            for x, y in ((12 + d, 12), (11 - d, 12), (12, 12 + d), (12, 11 - d)):
                c.set(x, y, col)
        for x, y in ((11, 12), (12, 11), (11, 11), (12, 12)):
            c.set(x, y, "w")
        for d in range(1, 7):
            col = "G" if d < 4 else "A"
            for x, y in ((11 - d, 11 - d), (12 + d, 11 - d), (11 - d, 12 + d), (12 + d, 12 + d)):
                if d % 2 == 1 or d < 3:
                    c.set(x, y, col)
        c.ellipse(12, 12, 3.2, 3.2, "G")
        c.ellipse(12, 12, 2.0, 2.0, "w")
        for x in (12 - 1, 12):
            for y in (2, 21):
                c.set(x, y, "G")
    else:
        for x, y in ((5, 5), (18, 5), (5, 18), (18, 18)):
            plus(c, x, y, 2, "A", "G")
        for x, y in ((12, 3), (3, 12), (20, 12), (12, 20)):
            c.set(x, y, "G")
        c.ellipse(12, 12, 1.6, 1.6, "y")
    return c


def all_sprites():
    out = {
        "dibo/wait_0": dibo(),
        "dibo/wait_1": dibo(cy=13.0, squash=0.95, eyes="blink"),
        "dibo/dsv_alert": Canvas(8, 8),
    }
    out["dibo/dsv_alert"].blit(ALERT)
    for i in range(4):
        out["dibo/fall_%d" % i] = fall(i)
    for i in range(3):
        out["dibo/hungry_%d" % i] = hungry(i)
        out["dibo/recover_%d" % i] = recover(i)
    for i in range(2):
        out["dibo/spark_%d" % i] = spark(i)
        out["effect/spark_%d" % i] = flash(i)
    for d in ("left", "left_down", "left_up", "right", "right_down", "right_up", "down", "up"):
        out["dibo/arrow/%s" % d] = arrow(d, False)
        out["dibo/arrow/%s_select" % d] = arrow(d, True)
    bubble = Canvas(14, 14)
    bubble.blit(BUBBLE)
    out["dibo/speech"] = bubble
    for n in range(9):
        out["dibo/speech_num/%d" % n] = speech_num(n)
    return out
