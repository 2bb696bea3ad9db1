#!/usr/bin/env python3
"""Writes the effect files the spells play, one for every name the client checks for on every
map change (src/state/required_effect_files.cpp):

  Effect/<name>.rvm    a variant (colour, size) of one of four designs:
                       glow        a sustained cast glow: a spinning column of light at the feet
                                   and motes rising from it, pulsing
                       projectile  a spinning orb with a trail of sparkles around it, pulsing
                       burst       a flash that swells and fades, and a fountain of sparks
                       ring        a flat ring on the ground that widens and fades out

An effect file is little-endian: u32 counts of mesh parts and emitters, their records, then the
animation section. A mesh part is a text .X mesh, its Targa texture, a 56-byte header (depth,
alpha test, culling, blending, pass colour as bytes B, G, R, A, texture unit blending) and a
376-byte key; an emitter is its Targa texture, 356 bytes of emission parameters and a key. The
animation section holds the tracks, each a part's or emitter's name and its timed keys; every
track of a file has keys at the same times, so each one moves in every segment.

Each design has one mesh part and at most one emitter: the loader starts every part's current key
from the last part track's first key (and every emitter's from the last emitter track's), which
is only right for one of each. Emitter keys stay at the node's origin: a particle system emits at
the position its node had when it was built, in the node's own space, so an offset there would
count twice. Part textures carry the colour; the parts draw additively through the pass colour
(the blend factor), which the tracks' colour level sets, so that fading the level fades the part.

Names of parts, emitters and tracks leave room in their 64-byte fields for the loader's "_<n>".
Textures of one name are the same bytes in every file (the engine keeps one texture per name).
Output is deterministic.

Usage: effects.py [content-dir]   (default: content/ beside tools/)
"""
import math
import os
import re
import struct
import sys

from avatars import tga
from content_files import content_root, write_files
from meshes import IDENTITY, Obj, animation, faces_members, frame, material, write_text

CLIENT_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "state",
                           "required_effect_files.cpp")

NAME_FIELD = 64
PATH_FIELD = 260
# The loader appends "_<load number>"; six characters cover the first 99999 loads.
SUFFIX_ROOM = len("_99999")
KEY_SIZE = 376
HEADER_SIZE = 56
PARAMETER_SIZE = 356
TEXTURE_SIZE = 16


def required_names():
    """The client's own list is the one truth: the files are made exactly for the names it checks."""
    with open(CLIENT_LIST, encoding="utf-8") as f:
        source = f.read()
    body = source[source.index("kRequiredEffectFiles = {"):]
    body = body[:body.index("};")]
    names = re.findall(r'"([^"]+)"', body)
    if not names:
        sys.exit("effects.py: no effect names found in " + CLIENT_LIST)
    return names


# --- the file format -------------------------------------------------------------------------


def text_field(text, width):
    data = text.encode("ascii")
    if len(data) >= width:
        sys.exit("effects.py: %r does not fit a field of %d bytes" % (text, width))
    return data + bytes(width - len(data))


def object_name(name):
    if len(name) + SUFFIX_ROOM > NAME_FIELD - 1:
        sys.exit("effects.py: name %r leaves no room for the loader's suffix" % name)
    return text_field(name, NAME_FIELD)


def texture_path(texture_name):
    # The loader names the texture by the text between the path's last "\" and its last ".".
    return "Effect\\Texture\\%s.tga" % texture_name


def anim_key(kind, name, texture_name, scale=(1.0, 1.0, 1.0), colour=1.0):
    """A key: kind 0 for a mesh part, 1 for an emitter; at the node's origin, visible, and turned
    by the identity (x, y, z, w), since the loader turns nodes by the whole effect's orientation
    only."""
    position, rotation, flag, visible = (0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 1.0), 0, 1
    data = struct.pack("<B64s260s3x3f3f4fBBxxf", kind, object_name(name),
                       text_field(texture_path(texture_name), PATH_FIELD), *position, *scale, *rotation, flag, visible,
                       colour)
    assert len(data) == KEY_SIZE
    return data


# Blend factor codes of the render pass, and texture unit codes.
BLEND_ONE, BLEND_FACTOR = 1, 10
ALPHA_ALWAYS = 7
CULL_NONE = 0
SELECT_FIRST = 0
SOURCE_TEXTURE, SOURCE_DIFFUSE = 1, 2


def part_header(colour=(255, 255, 255, 255)):
    """Depth tested but not written, no alpha test, both sides drawn, added to the frame through the
    blend factor; the texture alone gives the colour."""
    red, green, blue, alpha = colour
    data = struct.pack("<BB2xiB3xiii4Biiiifff", 1, 0, ALPHA_ALWAYS, 0, CULL_NONE, BLEND_FACTOR, BLEND_ONE,
                       blue, green, red, alpha, SELECT_FIRST, 0, SOURCE_TEXTURE, SOURCE_DIFFUSE, 0.0, 0.0, 0.0)
    assert len(data) == HEADER_SIZE
    return data


def emitter_parameters(life, speed, spread, rate, start, end, alpha, size, gravity, speed_variance=0.0,
                       colour_variance=(0.0, 0.0, 0.0)):
    """Colours are (r, g, b) from 0 to 1; alpha, size and gravity are (start, variance, end)."""
    values = [life, 0.0, speed, speed_variance, spread, float(rate), *start, *colour_variance, *end, *alpha, *size,
              *gravity]
    data = struct.pack("<24f", *values) + bytes(PARAMETER_SIZE - 24 * 4)
    assert len(data) == PARAMETER_SIZE
    return data


class Part:
    def __init__(self, name, mesh, texture_name, texture, header):
        self.name, self.mesh, self.texture_name, self.texture, self.header = name, mesh, texture_name, texture, header


class Emitter:
    def __init__(self, name, texture_name, texture, parameters):
        self.name, self.texture_name, self.texture, self.parameters = name, texture_name, texture, parameters


class Track:
    """keys: (time in ms, scale, colour level); position stays at the origin, every key visible."""

    def __init__(self, kind, name, texture_name, keys):
        self.kind, self.name, self.texture_name, self.keys = kind, name, texture_name, keys


def effect_file(parts, emitters, tracks):
    out = bytearray(struct.pack("<II", len(parts), len(emitters)))
    for part in parts:
        out += struct.pack("<II", len(part.mesh), len(part.texture)) + part.mesh + part.texture + part.header
        out += anim_key(0, part.name, part.texture_name)
    for emitter in emitters:
        out += struct.pack("<I", len(emitter.texture)) + emitter.texture + emitter.parameters
        out += anim_key(1, emitter.name, emitter.texture_name)
    out += struct.pack("<I", len(tracks))
    for track in tracks:
        out += object_name(track.name) + struct.pack("<I", len(track.keys))
        for time, scale, colour in track.keys:
            out += struct.pack("<I", time) + anim_key(track.kind, track.name, track.texture_name, scale=scale,
                                                      colour=colour)
    return bytes(out)


# --- meshes ----------------------------------------------------------------------------------


def textured_mesh(name, corners, uvs, faces):
    positions = [c for corner in corners for c in corner]
    return Obj("Mesh", name, [("i", [len(corners)]), ("f", positions), faces_members(faces)], [
        Obj("MeshTextureCoords", None, [("i", [len(corners)]), ("f", [c for uv in uvs for c in uv])]),
        Obj("MeshMaterialList", None, [("i", [1, len(faces)]), ("i", [0] * len(faces))],
            [material(None, [1.0, 1.0, 1.0, 1.0])]),
    ])


def quad(a, b, c, d):
    """Corners a (top left), b (top right), c (bottom right), d (bottom left) with the texture
    across them."""
    return [a, b, c, d], [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]


def join(quads):
    corners, uvs, faces = [], [], []
    for quad_corners, quad_uvs in quads:
        start = len(corners)
        corners += quad_corners
        uvs += quad_uvs
        faces.append(tuple(range(start, start + 4)))
    return corners, uvs, faces


def column(half_width, height, sides=3):
    """Upright quads crossing on the y axis, from the ground up."""
    quads = []
    for i in range(sides):
        angle = math.pi * i / sides
        dx, dz = half_width * math.cos(angle), half_width * math.sin(angle)
        quads.append(quad((-dx, height, -dz), (dx, height, dz), (dx, 0.0, dz), (-dx, 0.0, -dz)))
    return join(quads)


def star(radius, height):
    """Three quads in the three planes through a centre: a ball of light from every side."""
    r, y = radius, height
    return join([
        quad((-r, y + r, 0.0), (r, y + r, 0.0), (r, y - r, 0.0), (-r, y - r, 0.0)),
        quad((0.0, y + r, -r), (0.0, y + r, r), (0.0, y - r, r), (0.0, y - r, -r)),
        quad((-r, y, -r), (r, y, -r), (r, y, r), (-r, y, r)),
    ])


def annulus(inner, outer, segments=24, height=0.05):
    """A flat ring: u runs around it, v from the inner edge to the outer."""
    corners, uvs, faces = [], [], []
    for i in range(segments + 1):
        angle = 2.0 * math.pi * i / segments
        c, s = math.cos(angle), math.sin(angle)
        corners += [(inner * c, height, inner * s), (outer * c, height, outer * s)]
        uvs += [(i / segments, 0.0), (i / segments, 1.0)]
    for i in range(segments):
        a = 2 * i
        faces.append((a, a + 1, a + 3, a + 2))
    return corners, uvs, faces


def rotation_y(degrees):
    """As the files store turns (see meshes.rotation_z): w first, the column-vector form."""
    half = math.radians(degrees) / 2
    return [math.cos(half), 0.0, -math.sin(half), 0.0]


def mesh_file(name, shape, spin_ms=None):
    """The shape in a frame of its own, turning once about y every `spin_ms` when given."""
    corners, uvs, faces = shape
    objects = [Obj("Header", None, [("i", [1, 0, 1])]), Obj("AnimTicksPerSecond", None, [("i", [1000])]),
               frame("Spin", IDENTITY, [textured_mesh(name, corners, uvs, faces)])]
    if spin_ms:
        turn = [(spin_ms * step // 3, rotation_y(120.0 * step)) for step in range(4)]
        objects.append(Obj("AnimationSet", "Turn", children=[animation("TurnSpin", "Spin", rotation=turn)]))
    return write_text(objects)


# --- textures --------------------------------------------------------------------------------


def texture(pixel):
    """A small square Targa image; `pixel` answers (intensity, whiteness) of a texel centre given
    in -1..1, and the colour mixes toward white by the whiteness."""

    def texel(x, y, colour):
        u = (x + 0.5) / TEXTURE_SIZE * 2.0 - 1.0
        v = (y + 0.5) / TEXTURE_SIZE * 2.0 - 1.0
        intensity, white = pixel(u, v)
        intensity = max(0.0, min(1.0, intensity))
        channels = [round(255 * intensity * (c / 255.0 * (1.0 - white) + white)) for c in colour]
        return (*channels, round(255 * intensity))

    return lambda colour: tga(TEXTURE_SIZE, TEXTURE_SIZE, lambda x, y: texel(x, y, colour))


def soft_disc(u, v):
    d = math.hypot(u, v)
    return (1.0 - d) ** 1.5 if d < 1.0 else 0.0, 0.0


def core_disc(u, v):
    d = math.hypot(u, v)
    return ((1.0 - d) ** 1.2 if d < 1.0 else 0.0), max(0.0, 1.0 - 2.5 * d)


def flash(u, v):
    d = math.hypot(u, v)
    spikes = max(0.0, 1.0 - 6.0 * min(abs(u), abs(v))) * max(0.0, 1.0 - d)
    return max((1.0 - d) ** 2 if d < 1.0 else 0.0, spikes), max(0.0, 1.0 - 3.0 * d)


def flame(u, v):
    # Bright at the bottom row (v = 1), gone at the top, soft toward the sides.
    return (1.0 - abs(u)) ** 0.7 * (v + 1.0) / 2.0, max(0.0, 0.4 * v - abs(u))


def band(u, v):
    # Brightest half-way between the ring's edges.
    return 1.0 - abs(v), max(0.0, 0.6 - 2.0 * abs(v))


TEXTURES = {"dot": texture(soft_disc), "orb": texture(core_disc), "flash": texture(flash),
            "flame": texture(flame), "band": texture(band)}
WHITE = (255, 255, 255)


def texture_for(kind, colour):
    """(name, bytes) of one texture; the name holds the colour, as one name means one image."""
    return "fx_%s_%02x%02x%02x" % ((kind,) + colour), TEXTURES[kind](colour)


# --- the four designs ------------------------------------------------------------------------


def unit(colour):
    return tuple(c / 255.0 for c in colour)


def lighter(colour, by=0.5):
    return tuple(round(c + (255 - c) * by) for c in colour)


def uniform(s):
    return (s, s, s)


def part(name, mesh, kind, colour):
    texture_name, data = texture_for(kind, colour)
    return Part(name, mesh, texture_name, data, part_header()), texture_name


def emitter(name, parameters):
    texture_name, data = texture_for("dot", WHITE)
    return Emitter(name, texture_name, data, parameters), texture_name


def glow(colour, size):
    column_part, column_texture = part("glow_column", mesh_file("GlowColumn", column(0.55 * size, 1.8 * size), 2400),
                                       "flame", colour)
    motes, motes_texture = emitter("glow_motes", emitter_parameters(
        life=1.2, speed=1.2 * size, speed_variance=0.4, spread=20.0, rate=20, start=unit(lighter(colour)),
        end=unit(colour), alpha=(0.8, 0.1, 0.0), size=(0.5, 0.0, 0.5), gravity=(-0.05, 0.0, -0.05)))
    times = [0, 450, 900]
    return [column_part], [motes], [
        Track(0, "glow_column", column_texture, [(times[0], uniform(1.0), 0.6), (times[1], (1.08, 1.1, 1.08), 1.0),
                                                 (times[2], uniform(1.0), 0.6)]),
        Track(1, "glow_motes", motes_texture, [(t, uniform(1.0), 1.0) for t in times]),
    ]


def projectile(colour, size):
    orb, orb_texture = part("bolt_orb", mesh_file("BoltOrb", star(0.35 * size, 0.0), 500), "orb", colour)
    trail, trail_texture = emitter("bolt_trail", emitter_parameters(
        life=0.35, speed=0.8 * size, spread=180.0, rate=60, start=unit(lighter(colour)), end=unit(colour),
        alpha=(0.9, 0.1, 0.0), size=(0.5, 0.0, 0.5), gravity=(0.0, 0.0, 0.0)))
    times = [0, 300, 600]
    return [orb], [trail], [
        Track(0, "bolt_orb", orb_texture, [(times[0], uniform(1.0), 1.0), (times[1], uniform(1.25), 0.85),
                                           (times[2], uniform(1.0), 1.0)]),
        Track(1, "bolt_trail", trail_texture, [(t, uniform(1.0), 1.0) for t in times]),
    ]


def burst(colour, size):
    flash_part, flash_texture = part("burst_flash", mesh_file("BurstFlash", star(0.6 * size, 0.9 * size)), "flash",
                                     colour)
    sparks, sparks_texture = emitter("burst_sparks", emitter_parameters(
        life=0.55, speed=4.5 * size, speed_variance=1.5, spread=55.0, rate=150, start=unit(lighter(colour, 0.7)),
        end=unit(colour), alpha=(1.0, 0.0, 0.0), size=(0.5, 0.0, 0.5), gravity=(0.6, 0.1, 0.6),
        colour_variance=(0.1, 0.1, 0.1)))
    times = [0, 150, 700]
    return [flash_part], [sparks], [
        Track(0, "burst_flash", flash_texture, [(times[0], uniform(0.3), 1.0), (times[1], uniform(1.2), 1.0),
                                                (times[2], uniform(1.8), 0.0)]),
        Track(1, "burst_sparks", sparks_texture, [(t, uniform(1.0), 1.0) for t in times]),
    ]


def ring(colour, size):
    wave, wave_texture = part("ring_wave", mesh_file("RingWave", annulus(0.75 * size, 1.0 * size), 3000), "band",
                              colour)
    return [wave], [], [
        Track(0, "ring_wave", wave_texture, [(0, (0.4, 1.0, 0.4), 1.0), (250, (1.0, 1.0, 1.0), 0.9),
                                             (1000, (1.6, 1.0, 1.6), 0.0)]),
    ]


DESIGNS = {"glow": glow, "projectile": projectile, "burst": burst, "ring": ring}

# Each family of names: the design of its "_all" file, of its "_b" file, and its colour.
FAMILIES = {
    "blade": ("burst", "ring", (220, 225, 255)),
    "blood": ("burst", "ring", (210, 20, 25)),
    "spear": ("burst", "ring", (255, 235, 180)),
    "fettle": ("glow", "ring", None),
    "fire": ("projectile", "burst", (255, 120, 30)),
    "thunder": ("burst", "ring", (255, 240, 90)),
    "light": ("glow", "burst", (255, 215, 110)),
    "ice": ("projectile", "burst", (120, 200, 255)),
    "wind": ("ring", "burst", (150, 255, 170)),
    "rock": ("ring", "burst", (170, 120, 70)),
    "conjuration": ("glow", "ring", (190, 110, 255)),
    "intonate": ("glow", "ring", (120, 170, 255)),
    "ok": ("burst", "ring", (255, 215, 0)),
    "recovery": ("glow", "ring", (90, 255, 120)),
    "imbibe": ("ring", "burst", (200, 80, 255)),
    "jook": ("burst", "ring", (255, 120, 200)),
}

# The states ("fettle") each glow in a colour of their own.
STATE_COLOURS = [(80, 220, 60), (255, 90, 60), (90, 160, 255), (255, 230, 80), (200, 90, 255), (80, 240, 230),
                 (255, 150, 40)]


def variant(name):
    """The design, colour and size of one file name: effect_<family>_<number>_<all or b>.rvm."""
    match = re.fullmatch(r"effect_([a-z]+)_(\d{3})_(all|b)\.rvm", name)
    if not match or match.group(1) not in FAMILIES:
        sys.exit("effects.py: no design for " + name)
    family, number, which = match.group(1), int(match.group(2)), match.group(3)
    main, second, colour = FAMILIES[family]
    if colour is None:
        colour = STATE_COLOURS[number % len(STATE_COLOURS)]
    # Later numbers of a family are paler and larger, so that no two look the same.
    colour = lighter(colour, 0.12 * ((number - 1) % 4))
    size = 0.9 + 0.1 * ((number - 1) % 3)
    if which == "b":
        return second, colour, size * 0.8
    return main, colour, size


def effect(name):
    design, colour, size = variant(name)
    return effect_file(*DESIGNS[design](colour, size))


def outputs():
    return {"Effect/" + name: effect(name) for name in required_names()}


def main():
    write_files(content_root(), outputs())


if __name__ == "__main__":
    main()
