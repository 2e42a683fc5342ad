#!/usr/bin/env python3
"""Draws the program icon (resources/icons/128.png). (The hand cursor is an outline the program
draws at the screen's scale: resources/appresources.cpp.)

Run from anywhere: python3 scripts/drawicons.py. The pictures are plain RGBA PNGs written with
zlib only, so the script needs nothing beyond Python itself.
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def app_icon():
    """A dark rounded tile with the cyan bars of an equaliser under a response curve."""
    size, radius = 32, 6
    back, edge, cyan = (15, 22, 30, 255), (100, 238, 255, 255), (100, 238, 255, 255)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx = max(radius - x, x - (size - 1 - radius), 0)
            dy = max(radius - y, y - (size - 1 - radius), 0)
            d2 = dx * dx + dy * dy
            if d2 > radius * radius:
                row.append((0, 0, 0, 0))
            elif d2 > (radius - 1) * (radius - 1) or (dx == 0 and (x in (0, size - 1))) or (dy == 0 and y in (0, size - 1)):
                row.append(edge)
            else:
                row.append(back)
        rows.append(row)
    heights = [8, 14, 20, 12, 17, 10]
    for i, bar in enumerate(heights):
        x0 = 5 + i * 4
        for y in range(27 - bar, 27):
            shade = 120 + (135 * (y - (27 - bar))) // max(bar, 1)
            for x in range(x0, x0 + 3):
                rows[y][x] = (shade // 3, min(255, shade), 255, 255)
    for x in range(4, 28):
        y = int(round(15 - 7 * __import__("math").sin((x - 4) / 23 * 3.14159)))
        rows[y][x] = (255, 255, 255, 255)
    return rows


if __name__ == "__main__":
    write_png(os.path.join(ROOT, "icons", "128.png"), 32, 32, app_icon())
