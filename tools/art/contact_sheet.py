#!/usr/bin/env python3
"""Contact sheets to look at the art: every sprite at 4x on a checker, and each tile theme as a
small board with the counts on it.

    python3 tools/art/contact_sheet.py OUT_DIR
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixel import Canvas, PALETTE, CLEAR  # noqa: E402
import make_sprites  # noqa: E402


def scaled(canvas, s):
    out = Canvas(canvas.w * s, canvas.h * s)
    out.px = [[ch for ch in row for _ in range(s)] for row in canvas.px for _ in range(s)]
    return out


def on_checker(canvas, a="m", b="b"):
    out = Canvas(canvas.w, canvas.h)
    for y in range(canvas.h):
        for x in range(canvas.w):
            out.px[y][x] = a if ((x // 4) + (y // 4)) % 2 else b
    out.stamp(canvas)
    return out


def grid(items, cols, cell_w, cell_h, pad=2, bg="n"):
    rows = (len(items) + cols - 1) // cols
    sheet = Canvas(cols * (cell_w + pad) + pad, rows * (cell_h + pad) + pad, bg)
    for i, c in enumerate(items):
        x = pad + (i % cols) * (cell_w + pad)
        y = pad + (i // cols) * (cell_h + pad)
        sheet.stamp(c, x, y)
    return sheet


def board(sprites, theme):
    layout = [
        ["none", "none", "ng", "none", "none", "exposed"],
        ["none", "dug:1", "dug:2", "dug:3", "none", "none"],
        ["dug:4", "dug:5", "dug:0", "dug:6", "ng", "none"],
        ["dug:7", "dug:8", "dug:0", "stairs", "dug:1", "none"],
        ["none", "mine", "dug:2", "dug:1", "none", "ng"],
    ]
    c = Canvas(24 * 6, 24 * 5)
    for j, row in enumerate(layout):
        for i, cell in enumerate(row):
            mark, _, n = cell.partition(":")
            c.stamp(sprites["tile/%s/%s" % (theme, mark)], i * 24, j * 24)
            if n:
                c.stamp(sprites["tile/num/" + n], i * 24, j * 24)
    if "dibo/wait_0" in sprites:
        c.stamp(sprites["dibo/wait_0"], 2 * 24, 2 * 24)
    if "tile/item/recovery_0" in sprites:
        c.stamp(sprites["tile/item/recovery_0"], 3 * 24, 2 * 24)
    return c


def main(out):
    os.makedirs(out, exist_ok=True)
    sprites = make_sprites.collect()
    boards = [board(sprites, t) for t in ("grassland", "snow", "ice", "sea", "sand", "iron", "dark")]
    b = grid(boards, 2, boards[0].w, boards[0].h, pad=4)
    make_sprites.write_png(os.path.join(out, "boards_1x.png"), b)
    make_sprites.write_png(os.path.join(out, "boards_3x.png"), scaled(b, 3))
    groups = {}
    for name in sorted(sprites):
        groups.setdefault(name.split("/")[0], []).append(name)
    for g, names in groups.items():
        cw = max(sprites[n].w for n in names)
        ch = max(sprites[n].h for n in names)
        cols = max(1, min(len(names), 480 // (cw + 2)))
        items = [on_checker(sprites[n]) for n in names]
        sheet = grid(items, cols, cw, ch)
        make_sprites.write_png(os.path.join(out, "sheet_%s_4x.png" % g), scaled(sheet, 4))
    print("sheets in", out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/dibo_art")
