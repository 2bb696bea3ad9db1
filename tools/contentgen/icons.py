#!/usr/bin/env python3
"""Writes the icon textures under Localization/zh_cn/UI/Texture/: icon.rvo, the 1024 x 1024
sheet of the slots' animations, and icon/<name>.rvo, the item icon sheets that the item table
names ("Icon\\weapon1.rvo"), each PNG data of an RGBA image in cells of 36 x 36 pixels.

Every cell comes from CELLS below, the one table of what each sheet holds. File names are lower
case only: the interface asks for "Icon.rvo" and the item table for "Icon\\...", and the data
paths resolve letter case. The output is deterministic.

Usage: icons.py [content-dir]   (default: content/ beside tools/)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_atlas import GOLD, SILVER, STEEL, WOOD, CRIMSON, Image, bar, box, disc, polygon  # noqa: E402
from sys_tables import STATE_ICON_COLUMNS, STATES, state_icon  # noqa: E402

CELL = 36
# The gods a player may follow, and the side of their portraits.
GODS = 14
GOD_CELL = 70

# name: (sheet, left, top, columns, rows, drawing). A row of frames runs left to right, 36 pixels
# a frame, and goes on at the left of the next row.
CELLS = {
    # The cool-down sweep over a slot: 28 frames on the row at 828 and 14 on the row at 864, a
    # dark shade that uncovers the slot clockwise.
    "cooldown_sweep": ("icon.rvo", 0, 828, 28, 2, "sweep"),
    # The flash once a cool-down ends: 11 frames on the row at 864 from 432, drawn over the last
    # frames of the sweep's second row, which the animation never shows side by side.
    "cooldown_flash": ("icon.rvo", 432, 864, 11, 1, "flash"),
    # The lock over a slot whose item waits for the server, also the picture of the equipment
    # positions not open to the player (create and pet); the lock mark reads it one pixel in.
    "lock": ("icon.rvo", 576, 0, 1, 1, "lock"),
    # The empty equipment positions, one outline each: weapon, leggins, armour, head, cuff,
    # glove, shoes, girdle, amulet, ring.
    "equip_empty": ("icon.rvo", 540, 792, 10, 1, "outline"),
    # The skills' icons, where the magic table's IconPos points: the active skills on the rows at
    # 0 and 36 (column n is skill 1000 + n, the default cast at 0; the second levels one row
    # down), the passive tree's sixteen nodes on the rows at 72 and 108.
    "skill_active": ("icon.rvo", 0, 0, 15, 2, "skill"),
    "skill_passive": ("icon.rvo", 0, 72, 15, 2, "passive"),
    # The portraits of the status frame: the two sexes of each of the three classes.
    "portrait": ("icon.rvo", 0, 360, 6, 1, "portrait"),
    # The god-skill bar's portraits of the fourteen gods, 70 pixels square on the row at 616.
    "gods": ("icon.rvo", 0, 616, GODS, 1, "god"),
    # The state icons, in the order of the status file's states, ten to a row from y 400: a
    # green rim for a beneficial state, a red one for a harmful state.
    "states": ("icon.rvo", 0, 400, STATE_ICON_COLUMNS, (len(STATES) + STATE_ICON_COLUMNS - 1) // STATE_ICON_COLUMNS,
               "state"),
    # The item sheets: an 8 x 8 grid of one kind of item each, varied by column and row.
    "weapon1": ("icon/weapon1.rvo", 0, 0, 8, 8, "sword"),
    "weapon2": ("icon/weapon2.rvo", 0, 0, 8, 8, "sword"),
    "weapon3": ("icon/weapon3.rvo", 0, 0, 8, 8, "sword"),
    "armour": ("icon/armour.rvo", 0, 0, 8, 8, "armour"),
    "jewel": ("icon/jewel.rvo", 0, 0, 8, 8, "jewel"),
    "consume": ("icon/consume.rvo", 0, 0, 8, 8, "potion"),
    "material": ("icon/material.rvo", 0, 0, 8, 8, "ore"),
    "outfit": ("icon/outfit.rvo", 0, 0, 8, 8, "armour"),
    "pet": ("icon/pet.rvo", 0, 0, 8, 8, "paw"),
    "stylish": ("icon/stylish.rvo", 0, 0, 8, 8, "hat"),
    "tool": ("icon/tool.rvo", 0, 0, 8, 8, "tool"),
}

# The sweep's frames: 42 of the 56 cells of its two rows.
SWEEP_FRAMES = 42
SHEET_SIZES = {"icon.rvo": 1024}
ITEM_SHEET_SIZE = 512

# One colour per column, so that neighbouring items differ at a glance.
TINTS = [(200, 205, 215), (110, 170, 230), (120, 200, 120), (230, 190, 80), (220, 110, 90), (180, 120, 220),
         (90, 200, 200), (240, 240, 240)]
PLATE = (30, 34, 46, 255)
EDGE = (90, 96, 112, 255)

SHAPES = {
    "sword": lambda tint: [(polygon((0.55, -0.75), (0.75, -0.55), (-0.2, 0.4), (-0.4, 0.2)), tint),
                           (bar((-0.55, 0.05), (0.05, 0.65), 0.14), GOLD), (bar((-0.35, 0.35), (-0.7, 0.7), 0.16), WOOD)],
    "armour": lambda tint: [(polygon((-0.7, -0.55), (-0.25, -0.7), (0, -0.5), (0.25, -0.7), (0.7, -0.55),
                                     (0.5, 0.7), (-0.5, 0.7)), tint), (box(-0.08, -0.45, 0.08, 0.6), PLATE[:3])],
    "jewel": lambda tint: [(disc(0, 0.15, 0.55), GOLD), (disc(0, 0.15, 0.38), PLATE[:3]),
                           (polygon((0, -0.8), (0.3, -0.45), (0, -0.15), (-0.3, -0.45)), tint)],
    "potion": lambda tint: [(disc(0, 0.25, 0.5), tint), (box(-0.15, -0.7, 0.15, -0.15), SILVER),
                            (box(-0.22, -0.8, 0.22, -0.65), WOOD)],
    "ore": lambda tint: [(polygon((-0.7, 0.5), (-0.45, -0.3), (0, -0.6), (0.55, -0.35), (0.7, 0.45), (0.1, 0.7)),
                          tint), (disc(-0.15, -0.1, 0.15), (255, 255, 255))],
    "paw": lambda tint: [(disc(0, 0.3, 0.4), tint), (disc(-0.5, -0.25, 0.18), tint), (disc(-0.18, -0.55, 0.18), tint),
                         (disc(0.18, -0.55, 0.18), tint), (disc(0.5, -0.25, 0.18), tint)],
    "hat": lambda tint: [(box(-0.75, 0.25, 0.75, 0.45), tint), (polygon((-0.4, 0.3), (-0.3, -0.6), (0.3, -0.6),
                                                                         (0.4, 0.3)), tint),
                         (box(-0.38, 0.05, 0.38, 0.2), CRIMSON)],
    "tool": lambda tint: [(bar((-0.6, 0.6), (0.25, -0.25), 0.18), WOOD),
                          (polygon((0.1, -0.4), (0.5, -0.8), (0.8, -0.5), (0.4, -0.1)), tint)],
}


def frames(name):
    sheet, left, top, columns, rows, _ = CELLS[name]
    count = SWEEP_FRAMES if name == "cooldown_sweep" else columns * rows
    for n in range(count):
        yield n, left + (n % columns) * CELL, top + (n // columns) * CELL


def draw_sweep(image, name):
    for n, x0, y0 in frames(name):
        # Frame n has uncovered n / SWEEP_FRAMES of the turn, from twelve o'clock clockwise.
        done = n / SWEEP_FRAMES * 2 * math.pi
        for y in range(CELL):
            for x in range(CELL):
                dx, dy = x + 0.5 - CELL / 2, y + 0.5 - CELL / 2
                angle = math.atan2(dx, -dy) % (2 * math.pi)
                if angle >= done:
                    image.put(x0 + x, y0 + y, (0, 0, 0, 150))


def draw_flash(image, name):
    _, _, _, columns, rows, _ = CELLS[name]
    count = columns * rows
    for n, x0, y0 in frames(name):
        # A bright ring that grows and fades.
        radius = 6 + n * 12 / count
        alpha = int(230 * (1 - n / count))
        for y in range(CELL):
            for x in range(CELL):
                dx, dy = x + 0.5 - CELL / 2, y + 0.5 - CELL / 2
                if abs(math.hypot(dx, dy) - radius) < 2.5:
                    image.put(x0 + x, y0 + y, (255, 240, 180, alpha))
                else:
                    image.put(x0 + x, y0 + y, (0, 0, 0, 0))


def put_glyph(image, x0, y0, layers, inset):
    """Paints a shape's layers, the topmost first, into a cell inside a margin of `inset` pixels."""
    size = CELL - 2 * inset
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            for test, colour in reversed(layers):
                if test(u, v):
                    image.put(x0 + inset + x, y0 + inset + y, colour)
                    break


def draw_items(image, name):
    _, _, _, columns, _, shape = CELLS[name]
    for n, x0, y0 in frames(name):
        column, row = n % columns, n // columns
        tint = TINTS[column]
        # Rows darken the tint a little, so that a row of one column still differs.
        tint = tuple(max(0, c - 12 * row) for c in tint)
        image.fill(x0, y0, CELL, CELL, PLATE)
        image.frame(x0, y0, CELL, CELL, EDGE, EDGE)
        layers = SHAPES[shape](tint)
        put_glyph(image, x0, y0, layers, 3)


def draw_lock(image, name):
    for _, x0, y0 in frames(name):
        layers = [(box(-0.45, -0.05, 0.45, 0.7), GOLD), (disc(0, -0.3, 0.38), GOLD), (disc(0, -0.3, 0.2), (0, 0, 0, 0)),
                  (box(-0.2, -0.3, 0.2, -0.05), (0, 0, 0, 0)), (disc(0, 0.3, 0.12), (60, 40, 20))]
        for y in range(CELL):
            for x in range(CELL):
                u, v = (x + 0.5) / CELL * 2 - 1, (y + 0.5) / CELL * 2 - 1
                image.put(x0 + x, y0 + y, (0, 0, 0, 0))
                for test, colour in reversed(layers):
                    if test(u, v):
                        image.put(x0 + x, y0 + y, colour if len(colour) == 4 else colour + (255,))
                        break


OUTLINES = ["sword", "armour", "armour", "hat", "tool", "paw", "tool", "ore", "jewel", "jewel"]


def draw_outlines(image, name):
    for n, x0, y0 in frames(name):
        image.fill(x0, y0, CELL, CELL, (0, 0, 0, 0))
        layers = SHAPES[OUTLINES[n]]((90, 92, 100))
        for y in range(CELL - 6):
            for x in range(CELL - 6):
                u, v = (x + 0.5) / (CELL - 6) * 2 - 1, (y + 0.5) / (CELL - 6) * 2 - 1
                if any(test(u, v) for test, _ in layers):
                    image.put(x0 + 3 + x, y0 + 3 + y, (90, 92, 100, 150))


SKILL_GLYPHS = ["jewel", "potion", "sword", "ore", "paw", "hat", "tool", "armour"]


def draw_skill_cell(image, x0, y0, tint, glyph, ring):
    image.fill(x0, y0, CELL, CELL, PLATE)
    image.frame(x0, y0, CELL, CELL, ring, ring)
    layers = SHAPES[glyph](tint)
    put_glyph(image, x0, y0, layers, 3)


def draw_skills(image, name):
    # An active skill: a golden ring round a glyph, one tint and glyph a column.
    for n, x0, y0 in frames(name):
        column = n % CELLS[name][3]
        draw_skill_cell(image, x0, y0, TINTS[column % len(TINTS)], SKILL_GLYPHS[column % len(SKILL_GLYPHS)],
                        GOLD + (255,))


def draw_passives(image, name):
    # A passive node: a silver ring, glyphs in the order of the tree.
    for n, x0, y0 in frames(name):
        if n >= 16:
            break
        draw_skill_cell(image, x0, y0, TINTS[(n + 3) % len(TINTS)], SKILL_GLYPHS[n % len(SKILL_GLYPHS)],
                        SILVER + (255,))


def draw_portraits(image, name):
    # A head and shoulders on a plate, the class's tint, the second of each pair a little lighter.
    for n, x0, y0 in frames(name):
        tint = tuple(min(255, c + 30 * (n % 2)) for c in TINTS[1 + n // 2])
        image.fill(x0, y0, CELL, CELL, PLATE)
        layers = [(disc(0, -0.25, 0.35), (230, 200, 170)), (disc(0, 0.9, 0.75), tint)]
        for y in range(CELL):
            for x in range(CELL):
                u, v = (x + 0.5) / CELL * 2 - 1, (y + 0.5) / CELL * 2 - 1
                for test, colour in layers:
                    if test(u, v):
                        image.put(x0 + x, y0 + y, colour + (255,))
                        break


GOD_GLYPHS = ["sword", "jewel", "potion", "armour", "ore", "paw", "tool", "hat"]


def draw_gods(image, name):
    # A marble bust against a sky of the god's own colour inside a golden ring, the god's token
    # beside its head; the cells outside the ring stay clear.
    _, left, top, columns, _, _ = CELLS[name]
    for n in range(columns):
        x0, y0 = left + n * GOD_CELL, top
        sky = TINTS[n % len(TINTS)]
        sky = tuple(max(0, c - 40 * (n // len(TINTS))) for c in sky)
        token = SHAPES[GOD_GLYPHS[n % len(GOD_GLYPHS)]](GOLD)
        for y in range(GOD_CELL):
            for x in range(GOD_CELL):
                u, v = (x + 0.5) / GOD_CELL * 2 - 1, (y + 0.5) / GOD_CELL * 2 - 1
                r = math.hypot(u, v)
                if r > 0.98:
                    colour = (0, 0, 0, 0)
                elif r > 0.88:
                    colour = GOLD + (255,)
                elif disc(-0.12, -0.2, 0.3)(u, v) or disc(-0.12, 0.85, 0.62)(u, v):
                    colour = (240, 234, 222, 255)
                else:
                    shade = 0.55 + 0.45 * (1 - (v + 1) / 2)
                    colour = tuple(int(c * shade) for c in sky) + (255,)
                # The token in the upper right, a quarter of the cell.
                tu, tv = (u - 0.45) / 0.3, (v + 0.35) / 0.3
                if r <= 0.88 and abs(tu) <= 1 and abs(tv) <= 1:
                    for test, token_colour in reversed(token):
                        if test(tu, tv):
                            colour = tuple(token_colour[:3]) + (255,)
                            break
                image.put(x0 + x, y0 + y, colour)


STATE_GLYPHS = ["potion", "jewel", "ore", "sword", "armour", "hat", "paw", "tool"]


def draw_states(image, name):
    for n, (_, _, style, *_rest) in enumerate(STATES):
        x0, y0 = state_icon(n)
        rim = (70, 200, 90, 255) if style != 0 else (210, 50, 40, 255)
        image.fill(x0, y0, CELL, CELL, PLATE)
        image.frame(x0, y0, CELL, CELL, rim, rim)
        image.frame(x0 + 1, y0 + 1, CELL - 2, CELL - 2, rim, rim)
        layers = SHAPES[STATE_GLYPHS[n % len(STATE_GLYPHS)]](TINTS[n % len(TINTS)])
        put_glyph(image, x0, y0, layers, 4)


DRAWINGS = {"skill": draw_skills, "passive": draw_passives, "portrait": draw_portraits, "god": draw_gods, "state": draw_states, "sweep": draw_sweep, "flash": draw_flash, "lock": draw_lock, "outline": draw_outlines}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    sheets = {}
    for name, (sheet, *_rest, drawing) in CELLS.items():
        if sheet not in sheets:
            sheets[sheet] = Image(SHEET_SIZES.get(sheet, ITEM_SHEET_SIZE))
        DRAWINGS.get(drawing, draw_items)(sheets[sheet], name)
    folder = os.path.join(content, "Localization", "zh_cn", "UI", "Texture")
    for sheet, image in sheets.items():
        path = os.path.join(folder, sheet)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(image.png())


if __name__ == "__main__":
    main()
