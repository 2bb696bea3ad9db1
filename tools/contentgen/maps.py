#!/usr/bin/env python3
"""Writes the two sample maps and what they name:

  Map/Athens.hmp, Map/Sparta.hmp    128 x 128 cells of 4 units, terrain angle 0: materials,
                                    scene nodes, the walk grid and 64 flat ground blocks
  Map/Athens/Athens.ini, Map/Sparta/Sparta.ini
                                    surface settings: section SURFACE, surface0 .. surface6 and
                                    ExtendSurface, each the path of a surface image
  Map/Surface/<name>.rvo            the eight surface images, 512 x 256 RGBA (PNG data)
  Map/props/house.tms, chimney.tms, tree.tms, mill.tms
                                    the props: boxes on frames, standing on y = 0 at their origin;
                                    the mill's sails turn (its one animation set)
  Map/props/stone.rvo, wood.rvo     the props' textures, 128 x 128 RGBA (PNG data): painted cells,
                                    one per colour and side of a box, as the monsters' are
  Map/<name>/WaterSetting.ini       each map's water settings: section Water, Count, WaterSpeed
                                    and File0, the path of its one water file
  Map/<name>/pond.wat               the map's pond in view of the entry point: an oval of quads
                                    that fades into the ground at its rim, its texture stepping
                                    through four frames; Sparta's a long blue one, Athens' a
                                    rounder, greener one of its own place
  Map/<name>/<name>_pond.texture    the pond's frames, each a u32 byte count and a 64 x 64 RGBA
                                    image (PNG data); the names in lower case
  Map/Athens/Athens_map.rvo, Map/Sparta/Sparta_map.rvo
                                    each map's picture for the mini and world maps, 512 x 512 RGBA
                                    (PNG data), drawn from its walk grid
  Map/Overview/Overview_map.rvo     the overview of both maps over the sea, 512 x 512 RGBA (PNG
                                    data)

A map file is little-endian: a 1308-byte header (width, height, cell sizes, the map's folder
path), the terrain angle, a u32 count of 76-byte materials, 16 unused bytes, a u32 count of
296-byte scene nodes, 16 x 16 walk-grid bytes per cell (row 0 at the north edge), then a u32
count of ground blocks of 16 x 16 cells, six 48-byte vertices per cell.

The scene nodes hold the cases the loader must get right: a parent whose name sorts after its
child's ("chimney" under "house"), a node whose parent does not exist ("lantern"), two
materials of one node name ("house"), and an animated mill (whose sails turn).
The walk grid has walls of value 1 round the edge and across the north-west, and a patch of
value 2 (blocked, though not a wall) in the south-east. The map centre is free. Sparta (whose
grid is Athens' mirrored east to west) also has a walled maze south-east of its centre, 24 x 24
units from x 12 and z -12: a serpentine whose only way in is at the north-west corner.

A map picture shows the map as the game's maps project it: turned an eighth of a turn with
north up and to the right, each quadrant squeezed by its own factors, the world's origin at the
pixel (256, 260). Each pixel is taken back to the world point it stands for and coloured by the
walk grid there: free ground, walls (thickened to show) and blocked ground apart, faint lines every 64 units, and
the sea beyond the map's edge.

A water file is little-endian: a u32 frame count, the texture pack's name (char[32]), one
char[64] texture name per frame, the water id, the triangle, vertex and quad counts, 108-byte quads
(four positions, four packed colours, four texture coordinate pairs, six u16 vertex numbers), an
unused u32, then the node's position, scale and orientation (x, y, z, w).

Output is deterministic.

Usage: maps.py [content-dir]   (default: content/ beside tools/)
"""
import math
import struct

from content_files import content_root, write_files

from login_content import png
from meshes import Obj, write_text
from monsters import Rig, mesh, painted_texture

CELLS = 128
CELL_SIZE = 4.0
SUB = 16
BLOCK_CELLS = 16
SURFACE_WIDTH = 512
SURFACE_HEIGHT = 256

SURFACE_KEYS = ["surface0", "surface1", "surface2", "surface3", "surface4", "surface5", "surface6",
                "ExtendSurface"]
SURFACE_NAMES = ["grass", "dirt", "moss", "stone", "sand", "snow", "clay", "gravel"]
# Which image each map gives each surface key, in the order of SURFACE_KEYS.
SURFACE_ORDERS = {
    "Athens": [0, 1, 2, 3, 4, 5, 6, 7],
    "Sparta": [4, 6, 5, 1, 0, 3, 2, 7],
}
# The ground's pass scales its colour by the alpha of layer 0 (source factor source alpha,
# destination factor zero), so an image that a map lays as its ground, surface0, must be opaque:
# a soft patch in it would show as black.
GROUND_IMAGES = {order[0] for order in SURFACE_ORDERS.values()}
# A composite holds two surfaces, one above the other: the layers draw the upper one.
COMPOSITE_SIZE = 512

# Engine codes used by the materials.
ALPHA_GREATER = 4
BLEND_ONE = 1
BLEND_ZERO = 0
BLEND_SOURCE_ALPHA = 4
BLEND_INVERSE_SOURCE_ALPHA = 5
OPERATION_MODULATE = 2


def noise(x, y, seed):
    """A cheap, repeatable texel hash in 0 .. 255."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) & 0xFF


def surface_image(index):
    """A tinted, grainy ground image; every image that no map lays as its ground fades out in
    soft patches, so the layers above the first let the ground show through."""
    base = [(70, 120, 50), (120, 90, 60), (60, 100, 70), (130, 130, 125),
            (200, 180, 130), (230, 235, 240), (160, 100, 70), (140, 135, 120)][index]
    pixels = bytearray(SURFACE_WIDTH * SURFACE_HEIGHT * 4)
    i = 0
    for y in range(SURFACE_HEIGHT):
        wave_y = math.sin(y * (0.021 + 0.003 * index))
        for x in range(SURFACE_WIDTH):
            grain = noise(x >> 2, y >> 2, index) % 24 - 12
            if index in GROUND_IMAGES:
                alpha = 255
            else:
                field = wave_y + math.sin(x * (0.017 + 0.002 * index) + index)
                alpha = max(0, min(255, int(128 + 110 * field)))
            pixels[i] = max(0, min(255, base[0] + grain))
            pixels[i + 1] = max(0, min(255, base[1] + grain))
            pixels[i + 2] = max(0, min(255, base[2] + grain))
            pixels[i + 3] = alpha
            i += 4
    return png(SURFACE_WIDTH, SURFACE_HEIGHT, pixels)


# The props' two textures are painted cells (see monsters.py): a row per colour, a column per side.
STONE_COLOURS = [(178, 168, 150), (150, 64, 48), (96, 64, 40), (40, 34, 30), (120, 112, 100)]
WALL, ROOF, DOOR, WINDOW, PLINTH = range(5)
WOOD_COLOURS = [(104, 76, 52), (78, 132, 62), (58, 104, 50), (226, 218, 196), (132, 96, 62)]
BARK, LEAVES, DARK_LEAVES, SAIL, BEAM = range(5)


def prop_model(parts, sets=()):
    """A prop of boxes on frames, standing on y = 0 at its origin."""
    rig = Rig(parts)
    head = [Obj("Header", None, [("i", [1, 0, 1])]), Obj("AnimTicksPerSecond", None, [("i", [100])])]
    return write_text(head + rig.hierarchy() + [rig.animation_set(*spec) for spec in sets])


def house():
    """A stone cottage two units square under a stepped red roof, a door and a window each side."""
    return prop_model([("House", None, (0.0, 0.0, 0.0), [
        (-1.05, 0.0, -0.85, 1.05, 0.12, 0.85, PLINTH),
        (-1.0, 0.12, -0.8, 1.0, 1.1, 0.8, WALL),
        (-1.12, 1.1, -0.92, 1.12, 1.26, 0.92, ROOF),
        (-0.92, 1.26, -0.7, 0.92, 1.42, 0.7, ROOF),
        (-0.66, 1.42, -0.46, 0.66, 1.56, 0.46, ROOF),
        (-0.36, 1.56, -0.2, 0.36, 1.66, 0.2, ROOF),
        (-0.18, 0.12, 0.8, 0.18, 0.72, 0.84, DOOR),
        (0.42, 0.5, 0.8, 0.72, 0.8, 0.83, WINDOW),
        (-0.72, 0.5, 0.8, -0.42, 0.8, 0.83, WINDOW),
        (1.0, 0.5, -0.15, 1.03, 0.8, 0.15, WINDOW),
        (-1.03, 0.5, -0.15, -1.0, 0.8, 0.15, WINDOW),
    ])])


def chimney():
    return prop_model([("Chimney", None, (0.0, 0.0, 0.0), [(-0.5, 0.0, -0.5, 0.5, 1.0, 0.5, WALL),
                                                           (-0.6, 0.9, -0.6, 0.6, 1.0, 0.6, PLINTH)])])


def tree():
    """A trunk under three tiers of leaves, narrowing upwards."""
    return prop_model([("Tree", None, (0.0, 0.0, 0.0), [
        (-0.14, 0.0, -0.14, 0.14, 1.3, 0.14, BARK),
        (-0.95, 1.1, -0.95, 0.95, 1.8, 0.95, DARK_LEAVES),
        (-0.72, 1.8, -0.72, 0.72, 2.4, 0.72, LEAVES),
        (-0.42, 2.4, -0.42, 0.42, 2.85, 0.42, LEAVES),
    ])])


def mill():
    """A tower with four sails on a hub that turn once every four seconds."""
    sail = [(-0.05, 0.0, 0.0, 0.05, 1.1, 0.04, BEAM), (0.05, 0.25, 0.0, 0.3, 1.05, 0.02, SAIL)]

    def turn(t):
        return {"Sails": ("z", -360 * t)}

    parts = [("Mill", None, (0.0, 0.0, 0.0), [(-0.5, 0.0, -0.5, 0.5, 0.1, 0.5, PLINTH),
                                             (-0.4, 0.1, -0.4, 0.4, 1.5, 0.4, BEAM),
                                             (-0.48, 1.5, -0.48, 0.48, 1.62, 0.48, BARK),
                                             (-0.3, 1.62, -0.3, 0.3, 1.8, 0.3, BARK),
                                             (-0.1, 0.1, 0.4, 0.1, 0.5, 0.42, BARK)]),
             ("Sails", "Mill", (0.0, 1.3, 0.46), [(-0.08, -0.08, 0.0, 0.08, 0.08, 0.1, BARK)] + [
                 spec for quarter in range(4) for spec in rotated_sail(sail, quarter)])]
    return prop_model(parts, [("Turn", 400, turn, 12)])


def rotated_sail(blocks, quarter):
    """The sail's boxes turned by `quarter` quarter turns about z (x, y) -> (-y, x)."""
    out = []
    for x0, y0, z0, x1, y1, z1, row in blocks:
        corners = [(x0, y0), (x1, y1)]
        for _ in range(quarter):
            corners = [(-y, x) for x, y in corners]
        (ax, ay), (bx, by) = corners
        out.append((min(ax, bx), min(ay, by), z0, max(ax, bx), max(ay, by), z1, row))
    return out


def text_field(text, size):
    data = text.encode("ascii")
    assert len(data) < size
    return data + b"\0" * (size - len(data))


def header(folder):
    return (struct.pack("<HHffI", CELLS, CELLS, CELL_SIZE, CELL_SIZE, 0) + text_field(folder, 256) + b"\0" * 1024 +
            struct.pack("<I", 0) + b"\0" * 8)


def material(name, depth_test=1, depth_write=1, alpha_function=ALPHA_GREATER, alpha_reference=0, culling=2,
             source=BLEND_ONE, destination=BLEND_ZERO, operation=OPERATION_MODULATE, u=0.0, v=0.0, rotation=0.0):
    return (text_field(name, 20) + struct.pack("<BB2xIB3xiIIIIIIIfff", depth_test, depth_write, alpha_function,
                                               alpha_reference, culling, source, destination, 0, operation, 0, 1, 0,
                                               u, v, rotation))


def node(name, parent, mesh, texture, position, scale=(1.0, 1.0, 1.0), yaw=0.0):
    orientation = (0.0, math.sin(yaw / 2), 0.0, math.cos(yaw / 2))  # x, y, z, w
    return (struct.pack("<3f3f4f", *position, *scale, *orientation) + text_field(texture, 64) +
            text_field(mesh, 64) + text_field(name, 64) + text_field(parent, 64))


HOUSE = "./Map/props/house.tms"
CHIMNEY = "./Map/props/chimney.tms"
TREE = "./Map/props/tree.tms"
MILL = "./Map/props/mill.tms"
STONE = "./Map/props/stone.rvo"
WOOD = "./Map/props/wood.rvo"


def scene(mirror):
    """Materials and nodes of a map; the second map mirrors the first across the x axis."""
    s = -1.0 if mirror else 1.0
    materials = [
        material("house"),
        material("mill", culling=0),
        # A second material of the name "house": the first one stored applies.
        material("house", depth_write=0, source=BLEND_SOURCE_ALPHA, destination=BLEND_INVERSE_SOURCE_ALPHA),
        material("tree03", alpha_reference=40, u=0.25, v=0.5, rotation=0.5),
    ]
    nodes = [
        node("house", "root", HOUSE, STONE, (24.0 * s, 0.0, 20.0), (3.0, 3.0, 3.0), 0.3),
        # Parent "house" sorts after its child: made in the loader's second walk.
        node("chimney", "house", CHIMNEY, STONE, (25.0 * s, 3.0, 21.0), (0.5, 2.0, 0.5)),
        # "post" never exists: the lantern is never made.
        node("lantern", "post", TREE, WOOD, (10.0 * s, 0.0, 10.0)),
        node("mill", "root", MILL, WOOD, (-30.0 * s, 0.0, -24.0), (4.0, 4.0, 4.0), 1.2),
    ]
    for i in range(8):
        angle = i * math.pi / 4
        nodes.append(node("tree%02d" % i, "root", TREE, WOOD,
                          (s * 60.0 * math.cos(angle), 0.0, 60.0 * math.sin(angle)), (1.5, 1.5, 1.5), angle))
    return materials, nodes


def walk_grid(mirror):
    size = CELLS * SUB
    grid = bytearray(size * size)

    def fill(row0, row1, col0, col1, value):
        if mirror:
            col0, col1 = size - col1, size - col0
        for row in range(row0, row1):
            grid[row * size + col0:row * size + col1] = bytes([value]) * (col1 - col0)

    # The edge, one cell deep.
    fill(0, SUB, 0, size, 1)
    fill(size - SUB, size, 0, size, 1)
    fill(0, size, 0, SUB, 1)
    fill(0, size, size - SUB, size, 1)
    # A wall across the north-west quarter, thinner than a cell, with a gap.
    fill(600, 604, 200, 700, 1)
    fill(600, 604, 760, 1000, 1)
    # Under the house.
    fill(920, 1000, 1072, 1150, 1)
    # Blocked, but not a wall for the coarse grid.
    fill(1400, 1560, 1400, 1640, 2)
    if mirror:
        maze(grid, size)
    return bytes(grid)


def maze(grid, size):
    """A serpentine of walls one unit thick round corridors about five units wide, drawn in
    sub-cells (4 per unit) from x 12, z -12 (column and row 1072) over 24 units."""
    top = left = int((CELLS * CELL_SIZE / 2 + 12) * SUB / CELL_SIZE)
    span, wall, gap = 96, 4, 16

    def block(row0, row1, col0, col1):
        for row in range(top + row0, top + row1):
            grid[row * size + left + col0:row * size + left + col1] = b"\x01" * (col1 - col0)

    block(0, wall, gap, span)  # the north side, open at its west end
    block(span - wall, span, 0, span)
    block(0, span, 0, wall)
    block(0, span, span - wall, span)
    # Inner walls, open at alternate ends.
    for n, row in enumerate((24, 48, 72)):
        if n % 2 == 0:
            block(row, row + wall, 0, span - gap)
        else:
            block(row, row + wall, gap, span)


def upper_half_v(fraction):
    """v of a point `fraction` of the way down the upper half of a composite. The ends are the
    centres of the half's first and last texel rows, so a linear sample at a block's or the map's
    south edge does not reach into the lower half, whose surface would show as a seam."""
    rows = COMPOSITE_SIZE // 2
    return (0.5 + fraction * (rows - 1)) / COMPOSITE_SIZE


def ground():
    """64 flat blocks in row-major order from the north-west. Each cell is stored as two
    triangles, north-west, north-east, south-east and south-east, north-west, south-west; the
    client keeps vertices 0, 1, 2 and 5. Layer 0 spreads its surface over each block; the upper
    layers over the whole map, so their soft patches lie across block edges. Every layer draws
    the upper half of its composite."""
    half = CELLS * CELL_SIZE / 2
    blocks_per_row = CELLS // BLOCK_CELLS
    out = [struct.pack("<I", blocks_per_row * blocks_per_row)]
    vertex = struct.Struct("<3fI8f")
    white = 0xFFFFFFFF
    for block in range(blocks_per_row * blocks_per_row):
        block_row, block_col = divmod(block, blocks_per_row)
        for cell in range(BLOCK_CELLS * BLOCK_CELLS):
            cell_row, cell_col = divmod(cell, BLOCK_CELLS)
            row = block_row * BLOCK_CELLS + cell_row
            col = block_col * BLOCK_CELLS + cell_col
            corners = []
            for dr, dc in ((0, 0), (0, 1), (1, 1), (1, 1), (0, 0), (1, 0)):
                x = -half + (col + dc) * CELL_SIZE
                z = half - (row + dr) * CELL_SIZE
                u_block = (cell_col + dc) / BLOCK_CELLS
                v_block = upper_half_v((cell_row + dr) / BLOCK_CELLS)
                u_map = (col + dc) / CELLS
                v_map = upper_half_v((row + dr) / CELLS)
                corners.append(vertex.pack(x, 0.0, z, white, u_block, v_block, u_map, v_map, u_map, v_map,
                                           1.0 - u_map, v_map))
            out.append(b"".join(corners))
    return b"".join(out)


def map_file(name, mirror):
    materials, nodes = scene(mirror)
    parts = [header("./Map/%s/" % name), struct.pack("<f", 0.0), struct.pack("<I", len(materials))]
    parts += materials
    parts.append(b"\0" * 16)
    parts.append(struct.pack("<I", len(nodes)))
    parts += nodes
    parts.append(walk_grid(mirror))
    parts.append(ground())
    return b"".join(parts)


class Pond:
    """A map's pond: an oval of `half` units laid as a grid of one-unit quads just above the ground
    at `centre`, turned by `yaw`. The quads' colours carry the water's opacity: full in the middle
    and fading to nothing at the rim, so that the ground shows through as a shore. `tint` scales
    the water's red, green and blue."""

    def __init__(self, town, water_id, centre, yaw, half, tint):
        self.town = town
        self.pack = town.lower() + "_pond"
        self.frames = ["%s_%d" % (self.pack, n) for n in range(POND_FRAME_COUNT)]
        self.water_id = water_id
        self.centre = centre
        self.yaw = yaw
        self.half = half
        self.tint = tint


POND_FRAME_COUNT = 4
POND_SPEED_MS = 250
POND_SIZE = 64
POND_OPACITY = 0xD8
# Where (in the oval's own measure, 1 at the rim) the water starts to thin out towards the shore.
POND_FADE_FROM = 0.35
PONDS = [
    # South-east of the entry point (the map centre), between it and the camera, clear of where the
    # others stand and of the walk tests' paths; its long side runs along the game camera's view.
    Pond("Sparta", 1, (4.5, 0.05, -3.5), math.pi / 4, (4.5, 3.5), (1.0, 1.0, 1.0)),
    # West of the entry point, beyond the guards and the smith, in the upper left of the game
    # camera's view; rounder, and green as a spring.
    Pond("Athens", 2, (-8.5, 0.05, 0.5), -math.pi / 8, (4.0, 3.0), (0.7, 1.05, 0.85)),
]


def pond_frame(pond, frame):
    """Deep water with soft, bright ripple crests; each frame moves both ripple trains on by a
    quarter of their wavelength, so that the frames in turn show the water running. Opaque: the
    quads' colours give the surface its translucency."""
    phase = frame * math.pi / 2
    pixels = bytearray()
    for y in range(POND_SIZE):
        for x in range(POND_SIZE):
            first = math.sin((x + 0.5 * y) * 2 * math.pi / 8 - phase)
            second = math.sin((x - 0.75 * y) * 2 * math.pi / 16 - phase)
            crest = max(0.0, (first + second) / 2) ** 3
            depth = 0.5 + 0.5 * math.sin((x + y) * math.pi / 64)
            rgb = (24 + 12 * depth + 150 * crest, 70 + 20 * depth + 140 * crest, 120 + 30 * depth + 100 * crest)
            pixels += bytes([min(255, int(c * t)) for c, t in zip(rgb, pond.tint)] + [255])
    return png(POND_SIZE, POND_SIZE, pixels)


def texture_pack(images):
    return b"".join(struct.pack("<I", len(image)) + image for image in images)


def pond_colour(pond, x, z):
    """White with the water's opacity at (x, z) of the pond as alpha (the packed form, ARGB)."""
    rim = (x / pond.half[0]) ** 2 + (z / pond.half[1]) ** 2
    t = min(1.0, max(0.0, (1.0 - rim) / (1.0 - POND_FADE_FROM)))
    alpha = int(round(POND_OPACITY * t * t * (3 - 2 * t)))
    return (alpha << 24) | 0xFFFFFF


def water_quad(pond, x0, x1, z0, z1, first_vertex):
    corners = [(x0, z1), (x1, z1), (x1, z0), (x0, z0)]  # north-west, north-east, south-east, south-west
    width, depth = 2 * pond.half[0], 2 * pond.half[1]
    out = b"".join(struct.pack("<3f", x, 0.0, z) for x, z in corners)
    out += struct.pack("<4I", *(pond_colour(pond, x, z) for x, z in corners))
    out += b"".join(struct.pack("<2f", (x + pond.half[0]) / width, (pond.half[1] - z) / depth) for x, z in corners)
    v = first_vertex
    return out + struct.pack("<6H", v, v + 1, v + 2, v, v + 2, v + 3)


def pond_file(pond):
    quads = []
    columns, rows = int(2 * pond.half[0]), int(2 * pond.half[1])
    for row in range(rows):
        for column in range(columns):
            x0, z0 = column - pond.half[0], row - pond.half[1]
            corners = [(x0, z0), (x0 + 1, z0), (x0, z0 + 1), (x0 + 1, z0 + 1)]
            # A quad clear at all four corners would draw nothing.
            if any(pond_colour(pond, x, z) >> 24 for x, z in corners):
                quads.append(water_quad(pond, x0, x0 + 1.0, z0, z0 + 1.0, 4 * len(quads)))
    out = struct.pack("<I", len(pond.frames)) + text_field(pond.pack, 32)
    out += b"".join(text_field(name, 64) for name in pond.frames)
    out += struct.pack("<IIII", pond.water_id, 2 * len(quads), 4 * len(quads), len(quads))
    out += b"".join(quads)
    out += struct.pack("<I", 0)
    orientation = (0.0, math.sin(pond.yaw / 2), 0.0, math.cos(pond.yaw / 2))  # x, y, z, w
    return out + struct.pack("<3f3f4f", *pond.centre, 1.0, 1.0, 1.0, *orientation)


def water_settings(pond):
    lines = ["[Water]", "Count=1", "WaterSpeed=%d" % POND_SPEED_MS, "File0=./Map/%s/pond.wat" % pond.town]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def surface_settings(order):
    lines = ["[SURFACE]"]
    for key, index in zip(SURFACE_KEYS, order):
        lines.append("%s=./Map/Surface/%s.rvo" % (key, SURFACE_NAMES[index]))
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


PICTURE_SIZE = 512
PICTURE_ORIGIN = (256, 260)
SEA = (28, 44, 72, 255)
GROUND_COLOURS = {0: (104, 132, 76), 1: (66, 52, 40), 2: (128, 116, 84)}
GRID_LINE_UNITS = 64
# Sub-cell steps about a pixel's point, a little less than a pixel's width in each direction.
WALL_REACH = [(-3, 0), (3, 0), (0, -3), (0, 3)]


def picture_to_world(px, py):
    """The world point of a picture pixel: the inverse of the maps' projection, unrounded."""
    x = px - PICTURE_ORIGIN[0]
    y = PICTURE_ORIGIN[1] - py
    r = math.hypot(x, y)
    theta = math.atan2(y, x)
    if theta <= 0:
        theta += 2 * math.pi
    theta += math.pi / 4
    a = r * math.cos(theta)
    b = r * math.sin(theta)
    wx = a * (1.724 if a > 0 and b < 0 else 1.754)
    wz = b * (1.754 if b < 0 else 1.851)
    return wx, wz


def map_picture(mirror):
    grid = walk_grid(mirror)
    size = CELLS * SUB
    half = CELLS * CELL_SIZE / 2
    per_unit = SUB / CELL_SIZE
    pixels = bytearray(PICTURE_SIZE * PICTURE_SIZE * 4)
    i = 0
    for py in range(PICTURE_SIZE):
        for px in range(PICTURE_SIZE):
            wx, wz = picture_to_world(px, py)
            col = int((wx + half) * per_unit)
            row = int((half - wz) * per_unit)
            if 0 <= col < size and 0 <= row < size:
                value = grid[row * size + col]
                # Walls one unit thick would fall between the pixels: a wall within reach of the
                # pixel's point draws it.
                for dc, dr in WALL_REACH:
                    c, r_ = col + dc, row + dr
                    if value == 0 and 0 <= c < size and 0 <= r_ < size and grid[r_ * size + c] == 1:
                        value = 1
                r, g, b = GROUND_COLOURS.get(value, GROUND_COLOURS[1])
                if abs(wx) % GRID_LINE_UNITS < 1.0 or abs(wz) % GRID_LINE_UNITS < 1.0:
                    r, g, b = r + 24, g + 24, b + 24
                grain = noise(px >> 1, py >> 1, 5) % 10
                pixels[i:i + 4] = bytes((min(255, r + grain), min(255, g + grain), min(255, b + grain), 255))
            else:
                pixels[i:i + 4] = bytes(SEA)
            i += 4
    return pixels


OVERVIEW_BOXES = {"Athens": (8, 136), "Sparta": (264, 136)}
OVERVIEW_BOX = 240


def overview(pictures):
    """Both maps' pictures shrunk side by side over the sea."""
    pixels = bytearray(bytes(SEA) * (PICTURE_SIZE * PICTURE_SIZE))
    for name, (left, top) in OVERVIEW_BOXES.items():
        source = pictures[name]
        for y in range(OVERVIEW_BOX):
            sy = y * PICTURE_SIZE // OVERVIEW_BOX
            for x in range(OVERVIEW_BOX):
                sx = x * PICTURE_SIZE // OVERVIEW_BOX
                at = (sy * PICTURE_SIZE + sx) * 4
                to = ((top + y) * PICTURE_SIZE + left + x) * 4
                pixels[to:to + 4] = source[at:at + 4]
    return png(PICTURE_SIZE, PICTURE_SIZE, pixels)


def outputs():
    files = {
        "Map/Athens.hmp": map_file("Athens", False),
        "Map/Sparta.hmp": map_file("Sparta", True),
        "Map/Athens/Athens.ini": surface_settings(SURFACE_ORDERS["Athens"]),
        "Map/Sparta/Sparta.ini": surface_settings(SURFACE_ORDERS["Sparta"]),
        "Map/props/stone.rvo": painted_texture(STONE_COLOURS),
        "Map/props/wood.rvo": painted_texture(WOOD_COLOURS),
        "Map/props/house.tms": house(),
        "Map/props/chimney.tms": chimney(),
        "Map/props/tree.tms": tree(),
        "Map/props/mill.tms": mill(),
    }
    for pond in PONDS:
        files["Map/%s/WaterSetting.ini" % pond.town] = water_settings(pond)
        files["Map/%s/pond.wat" % pond.town] = pond_file(pond)
        files["Map/%s/%s.texture" % (pond.town, pond.pack)] = texture_pack(
            [pond_frame(pond, n) for n in range(POND_FRAME_COUNT)])
    for index, name in enumerate(SURFACE_NAMES):
        files["Map/Surface/%s.rvo" % name] = surface_image(index)
    pictures = {"Athens": map_picture(False), "Sparta": map_picture(True)}
    for name, pixels in pictures.items():
        files["Map/%s/%s_map.rvo" % (name, name)] = png(PICTURE_SIZE, PICTURE_SIZE, pixels)
    files["Map/Overview/Overview_map.rvo"] = overview(pictures)
    return files


def main():
    write_files(content_root(), outputs())


if __name__ == "__main__":
    main()
