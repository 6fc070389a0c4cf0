#!/usr/bin/env python3
"""Draws the level scene's textures and sprites into content/assets as PNG files.

Everything is synthesised from shapes, so the pictures are the same on every run:
    python3 tools/make_textures.py [--out content/assets]
Needs nothing beyond the standard library (zlib and struct write the PNG).
"""
import argparse
import math
import pathlib
import struct
import zlib


class Canvas:
    """An RGBA picture of floats in 0..1; row 0 is the top row of the file."""

    def __init__(self, width, height, color=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(color) for _ in range(width * height)]

    def blend(self, x, y, color, coverage=1.0):
        """Paints `color` over the pixel, `coverage` (0..1) of it."""
        if coverage <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        dst = self.pixels[y * self.width + x]
        a = color[3] * min(coverage, 1.0)
        out_a = a + dst[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            dst[i] = (color[i] * a + dst[i] * dst[3] * (1.0 - a)) / out_a
        dst[3] = out_a

    def shade(self, distance, color, box=None):
        """Fills where the signed distance `distance(x, y)` is negative, smoothing one pixel of edge."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                d = distance(x + 0.5, y + 0.5)
                self.blend(x, y, color, 0.5 - d)

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)  # no filter
            for p in self.pixels[y * self.width:(y + 1) * self.width]:
                rows.extend(round(max(0.0, min(1.0, c)) * 255) for c in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def rgb(hex_code, alpha=1.0):
    value = int(hex_code.lstrip("#"), 16)
    return ((value >> 16) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0, alpha)


WHITE = (1.0, 1.0, 1.0, 1.0)


# Signed distances of the shapes, negative inside.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return distance


def segment(ax, ay, bx, by, half_width):
    def distance(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - half_width
    return distance


def polygon(points):
    """A convex polygon given clockwise on screen (y down)."""
    edges = list(zip(points, points[1:] + points[:1]))

    def distance(x, y):
        worst = -1e9
        for (ax, ay), (bx, by) in edges:
            nx, ny = by - ay, -(bx - ax)
            length = math.hypot(nx, ny)
            worst = max(worst, ((x - ax) * nx + (y - ay) * ny) / length)
        return worst
    return distance


# Track surfaces: dark enough for the coloured objects to stand out, with bright edges that mark
# where the course ends. The picture's width runs across the track, its height along it.

def track_base(base, line, edge, size=256):
    c = Canvas(size, size, base)
    for y in range(size):
        for x in range(size):
            # A soft darkening towards the middle keeps the surface from looking flat.
            t = abs(x - size / 2) / (size / 2)
            c.blend(x, y, (0, 0, 0, 1), 0.18 * (1 - t))
    c.shade(lambda x, y: min(x, size - x) - 9, edge)
    c.shade(lambda x, y: abs(min(x, size - x) - 16) - 1.5, line)
    return c


def track1():
    """Slate with a fine grid and cyan edges."""
    c = track_base(rgb("#2a3350"), rgb("#7fe8ff", 0.8), rgb("#3fd8ff"))
    grid = rgb("#8fa0d0", 0.28)
    c.shade(lambda x, y: min(abs(((x + 16) % 32) - 16), abs(((y + 16) % 32) - 16)) - 0.8, grid,
            (20, 0, 236, 256))
    return c


def track2():
    """Deep blue with diamond tiles and orange edges."""
    c = track_base(rgb("#1f3a5c"), rgb("#ffd28a", 0.8), rgb("#ff9a3c"))
    tile = rgb("#5f8cc8", 0.3)

    def diamond(x, y):
        u, v = (x % 64) - 32, (y % 64) - 32
        return abs(abs(u) + abs(v) - 22) - 1.2
    c.shade(diamond, tile, (20, 0, 236, 256))
    return c


def track3():
    """Violet with bands across and a dashed centre line."""
    c = track_base(rgb("#3a2a58"), rgb("#ffffff", 0.7), rgb("#ff5fd2"))
    band = rgb("#a08ad8", 0.3)
    c.shade(lambda x, y: abs((y % 64) - 32) - 2, band, (20, 0, 236, 256))
    c.shade(lambda x, y: max(abs(x - 128) - 3, abs((y % 64) - 32) - 14), rgb("#ffffff", 0.45))
    return c


def checker(columns, rows, cell=16):
    """Square cells on a picture stretched over a surface of `columns` by `rows` cells."""
    c = Canvas(columns * cell, rows * cell, WHITE)
    dark = rgb("#111318")
    for y in range(c.height):
        for x in range(c.width):
            if (x // cell + y // cell) % 2:
                c.blend(x, y, dark)
    return c


def portal_swirl(size=128):
    """A glowing ring fading outwards, for the teleport discs."""
    c = Canvas(size, size, (0, 0, 0, 0))
    centre = size / 2
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - centre, y + 0.5 - centre) / centre
            angle = math.atan2(y + 0.5 - centre, x + 0.5 - centre)
            stripes = 0.5 + 0.5 * math.sin(angle * 5 + r * 9)
            glow = max(0.0, 1 - abs(r - 0.72) * 4) + 0.35 * stripes * max(0.0, 1 - r)
            c.blend(x, y, (1, 1, 1, 1), min(1.0, glow) if r < 1 else 0)
    return c


# Sprites for the interface. Plain white shapes are tinted by the Image colour.

def panel(width, height, radius):
    c = Canvas(width, height)
    c.shade(rounded_rect(1, 1, width - 1, height - 1, radius), WHITE)
    return c


def round_icon(size=128):
    c = Canvas(size, size)
    c.shade(circle(size / 2, size / 2, size / 2 - 1.5), WHITE)
    return c


def coin_icon(size=96):
    c = Canvas(size, size)
    m = size / 2
    c.shade(circle(m, m, m - 2), rgb("#b87a10"))
    c.shade(circle(m, m - 2, m - 6), rgb("#ffcf3a"))
    c.shade(ring(m, m - 2, m * 0.62, 2.5), rgb("#e0a21c"))
    c.shade(rounded_rect(m - 5, m * 0.55, m + 5, m * 1.35, 3), rgb("#e0a21c"))
    return c


def speaker(c, s):
    c.shade(rounded_rect(s * 0.14, s * 0.38, s * 0.32, s * 0.62, 3), WHITE)
    c.shade(polygon([(s * 0.28, s * 0.38), (s * 0.52, s * 0.18), (s * 0.52, s * 0.82), (s * 0.28, s * 0.62)]),
            WHITE)


def sound_icon(on, size=96):
    c = Canvas(size, size)
    speaker(c, size)
    if on:
        for r in (0.16, 0.28):
            arc = ring(size * 0.5, size * 0.5, size * r, size * 0.035)
            c.shade(lambda x, y, arc=arc: max(arc(x, y), size * 0.58 - x), WHITE)
    else:
        c.shade(segment(size * 0.62, size * 0.36, size * 0.86, size * 0.64, size * 0.045), WHITE)
        c.shade(segment(size * 0.62, size * 0.64, size * 0.86, size * 0.36, size * 0.045), WHITE)
    return c


def music_icon(on, size=96):
    c = Canvas(size, size)
    s = size
    c.shade(circle(s * 0.32, s * 0.72, s * 0.12), WHITE)
    c.shade(circle(s * 0.70, s * 0.64, s * 0.12), WHITE)
    c.shade(segment(s * 0.42, s * 0.72, s * 0.42, s * 0.22, s * 0.035), WHITE)
    c.shade(segment(s * 0.80, s * 0.64, s * 0.80, s * 0.14, s * 0.035), WHITE)
    c.shade(polygon([(s * 0.39, s * 0.18), (s * 0.83, s * 0.10), (s * 0.83, s * 0.24), (s * 0.39, s * 0.32)]), WHITE)
    if not on:
        c.shade(segment(s * 0.12, s * 0.12, s * 0.88, s * 0.88, s * 0.05), rgb("#ff4a4a"))
    return c


def vibrate_icon(on, size=96):
    c = Canvas(size, size)
    s = size
    c.shade(rounded_rect(s * 0.34, s * 0.14, s * 0.66, s * 0.86, s * 0.06), WHITE)
    c.shade(rounded_rect(s * 0.39, s * 0.22, s * 0.61, s * 0.74, s * 0.02), (0, 0, 0, 0.55))
    if on:
        for side in (-1, 1):
            for k in (0.2, 0.32):
                x = s * (0.5 + side * k)
                c.shade(segment(x, s * 0.34, x, s * 0.66, s * 0.03), WHITE)
    else:
        c.shade(segment(s * 0.12, s * 0.12, s * 0.88, s * 0.88, s * 0.05), rgb("#ff4a4a"))
    return c


def profile_icon(size=128):
    c = Canvas(size, size)
    s = size
    c.shade(circle(s / 2, s / 2, s / 2 - 1.5), rgb("#3a4466"))
    c.shade(circle(s / 2, s * 0.4, s * 0.18), rgb("#c8d2f0"))
    c.shade(lambda x, y: max(circle(s / 2, s * 0.98, s * 0.34)(x, y), circle(s / 2, s / 2, s / 2 - 1.5)(x, y)),
            rgb("#c8d2f0"))
    return c


def skin_picture(shape, color, size=128):
    """The shop's picture of a skin: its shape, shaded, on a soft disc."""
    c = Canvas(size, size)
    s = size
    c.shade(circle(s / 2, s / 2, s * 0.47), rgb("#ffffff", 0.12))
    light = tuple(min(1.0, v * 1.35 + 0.12) for v in color[:3]) + (1.0,)
    if shape == "sphere":
        c.shade(circle(s / 2, s / 2, s * 0.32), color)
        c.shade(circle(s * 0.42, s * 0.42, s * 0.12), light)
    elif shape == "cube":
        c.shade(polygon([(s * 0.5, s * 0.16), (s * 0.82, s * 0.32), (s * 0.5, s * 0.48), (s * 0.18, s * 0.32)]), light)
        c.shade(polygon([(s * 0.18, s * 0.32), (s * 0.5, s * 0.48), (s * 0.5, s * 0.84), (s * 0.18, s * 0.68)]), color)
        dark = tuple(v * 0.7 for v in color[:3]) + (1.0,)
        c.shade(polygon([(s * 0.5, s * 0.48), (s * 0.82, s * 0.32), (s * 0.82, s * 0.68), (s * 0.5, s * 0.84)]), dark)
    elif shape == "coin":
        c.shade(circle(s / 2, s / 2, s * 0.32), color)
        c.shade(ring(s / 2, s / 2, s * 0.24, s * 0.025), light)
    elif shape == "cylinder":
        c.shade(rounded_rect(s * 0.3, s * 0.2, s * 0.7, s * 0.8, s * 0.08), color)
        c.shade(rounded_rect(s * 0.34, s * 0.24, s * 0.46, s * 0.76, s * 0.05), light)
    return c


# The daily rewards: the three looks of a day's row, a picture for each day (more coins each day, a
# chest on the last) and the tick of a claimed day.

def reward_row(top, bottom, border, width=680, height=118):
    """A day's row: a rounded bar with a vertical gradient and a bright rim."""
    c = Canvas(width, height)
    outer = rounded_rect(1, 1, width - 1, height - 1, 26)
    c.shade(outer, border)
    inner = rounded_rect(5, 5, width - 5, height - 5, 22)
    for y in range(height):
        t = y / (height - 1)
        colour = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (1.0,)
        c.shade(inner, colour, (0, y, width, y + 1))
    c.shade(lambda x, y: max(inner(x, y), y - height * 0.42), rgb("#ffffff", 0.08))  # a soft shine on top
    return c


def coin_at(c, cx, cy, r):
    box = (int(cx - r) - 2, int(cy - r) - 2, int(cx + r) + 3, int(cy + r) + 3)
    c.shade(circle(cx, cy, r), rgb("#8a5a08"), box)
    c.shade(circle(cx, cy - r * 0.06, r * 0.9), rgb("#ffcf3a"), box)
    c.shade(ring(cx, cy - r * 0.06, r * 0.6, max(1.2, r * 0.06)), rgb("#e0a21c"), box)
    c.shade(rounded_rect(cx - r * 0.12, cy - r * 0.42, cx + r * 0.12, cy + r * 0.3, r * 0.06), rgb("#e0a21c"), box)


# Coins of each day's picture, row by row from the top (drawn first, so lower rows lie in front):
# (y, radius, x of each coin), in parts of the picture.
COIN_PILES = [
    [(0.5, 0.3, [0.5])],
    [(0.45, 0.25, [0.62]), (0.58, 0.25, [0.38])],
    [(0.38, 0.22, [0.5]), (0.62, 0.22, [0.3, 0.7])],
    [(0.44, 0.19, [0.5]), (0.66, 0.19, [0.28, 0.5, 0.72])],
    [(0.46, 0.18, [0.39, 0.61]), (0.68, 0.18, [0.24, 0.5, 0.76])],
    [(0.3, 0.16, [0.5]), (0.5, 0.16, [0.37, 0.63]), (0.7, 0.16, [0.24, 0.5, 0.76])],
]


def reward_day(day, size=128):
    c = Canvas(size, size)
    s = size
    c.shade(circle(s / 2, s / 2, s * 0.48), rgb("#ffffff", 0.1))
    if day <= len(COIN_PILES):
        for y, r, xs in COIN_PILES[day - 1]:
            for x in xs:
                coin_at(c, s * x, s * y, s * r)
        return c
    # The last day: a chest full of coins.
    for x in (0.32, 0.5, 0.68):
        coin_at(c, s * x, s * 0.36, s * 0.14)
    c.shade(rounded_rect(s * 0.14, s * 0.42, s * 0.86, s * 0.86, s * 0.06), rgb("#5a3414"))
    c.shade(rounded_rect(s * 0.18, s * 0.46, s * 0.82, s * 0.82, s * 0.04), rgb("#8a521e"))
    c.shade(rounded_rect(s * 0.14, s * 0.52, s * 0.86, s * 0.6, s * 0.02), rgb("#ffc83a"))
    c.shade(rounded_rect(s * 0.44, s * 0.5, s * 0.56, s * 0.68, s * 0.03), rgb("#ffe38a"))
    c.shade(circle(s * 0.5, s * 0.57, s * 0.025), rgb("#5a3414"))
    return c


def tick_icon(size=96):
    c = Canvas(size, size)
    s = size
    c.shade(circle(s / 2, s / 2, s / 2 - 1.5), rgb("#1f9e57"))
    c.shade(circle(s / 2, s / 2, s / 2 - 6), rgb("#2ecc71"))
    c.shade(segment(s * 0.27, s * 0.52, s * 0.44, s * 0.68, s * 0.06), WHITE)
    c.shade(segment(s * 0.44, s * 0.68, s * 0.74, s * 0.34, s * 0.06), WHITE)
    return c


# Colour symbols: one shape per ball colour, so that colour is never the only sign. White inside a
# dark rim, legible on every colour of the course and on the track.
SYMBOL_SHAPES = {
    "Circle": lambda s: circle(s / 2, s / 2, s * 0.36),
    "Triangle": lambda s: polygon([(s * 0.5, s * 0.17), (s * 0.9, s * 0.85), (s * 0.1, s * 0.85)]),
    "Square": lambda s: polygon([(s * 0.19, s * 0.19), (s * 0.81, s * 0.19), (s * 0.81, s * 0.81),
                                 (s * 0.19, s * 0.81)]),
    "Diamond": lambda s: polygon([(s * 0.5, s * 0.12), (s * 0.88, s * 0.5), (s * 0.5, s * 0.88), (s * 0.12, s * 0.5)]),
}


def symbol(shape, size=128):
    c = Canvas(size, size)
    inside = SYMBOL_SHAPES[shape](size)
    c.shade(lambda x, y: inside(x, y) - size * 0.06, rgb("#0b0e1a", 0.9))
    c.shade(inside, WHITE)
    return c


def symbols_icon(size=128):
    """The settings switch's picture: the four symbols in a square."""
    c = Canvas(size, size)
    half = size // 2
    for i, shape in enumerate(SYMBOL_SHAPES):
        inside = SYMBOL_SHAPES[shape](half * 0.9)
        ox, oy = (i % 2) * half + half * 0.05, (i // 2) * half + half * 0.05
        c.shade(lambda x, y, inside=inside, ox=ox, oy=oy: inside(x - ox, y - oy), WHITE)
    return c


# The game's icon for the desktop's menus: the ball on its track, heading for a colour gate.

def app_icon(size):
    c = Canvas(size, size)
    s = size
    whole = (0, 0, s, s)
    tile = rounded_rect(s * 0.02, s * 0.02, s * 0.98, s * 0.98, s * 0.18)
    c.shade(tile, rgb("#141a33"), whole)
    glow = circle(s * 0.5, s * 0.3, s * 0.42)
    c.shade(lambda x, y: max(glow(x, y), tile(x, y)), rgb("#3a4a9a", 0.35), whole)
    for x, y, r in ((0.2, 0.16, 0.012), (0.78, 0.12, 0.01), (0.86, 0.34, 0.014), (0.12, 0.4, 0.01),
                    (0.64, 0.22, 0.008)):
        c.shade(circle(s * x, s * y, s * r), rgb("#ffffff", 0.85),
                (int(s * (x - r)) - 1, int(s * (y - r)) - 1, int(s * (x + r)) + 2, int(s * (y + r)) + 2))
    # The track narrows towards the horizon; its edges glow like the game's first track.
    near, far, horizon, bottom = 0.4, 0.08, 0.3, 0.94
    c.shade(polygon([(s * (0.5 - far), s * horizon), (s * (0.5 + far), s * horizon),
                     (s * (0.5 + near), s * bottom), (s * (0.5 - near), s * bottom)]), rgb("#2a3350"),
            (0, int(s * horizon), s, int(s * bottom) + 1))
    for side in (-1, 1):
        c.shade(segment(s * (0.5 + side * far), s * horizon, s * (0.5 + side * near), s * bottom, s * 0.012),
                rgb("#3fd8ff"), (0, int(s * horizon) - 8, s, int(s * bottom) + 8))
    # A gate of two colours across the track ahead of the ball.
    gate = 0.5
    half = far + (near - far) * (gate - horizon) / (bottom - horizon)
    half -= 0.03  # inside the glowing edges
    for x0, x1, colour in ((0.5 - half, 0.495, "#ff3a44"), (0.505, 0.5 + half, "#33e65c")):
        c.shade(rounded_rect(s * x0, s * (gate - 0.035), s * x1, s * gate, s * 0.01), rgb(colour),
                (int(s * x0) - 1, int(s * (gate - 0.035)) - 1, int(s * x1) + 2, int(s * gate) + 2))
    # The ball: shaded, with its highlight.
    bx, by, br = 0.5, 0.72, 0.16
    ball = (int(s * (bx - br)) - 2, int(s * (by - br)) - 2, int(s * (bx + br)) + 3, int(s * (by + br + 0.01)) + 3)
    c.shade(circle(s * bx, s * (by + 0.01), s * br), rgb("#0c2a6a"), ball)
    c.shade(circle(s * (bx - 0.015), s * (by - 0.005), s * (br - 0.02)), rgb("#3f8cff"), ball)
    c.shade(circle(s * (bx - 0.05), s * (by - 0.05), s * 0.045), rgb("#cfe3ff", 0.9), ball)
    return c


SKINS = [  # in shop order: the mesh each slot gives the ball, and its colour in the shop
    ("sphere", rgb("#3f8cff")),
    ("cube", rgb("#3fe0ff")),
    ("coin", rgb("#ffc83a")),
    ("cylinder", rgb("#ff5fd2")),
    ("sphere", rgb("#9aa8c8")),
    ("cube", rgb("#ff6a3a")),
]


def pictures():
    yield "textures/Track1", track1()
    yield "textures/Track2", track2()
    yield "textures/Track3", track3()
    # The finish banner (about 13 by 1.2 units) and the strip on the floor (12 by 2.4).
    yield "textures/FinishBanner", checker(22, 2)
    yield "textures/FinishFloor", checker(20, 4)
    yield "textures/Portal", portal_swirl()
    for shape in SYMBOL_SHAPES:
        yield "textures/Symbol" + shape, symbol(shape)
    yield "sprites/Symbols", symbols_icon()
    yield "sprites/Button", panel(256, 96, 40)
    yield "sprites/Panel", panel(256, 256, 28)
    yield "sprites/Round", round_icon()
    yield "sprites/Coin", coin_icon()
    yield "sprites/Profile", profile_icon()
    yield "sprites/RewardAvailable", reward_row(rgb("#ffb43a"), rgb("#e0701c"), rgb("#ffe9a0"))
    yield "sprites/RewardClaimed", reward_row(rgb("#1f5e3a"), rgb("#164a2d"), rgb("#3fd07a"))
    yield "sprites/RewardLocked", reward_row(rgb("#222a4a"), rgb("#1a2038"), rgb("#323c66"))
    for day in range(1, 8):
        yield "sprites/RewardDay%d" % day, reward_day(day)
    yield "sprites/Tick", tick_icon()
    for on in (True, False):
        state = "On" if on else "Off"
        yield "sprites/Sound" + state, sound_icon(on)
        yield "sprites/Music" + state, music_icon(on)
        yield "sprites/Vibrate" + state, vibrate_icon(on)
    for i, (shape, color) in enumerate(SKINS):
        yield "sprites/Skin%d" % i, skin_picture(shape, color)
    for size in (256, 512):
        yield "icons/zentrova-%d" % size, app_icon(size)


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=here.parent / "content" / "assets",
                        help="the assets folder to write into")
    out = parser.parse_args().out
    for name, canvas in pictures():
        path = out / (name + ".png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(canvas.png())
        print("wrote", path)


if __name__ == "__main__":
    main()
