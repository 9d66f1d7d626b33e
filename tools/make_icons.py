#!/usr/bin/env python3
"""Writes the program's icon at the usual sizes: resources/icons/hicolor/NxN/apps/nemra.png for
N = 16, 32, 48, 64, 128, 256. The logo's disc (the same silver sheen, rim and hub) on a rounded
square in the logo's blue, drawn with 4 x 4 samples per pixel so the small sizes stay smooth.

Usage: tools/make_icons.py [output folder]   (default: resources/icons beside this script)

Standard library only; the output is the same on every run.
"""

import math
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48, 64, 128, 256)
SAMPLES = 4


def lerp(a, b, t):
    return a + (b - a) * t


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def sheen(angle):
    # Silver with a faint rainbow that turns twice around the disc, as on the logo.
    r, g, b = hsv((angle * 2) % 1.0, 0.55, 1.0)
    return tuple(lerp(c, 255 * x, 0.38) for c, x in zip((196, 200, 212), (r, g, b)))


def sample(u, v):
    """Colour and coverage at (u, v) in the unit square, or None outside the icon."""
    # Rounded square with corners of radius 0.18.
    corner = 0.18
    cx = min(max(u, corner), 1 - corner)
    cy = min(max(v, corner), 1 - corner)
    if math.hypot(u - cx, v - cy) > corner:
        return None
    sky = (lerp(12, 34, v), lerp(22, 64, v), lerp(58, 120, v))
    dx, dy = u - 0.5, v - 0.5
    d = math.hypot(dx, dy)
    outer, hub, hole = 0.42, 0.13, 0.055
    if d > outer or d < hole:
        return sky
    if d > outer - 0.035:
        return (120, 126, 140)
    if d < hub:
        return (150, 156, 170) if d > hub - 0.025 or d < hole + 0.025 else (226, 230, 238)
    return sheen((math.atan2(dy, dx) / (2 * math.pi)) % 1.0)


def render(size):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = sample((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size)
                    if c is None:
                        continue
                    r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = SAMPLES * SAMPLES
            if a == 0:
                row += bytes(4)
            else:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "icons")
    for size in SIZES:
        folder = os.path.join(out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "nemra.png"), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
