"""A tiny pixel canvas in the game's palette, and the XPM writer.

Every pixel is one palette letter or '.' for transparent. Nothing here is random: the few
scattered details use a fixed hash of the coordinates, so the output is the same on every run.
"""

# letter: (name, hex). The letters double as the XPM colour keys, so the files stay readable.
PALETTE = {
    "k": ("ink", "#14101e"), "n": ("night", "#2a2240"), "d": ("dusk", "#45395e"),
    "s": ("slate", "#6b6587"), "m": ("mist", "#a7a3bd"), "b": ("bone", "#e8e4f0"),
    "w": ("white", "#ffffff"), "x": ("shadow", "#0b0910"),
    "o": ("soil", "#4a2f26"), "c": ("clay", "#7a4a32"), "a": ("sand", "#c29a5b"),
    "y": ("straw", "#e8cf8f"),
    "g": ("moss", "#2f5a2e"), "l": ("leaf", "#4f8a3a"), "L": ("lime", "#9bd15a"),
    "M": ("mint", "#d6f5a8"),
    "D": ("deep", "#1d3557"), "S": ("sea", "#2f6fa3"), "K": ("sky", "#6cb8e6"),
    "I": ("ice", "#c8f0ff"),
    "r": ("rust", "#8f2f2a"), "e": ("ember", "#d9482b"), "A": ("amber", "#f29f3c"),
    "G": ("gold", "#ffd94a"),
    "p": ("plum", "#5e2b5c"), "R": ("rose", "#c2546e"), "t": ("steel", "#59616e"),
    "i": ("iron", "#8f98a6"),
}
CLEAR = "."


def hash2(x, y, seed=0):
    """A fixed pseudo-random value in [0, 1) for a coordinate."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFF) / 65536.0


class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = [row[:] for row in self.px]
        return c

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else CLEAR

    def set(self, x, y, c):
        if c != CLEAR and c not in PALETTE:
            raise ValueError("not a palette letter: " + c)
        if self.inside(x, y):
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, c, where=None):
        """Fills pixels whose centres fall in the ellipse; `where(u, v)` (unit offsets) may pick
        a letter per pixel instead of `c`."""
        for y in range(self.h):
            for x in range(self.w):
                u = (x + 0.5 - cx) / rx
                v = (y + 0.5 - cy) / ry
                if u * u + v * v <= 1.0:
                    col = where(u, v, x, y) if where else c
                    if col:
                        self.set(x, y, col)

    def blit(self, rows, x=0, y=0, mapping=None):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if mapping and ch in mapping:
                    ch = mapping[ch]
                if ch != CLEAR and ch != " ":
                    self.set(x + i, y + j, ch)

    def stamp(self, other, x=0, y=0):
        for j in range(other.h):
            for i in range(other.w):
                ch = other.px[j][i]
                if ch != CLEAR:
                    self.set(x + i, y + j, ch)

    def outline(self, c, diagonal=False):
        """Rings every opaque shape with `c` on its transparent neighbours."""
        near = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            near += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        todo = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] == CLEAR and any(
                        self.get(x + dx, y + dy) != CLEAR for dx, dy in near):
                    todo.append((x, y))
        for x, y in todo:
            self.px[y][x] = c

    def recolor(self, mapping):
        for row in self.px:
            for i, ch in enumerate(row):
                row[i] = mapping.get(ch, ch)

    def flip_x(self):
        c = Canvas(self.w, self.h)
        c.px = [row[::-1] for row in self.px]
        return c

    def flip_y(self):
        c = Canvas(self.w, self.h)
        c.px = [row[:] for row in self.px[::-1]]
        return c

    def rot90(self):
        """Quarter turn clockwise (square canvases)."""
        c = Canvas(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                c.px[x][self.h - 1 - y] = self.px[y][x]
        return c

    def shift(self, dx, dy):
        c = Canvas(self.w, self.h)
        c.stamp(self, dx, dy)
        return c


def to_xpm(ident, canvas):
    used = sorted({ch for row in canvas.px for ch in row})
    lines = ['"%d %d %d 1",' % (canvas.w, canvas.h, len(used))]
    for ch in used:
        if ch == CLEAR:
            lines.append('"  c None",')
        else:
            lines.append('"%s c %s",' % (ch, PALETTE[ch][1]))
    rows = ['"%s"' % "".join(" " if ch == CLEAR else ch for ch in row) for row in canvas.px]
    body = "\n".join(lines + [r + "," for r in rows[:-1]] + [rows[-1]])
    return "/* XPM */\nstatic const char* %s_xpm[] = {\n%s\n};\n" % (ident, body)
