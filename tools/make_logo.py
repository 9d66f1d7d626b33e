#!/usr/bin/env python3
"""Writes resources/LOGO.BMP, the start-up logo: an uncompressed 8-bit 320 x 200 Windows bitmap
with a 256-colour table, showing a disc and the program name.

Usage: tools/make_logo.py [output path]   (default: resources/LOGO.BMP beside this script)

Standard library only; the output is the same on every run.
"""

import math
import os
import struct
import sys

WIDTH, HEIGHT = 320, 200

# Colour table layout.
SKY = 0          # 0..63: background, top to bottom
SHEEN = 64       # 64..127: the disc's surface, by angle
RIM = 128
HUB = 129
HUB_EDGE = 130
TEXT = 131
SHADOW = 132
SUBTEXT = 133
COLOURS = 256

# 5 x 7 glyphs for the characters the logo needs.
FONT = {
    "N": ["X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"],
    "e": [".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."],
    "m": [".....", ".....", "XX.X.", "X.X.X", "X.X.X", "X.X.X", "X.X.X"],
    "r": [".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."],
    "a": [".....", ".....", ".XXX.", "....X", ".XXXX", "X...X", ".XXXX"],
    "V": ["X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."],
    "2": [".XXX.", "X...X", "....X", "...X.", "..X..", ".X...", "XXXXX"],
    "3": ["XXXXX", "...X.", "..X..", "...X.", "....X", "X...X", ".XXX."],
    "1": ["..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."],
    ".": [".....", ".....", ".....", ".....", ".....", ".XX..", ".XX.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


def lerp(a, b, t):
    return int(round(a + (b - a) * t))


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def palette():
    table = [(0, 0, 0)] * COLOURS
    for k in range(64):
        t = k / 63
        table[SKY + k] = (lerp(12, 34, t), lerp(22, 64, t), lerp(58, 120, t))
    for k in range(64):
        # Silver with a faint rainbow that turns twice around the disc.
        r, g, b = hsv(k / 64, 0.55, 1.0)
        silver = (196, 200, 212)
        table[SHEEN + k] = tuple(lerp(c, 255 * x, 0.38) for c, x in zip(silver, (r, g, b)))
    table[RIM] = (120, 126, 140)
    table[HUB] = (226, 230, 238)
    table[HUB_EDGE] = (150, 156, 170)
    table[TEXT] = (255, 255, 255)
    table[SHADOW] = (6, 10, 30)
    table[SUBTEXT] = (176, 196, 232)
    return table


def draw_disc(pixels, cx, cy, outer, hub, hole):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            dx, dy = x - cx + 0.5, y - cy + 0.5
            d = math.hypot(dx, dy)
            if d > outer or d < hole:
                continue
            if d > outer - 2:
                pixels[y][x] = RIM
            elif d < hub:
                pixels[y][x] = HUB_EDGE if d > hub - 1.5 or d < hole + 1.5 else HUB
            else:
                angle = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
                pixels[y][x] = SHEEN + int(angle * 2 * 64) % 64


def draw_text(pixels, text, x0, y0, scale, index, shadow=None):
    for layer, (ox, oy, colour) in enumerate(((2, 2, shadow), (0, 0, index))):
        if colour is None:
            continue
        x = x0
        for ch in text:
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit != "X":
                        continue
                    for yy in range(scale):
                        for xx in range(scale):
                            px, py = x + col * scale + xx + ox, y0 + row * scale + yy + oy
                            if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                                pixels[py][px] = colour
            x += 6 * scale


def render():
    pixels = [[SKY + (y * 63) // (HEIGHT - 1)] * WIDTH for y in range(HEIGHT)]
    draw_disc(pixels, 86, 100, 70, 20, 8)
    draw_text(pixels, "Nemra", 168, 62, 5, TEXT, SHADOW)
    draw_text(pixels, "Ver 2.31", 194, 118, 2, SUBTEXT)
    return pixels


def bitmap(pixels, table):
    offset = 14 + 40 + 4 * COLOURS
    image = bytearray()
    for row in reversed(pixels):  # bottom-up
        image += bytes(row)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(image), 2835, 2835, COLOURS, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    return header + info + colours + bytes(image)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "LOGO.BMP")
    with open(out, "wb") as f:
        f.write(bitmap(render(), palette()))


if __name__ == "__main__":
    main()
