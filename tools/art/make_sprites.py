#!/usr/bin/env python3
"""Writes every sprite of the game as XPM into src/content/sprites/, plus the table that
src/content/Sprites.cpp compiles in. Deterministic: run it again and nothing changes.

    python3 tools/art/make_sprites.py            # write the sprites
    python3 tools/art/make_sprites.py --png DIR  # also write 1x PNGs to look at
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixel import PALETTE, CLEAR, to_xpm  # noqa: E402
import tiles  # noqa: E402
import character  # noqa: E402
import controls  # noqa: E402
import menus  # noqa: E402

MODULES = (tiles, character, controls, menus)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "src", "content", "sprites")


def collect():
    sprites = {}
    for module in MODULES:
        for name, canvas in module.all_sprites().items():
            if name in sprites:
                raise SystemExit("drawn twice: " + name)
            sprites[name] = canvas
    return sprites


def ident(name):
    return name.replace("/", "_")


def write_png(path, canvas):
    rgba = {CLEAR: b"\0\0\0\0"}
    for ch, (_, h) in PALETTE.items():
        rgba[ch] = bytes([int(h[1:3], 16), int(h[3:5], 16), int(h[5:7], 16), 255])
    raw = bytearray()
    for row in canvas.px:
        raw += b"\0"
        raw += b"".join(rgba[ch] for ch in row)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main(argv):
    sprites = collect()
    os.makedirs(OUT, exist_ok=True)
    names = sorted(sprites)
    for name in names:
        with open(os.path.join(OUT, ident(name) + ".xpm"), "w") as f:
            f.write(to_xpm(ident(name), sprites[name]))
    with open(os.path.join(OUT, "SpriteTable.inc"), "w") as f:
        f.write("// Written by tools/art/make_sprites.py: every sprite file and its name, sorted.\n")
        for name in names:
            f.write('#include "%s.xpm"\n' % ident(name))
        f.write("\nconst Engine::Image kSpriteImages[] = {\n")
        for name in names:
            f.write('    {"%s", %s_xpm},\n' % (name, ident(name)))
        f.write("};\n")
    if "--png" in argv:
        d = argv[argv.index("--png") + 1]
        os.makedirs(d, exist_ok=True)
        for name in names:
            write_png(os.path.join(d, ident(name) + ".png"), sprites[name])
    print("%d sprites" % len(names))


if __name__ == "__main__":
    main(sys.argv[1:])
