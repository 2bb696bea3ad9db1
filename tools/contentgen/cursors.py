#!/usr/bin/env python3
"""Writes the four mouse cursors Localization/zh_cn/UI/Texture/ico/{Normal,Attack,Hand,UnDo}.ico:
32 x 32 pointer drawings, each a one-image cursor directory (type 2, so that the directory
entry carries the hot spot). Normal holds a PNG image; the other three hold 32-bit bitmaps
with their AND masks, the two image kinds the client reads.

Every drawing is a set of filled shapes; a one-pixel dark outline is added around them.
The output is deterministic.

Usage: cursors.py [content-dir]   (default: content/ beside tools/)
"""
import math
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_atlas import Image  # noqa: E402

SIDE = 32
OUTLINE = (16, 16, 20, 255)


def inside_polygon(points, x, y):
    """Even-odd rule at the pixel centre."""
    px, py = x + 0.5, y + 0.5
    hit = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > py) != (y2 > py):
            cross = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
            if px < cross:
                hit = not hit
    return hit


def polygon(points, colour):
    return lambda x, y: colour if inside_polygon(points, x, y) else None


def render(shapes):
    """Pixels as rows of RGBA tuples: the last shape covering a pixel wins; the outline rings
    everything."""
    grid = [[None] * SIDE for _ in range(SIDE)]
    for y in range(SIDE):
        for x in range(SIDE):
            for shape in shapes:
                colour = shape(x, y)
                if colour is not None:
                    grid[y][x] = colour + (255,)
    out = [[(0, 0, 0, 0)] * SIDE for _ in range(SIDE)]
    for y in range(SIDE):
        for x in range(SIDE):
            if grid[y][x] is not None:
                out[y][x] = grid[y][x]
            elif any(grid[y + dy][x + dx] is not None for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                     if 0 <= y + dy < SIDE and 0 <= x + dx < SIDE):
                out[y][x] = OUTLINE
    return out


def arrow():
    return render([polygon([(1, 1), (1, 22), (6, 17), (10, 26), (13, 25), (9, 16), (16, 16)], (245, 245, 245))]), (1, 1)


def sword():
    blade = polygon([(1, 1), (5, 1), (21, 17), (17, 21), (1, 5)], (205, 215, 230))
    edge = polygon([(1, 1), (3, 1), (19, 17), (17, 19)], (250, 250, 255))
    guard = polygon([(13, 23), (23, 13), (25, 15), (15, 25)], (200, 160, 60))
    grip = polygon([(19, 22), (22, 19), (28, 25), (25, 28)], (110, 60, 30))
    return render([blade, edge, guard, grip]), (1, 1)


def hand():
    skin = (245, 215, 180)
    crease = (200, 165, 130)
    finger = polygon([(8, 2), (12, 2), (12, 17), (8, 17)], skin)
    # Three curled fingers beside the pointing one, each a rounded block with a crease.
    curled = [polygon([(x, top), (x + 4, top), (x + 4, top + 7), (x, top + 7)], skin)
              for x, top in ((12, 12), (16, 13), (20, 14))]
    creases = [polygon([(x, top + 1), (x + 1, top + 1), (x + 1, top + 6), (x, top + 6)], crease)
               for x, top in ((16, 13), (20, 14))]
    palm = polygon([(6, 17), (24, 17), (24, 24), (21, 29), (9, 29), (6, 24)], skin)
    thumb = polygon([(2, 17), (5, 16), (9, 21), (7, 24)], skin)
    return render([finger] + curled + [palm, thumb] + creases), (10, 2)


def undo():
    cx, cy = 17.0, 18.0
    blue = (90, 170, 240)

    def ring(x, y):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        distance = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx))
        # Three quarters of a ring, open at the lower left.
        return blue if 6.5 <= distance <= 10.5 and not (90 < angle <= 180) else None

    head = polygon([(1, 18), (13, 18), (7, 26)], blue)
    return render([ring, head]), (7, 25)


def png_bytes(pixels):
    image = Image(SIDE)
    for y, row in enumerate(pixels):
        for x, colour in enumerate(row):
            image.put(x, y, colour)
    return image.png()


def bitmap_bytes(pixels):
    header = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE * 2, 1, 32, 0, SIDE * SIDE * 4 + SIDE * 4, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask = bytearray()
    for row in reversed(pixels):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (SIDE - 1 - x)
        mask += struct.pack(">I", bits)
    return header + colour + bytes(mask)


def cursor_file(image, hot):
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIDE, SIDE, 0, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    folder = os.path.join(content, "Localization", "zh_cn", "UI", "Texture", "ico")
    os.makedirs(folder, exist_ok=True)
    drawings = {"Normal": (arrow, png_bytes), "Attack": (sword, bitmap_bytes), "Hand": (hand, bitmap_bytes),
                "UnDo": (undo, bitmap_bytes)}
    for name, (draw, encode) in drawings.items():
        pixels, hot = draw()
        with open(os.path.join(folder, name + ".ico"), "wb") as out:
            out.write(cursor_file(encode(pixels), hot))


if __name__ == "__main__":
    main()
