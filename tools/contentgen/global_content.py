#!/usr/bin/env python3
"""Writes the shared content the client makes at start-up (its "global data"):

  Localization/zh_cn/UI/Mesh/*.tms    the ten shared effect meshes (quest marks, attack mark,
                                      corpse, level-up, stall sign, three login-scene pieces)
  Localization/zh_cn/UI/Mesh/*.rvo    their textures (PNG data)
  Localization/zh_cn/UI/Texture/*.rvo the five ground decals: shadow, target rings for a friend
                                      and an enemy, click marker, area marker (PNG data)
  sound/100.wav, 101.wav, 206.wav     window opening, window closing and a chime (16-bit PCM)
  sound/007.wav                       a quest completed

The title music (BGM/Nemea_2.ogg) is encoded by tools/musicgen. Output is deterministic.

Usage: global_content.py [content-dir]   (default: content/ beside tools/)
"""
import math
import os
import struct

from content_files import content_root, write_files

from meshes import IDENTITY, Obj, faces_members, frame, material, write_text
from ui_atlas import Image

TEXTURE_SIZE = 64
SOUND_RATE = 22050

# --- meshes ----------------------------------------------------------------------------------


def textured_mesh(name, corners, faces, uvs):
    """A mesh with texture coordinates and one white material; the pass gives the texture."""
    return Obj("Mesh", name, [("i", [len(corners)]), ("f", [c for p in corners for c in p]), faces_members(faces)], [
        Obj("MeshTextureCoords", None, [("i", [len(uvs)]), ("f", [c for uv in uvs for c in uv])]),
        Obj("MeshMaterialList", None, [("i", [1, len(faces)]), ("i", [0] * len(faces))],
            [material(None, [1.0, 1.0, 1.0, 1.0])]),
    ])


def upright_quad(name, width, bottom, height):
    """Facing -z, centred on x, both sides drawn."""
    x = width / 2
    corners = [(-x, bottom, 0.0), (x, bottom, 0.0), (x, bottom + height, 0.0), (-x, bottom + height, 0.0)]
    uvs = [(0.0, 1.0), (1.0, 1.0), (1.0, 0.0), (0.0, 0.0)]
    return textured_mesh(name, corners, [(0, 3, 2, 1), (0, 1, 2, 3)], uvs)


def ground_quad(name, size, height=0.02):
    h = size / 2
    corners = [(-h, height, h), (h, height, h), (h, height, -h), (-h, height, -h)]
    uvs = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
    return textured_mesh(name, corners, [(0, 1, 2, 3)], uvs)


def tube(name, radius, height, sides=8):
    """An open cylinder, outward faces, the texture wrapped once around."""
    corners, uvs, faces = [], [], []
    for i in range(sides + 1):
        angle = 2 * math.pi * i / sides
        x, z = radius * math.sin(angle), radius * math.cos(angle)
        corners += [(x, 0.0, z), (x, height, z)]
        uvs += [(i / sides, 1.0), (i / sides, 0.0)]
    for i in range(sides):
        a = 2 * i
        faces.append((a, a + 1, a + 3, a + 2))
    return textured_mesh(name, corners, faces, uvs)


def sign_board(name):
    """A board on a post: the board is a box the texture covers on both large sides."""
    corners = [(-0.6, 2.0, -0.05), (0.6, 2.0, -0.05), (0.6, 2.8, -0.05), (-0.6, 2.8, -0.05),
               (-0.6, 2.0, 0.05), (0.6, 2.0, 0.05), (0.6, 2.8, 0.05), (-0.6, 2.8, 0.05),
               (-0.05, 0.0, 0.0), (0.05, 0.0, 0.0), (0.05, 2.0, 0.0), (-0.05, 2.0, 0.0)]
    uvs = [(0.0, 1.0), (1.0, 1.0), (1.0, 0.0), (0.0, 0.0), (1.0, 1.0), (0.0, 1.0), (0.0, 0.0), (1.0, 0.0),
           (0.45, 1.0), (0.55, 1.0), (0.55, 0.9), (0.45, 0.9)]
    faces = [(0, 3, 2, 1), (4, 5, 6, 7), (3, 7, 6, 2), (0, 1, 5, 4), (0, 4, 7, 3), (1, 2, 6, 5),
             (8, 11, 10, 9), (8, 9, 10, 11)]
    return textured_mesh(name, corners, faces, uvs)


def butterfly(name):
    """Two wings raised from the body line, each drawn from both sides."""
    corners = [(0.0, 0.0, -0.3), (0.0, 0.0, 0.3), (-0.5, 0.3, 0.3), (-0.5, 0.3, -0.3), (0.5, 0.3, 0.3),
               (0.5, 0.3, -0.3)]
    uvs = [(0.5, 1.0), (0.5, 0.0), (0.0, 0.0), (0.0, 1.0), (1.0, 0.0), (1.0, 1.0)]
    faces = [(0, 1, 2, 3), (0, 3, 2, 1), (0, 5, 4, 1), (0, 1, 4, 5)]
    return textured_mesh(name, corners, faces, uvs)


def mesh_file(piece):
    return write_text([frame("Root", IDENTITY, [piece])])


# file stem: (mesh, texture painter)
def effect_meshes():
    # The quest marks stand at 2.2 above an NPC's feet; their picture starts 0.9 above that, over
    # the name the NPC carries at 2.6, so that the mark never covers the name.
    return {
        "QuestsState1": upright_quad("QuestMark", 0.6, 0.9, 0.6),
        "QuestsState2": upright_quad("QuestMark", 0.6, 0.9, 0.6),
        "QuestsState3": upright_quad("QuestMark", 0.6, 0.9, 0.6),
        "attack": ground_quad("AttackMark", 1.5),
        "corpse": ground_quad("Corpse", 1.2),
        "levelup": tube("LevelUp", 0.8, 2.5),
        "especially_Shop_001_all": sign_board("StallSign"),
        "scene_1": ground_quad("LoginGround", 40.0, 0.0),
        "scene_2": ground_quad("LoginCloud", 60.0, 12.0),
        "scene_3": butterfly("Butterfly"),
    }


# --- textures --------------------------------------------------------------------------------


def paint(function):
    """An image whose every pixel is function(u, v) with u and v from -1 to 1 at pixel centres."""
    image = Image(TEXTURE_SIZE)
    for y in range(TEXTURE_SIZE):
        for x in range(TEXTURE_SIZE):
            u = (x + 0.5) / TEXTURE_SIZE * 2 - 1
            v = (y + 0.5) / TEXTURE_SIZE * 2 - 1
            image.put(x, y, function(u, v))
    return image.png()


def clamp_byte(value):
    return max(0, min(255, int(round(value))))


def blob(u, v):
    r = math.hypot(u, v)
    return (0, 0, 0, clamp_byte(200 * max(0.0, 1 - r) ** 1.5))


def ring(colour, inner, outer):
    def draw(u, v):
        r = math.hypot(u, v)
        edge = min(r - inner, outer - r)
        return colour + (clamp_byte(255 * min(1.0, edge * 16)) if edge > 0 else 0,)
    return draw


def cross(colour):
    def draw(u, v):
        on = (abs(u) < 0.12 or abs(v) < 0.12) and math.hypot(u, v) < 0.8
        return colour + ((230 if on else 0),)
    return draw


def mark(colour, question):
    """An exclamation or question mark on a clear ground."""
    def draw(u, v):
        if question:
            bow = abs(math.hypot(u, v + 0.25) - 0.35) < 0.1 and (v < -0.25 or u > 0)
            on = bow or (abs(u) < 0.1 and -0.05 < v < 0.35) or math.hypot(u, v - 0.6) < 0.12
        else:
            on = (abs(u) < 0.12 and -0.8 < v < 0.35) or math.hypot(u, v - 0.62) < 0.14
        return colour + ((255 if on else 0),)
    return draw


def gradient(top, bottom, alpha=255):
    def draw(u, v):
        t = (v + 1) / 2
        return tuple(clamp_byte(a + (b - a) * t) for a, b in zip(top, bottom)) + (alpha,)
    return draw


def cloud(u, v):
    density = 0.5 + 0.25 * math.sin(u * 5.0) * math.cos(v * 4.0) + 0.25 * math.sin((u + v) * 9.0)
    return (240, 240, 250, clamp_byte(160 * density * max(0.0, 1 - math.hypot(u, v))))


def effect_textures():
    gold, grey = (250, 210, 40), (170, 170, 170)
    return {
        "QuestsState1": paint(mark(gold, False)),
        "QuestsState2": paint(mark(grey, True)),
        "QuestsState3": paint(mark(gold, True)),
        "attack": paint(ring((230, 40, 30), 0.6, 0.9)),
        "corpse": paint(blob),
        "levelup": paint(gradient((255, 240, 120), (255, 160, 0))),
        "especially_Shop_001_all": paint(gradient((150, 90, 40), (90, 50, 20))),
        "scene_1": paint(gradient((70, 120, 60), (40, 80, 40))),
        "scene_2": paint(cloud),
        "scene_3": paint(gradient((120, 160, 255), (200, 120, 255))),
    }


def decal_textures():
    return {
        "shadow": paint(blob),
        "target": paint(ring((60, 220, 80), 0.7, 0.95)),
        "target_enemy": paint(ring((230, 50, 40), 0.7, 0.95)),
        "mouseclick": paint(cross((240, 240, 120))),
        "skillclick": paint(ring((120, 170, 255), 0.85, 0.98)),
    }


# --- sounds ----------------------------------------------------------------------------------


def wav(notes):
    """Mono 16-bit PCM of (frequency, seconds) notes, each with a short fade in and out."""
    samples = bytearray()
    for frequency, seconds in notes:
        count = int(seconds * SOUND_RATE)
        for i in range(count):
            t = i / SOUND_RATE
            fade = min(1.0, i / 200, (count - i) / 400)
            samples += struct.pack("<h", int(round(9000 * fade * math.sin(2 * math.pi * frequency * t))))
    data = bytes(samples)
    fmt = struct.pack("<HHIIHH", 1, 1, SOUND_RATE, SOUND_RATE * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" + b"fmt " +
            struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)


def sounds():
    return {
        "100": wav([(660.0, 0.06), (880.0, 0.08)]),
        "101": wav([(880.0, 0.06), (587.0, 0.08)]),
        "206": wav([(1047.0, 0.12), (1319.0, 0.12), (1568.0, 0.25)]),
        # a quest completed: a rising fanfare
        "007": wav([(784.0, 0.1), (988.0, 0.1), (1175.0, 0.1), (1568.0, 0.3)]),
    }


def main():
    ui = os.path.join("Localization", "zh_cn", "UI")
    outputs = {}
    for stem, piece in effect_meshes().items():
        outputs[os.path.join(ui, "Mesh", stem + ".tms")] = mesh_file(piece)
    for stem, data in effect_textures().items():
        outputs[os.path.join(ui, "Mesh", stem + ".rvo")] = data
    for stem, data in decal_textures().items():
        outputs[os.path.join(ui, "Texture", stem + ".rvo")] = data
    for stem, data in sounds().items():
        outputs[os.path.join("sound", stem + ".wav")] = data
    write_files(content_root(), outputs)


if __name__ == "__main__":
    main()
