#!/usr/bin/env python3
"""Writes the monsters and the mesh NPC of the sample maps:

  Monster/wolf.tms, boar.tms, npc_smith.tms
                          each kind built of boxes on frames of its own, shaped as the kind (the
                          wolf and the boar on four legs with a head, ears and a tail, the smith
                          standing with arms, an apron and a hammer), and the animation sets the
                          monsters play ("nomal_stand", "nomal_run", "nomal_die", "nomal_cast",
                          "nomal_perform", "nomal_attack_00".."02"); every set keys every moving
                          frame, so that a set never inherits a pose from the one before
  Monster/wolf.rvo, boar.rvo, npc_smith.rvo
                          their textures, 128 x 128 RGBA (PNG data): one smooth painted cell per
                          colour of the kind and side of a box, the light (which the engine does
                          not compute for these meshes) painted in: tops brightest, the sides
                          facing front and right lighter than the back and left, undersides dark
  Localization/zh_cn/Settings/Sys/Monster/Athens.ini, Sparta.ini
                          the maps' monster configurations (GBK, CR LF): one section per kind;
                          "wolf" and "wolf_king" share the wolf texture, "wolf_king" is twice as
                          large (Scale 2) and "wolf" has no Scale key, and "boar"; both towns hold
                          every kind the local world shows in them

A kind faces +z and stands with its feet on y = 0 at its origin, where the game puts its shadow
and its selection ring. Output is deterministic.

Usage: monsters.py [content-dir]   (default: content/ beside tools/)
"""
import math
import os
import sys

from meshes import IDENTITY, Obj, animation, faces_members, frame, material, translation, write_text
from ui_atlas import Image

TEXTURE_SIZE = 128
# The texture is a grid of cells: a row per colour of the kind, a column per side of a box.
CELL_WIDTH = 16
CELL_HEIGHT = 8
# How much light each side of a box gets, in the order the box's sides are written (back -z,
# front +z, left -x, right +x, top +y, bottom -y).
SIDE_LIGHT = [0.62, 0.9, 0.68, 0.84, 1.0, 0.42]


def painted_texture(colours):
    """Each colour's row: per side a cell lit by SIDE_LIGHT, brighter at the top of the side than
    at its foot and a little darker towards its edges, as if painted with soft light."""
    image = Image(TEXTURE_SIZE)
    for row in range(TEXTURE_SIZE // CELL_HEIGHT):
        colour = colours[min(row, len(colours) - 1)]
        for side in range(TEXTURE_SIZE // CELL_WIDTH):
            light = SIDE_LIGHT[min(side, len(SIDE_LIGHT) - 1)]
            for y in range(CELL_HEIGHT):
                down = (y + 0.5) / CELL_HEIGHT
                for x in range(CELL_WIDTH):
                    across = (x + 0.5) / CELL_WIDTH
                    shade = light * (1.1 - 0.2 * down) * (1.0 - 0.12 * (2 * across - 1) ** 2)
                    image.put(side * CELL_WIDTH + x, row * CELL_HEIGHT + y,
                              tuple(max(0, min(255, int(round(c * shade)))) for c in colour) + (255,))
    return image.png()


def cell_uvs(row, side):
    """The corners of the cell (top-left, top-right, bottom-right, bottom-left) kept half a texel
    inside it, so that a filtered sample never takes in the next cell."""
    u0 = (side * CELL_WIDTH + 0.5) / TEXTURE_SIZE
    u1 = ((side + 1) * CELL_WIDTH - 0.5) / TEXTURE_SIZE
    v0 = (row * CELL_HEIGHT + 0.5) / TEXTURE_SIZE
    v1 = ((row + 1) * CELL_HEIGHT - 0.5) / TEXTURE_SIZE
    return (u0, v0), (u1, v0), (u1, v1), (u0, v1)


def block(x0, y0, z0, x1, y1, z1, row, lean=0.0):
    """The corners, faces and texture coordinates of a box in colour `row`. `lean` shifts the
    top of the box along z by that much, for a tail or a snout that slopes."""
    def at(x, y, z):
        return (x, y, z + (lean if y == y1 else 0.0))

    sides = [
        [at(x0, y0, z0), at(x0, y1, z0), at(x1, y1, z0), at(x1, y0, z0)],
        [at(x1, y0, z1), at(x1, y1, z1), at(x0, y1, z1), at(x0, y0, z1)],
        [at(x0, y0, z1), at(x0, y1, z1), at(x0, y1, z0), at(x0, y0, z0)],
        [at(x1, y0, z0), at(x1, y1, z0), at(x1, y1, z1), at(x1, y0, z1)],
        [at(x0, y1, z0), at(x0, y1, z1), at(x1, y1, z1), at(x1, y1, z0)],
        [at(x0, y0, z1), at(x0, y0, z0), at(x1, y0, z0), at(x1, y0, z1)],
    ]
    corners, faces, uvs = [], [], []
    for side, quad in enumerate(sides):
        # The side's first corner is its lower one: its foot takes the cell's lower edge.
        top_left, top_right, bottom_right, bottom_left = cell_uvs(row, side)
        base = len(corners)
        corners += quad
        uvs += [bottom_left, top_left, top_right, bottom_right]
        faces.append((base, base + 1, base + 2, base + 3))
    return corners, faces, uvs


def mesh(name, blocks):
    """One mesh of several boxes, each (bounds..., row[, lean])."""
    corners, faces, uvs = [], [], []
    for spec in blocks:
        c, f, u = block(*spec)
        base = len(corners)
        corners += c
        uvs += u
        faces += [tuple(base + i for i in face) for face in f]
    return Obj("Mesh", name, [("i", [len(corners)]), ("f", [c for p in corners for c in p]), faces_members(faces)], [
        Obj("MeshTextureCoords", None, [("i", [len(uvs)]), ("f", [c for uv in uvs for c in uv])]),
        Obj("MeshMaterialList", None, [("i", [1, len(faces)]), ("i", [0] * len(faces))],
            [material(None, [1.0, 1.0, 1.0, 1.0])]),
    ])


def turn(axis, degrees):
    """The quaternion of a turn about x or z as the file stores it (w first, the conjugate)."""
    half = math.radians(degrees) / 2
    q = [math.cos(half), 0.0, 0.0, 0.0]
    q[{"x": 1, "y": 2, "z": 3}[axis]] = -math.sin(half)
    return q


class Rig:
    """Frames (name, parent, offset from the parent, blocks) and the sets that move them."""

    def __init__(self, parts):
        self.parts = parts
        self.offsets = {name: offset for name, _, offset, _ in parts}

    def hierarchy(self, parent=None):
        out = []
        for name, up, offset, blocks in self.parts:
            if up == parent:
                children = [mesh(name + "Mesh", blocks)] if blocks else []
                out.append(frame(name, translation(*offset), children + self.hierarchy(name)))
        return out

    def animation_set(self, set_name, ticks, pose, steps=4):
        """A set of `ticks` ticks sampled at `steps` + 1 keys; pose(t) with t from 0 to 1 gives
        {frame: (axis, degrees[, (dx, dy, dz)])} for the frames it moves; the others stay put."""
        keys = {name: ([], []) for name, _, _, _ in self.parts}
        for step in range(steps + 1):
            t = step / steps
            moved = pose(t)
            for name in keys:
                axis, degrees, shift = (moved.get(name, ("x", 0.0)) + ((0.0, 0.0, 0.0),))[:3]
                ox, oy, oz = self.offsets[name]
                tick = int(round(ticks * t))
                keys[name][0].append((tick, turn(axis, degrees)))
                keys[name][1].append((tick, [ox + shift[0], oy + shift[1], oz + shift[2]]))
        return Obj("AnimationSet", set_name, children=[
            animation("%s_%s" % (set_name, name), name, rotation=rotations, position=positions)
            for name, (rotations, positions) in keys.items()])


def wave(t, times=1):
    return math.sin(2 * math.pi * t * times)


def pulse(t):
    """0 at both ends, 1 in the middle."""
    return math.sin(math.pi * t)


def beast_sets(rig, legs, lie):
    """The sets of a four-legged kind: `legs` are its legs' frames, front left, front right, back
    left, back right; `lie` how high its side is once it lies dead."""
    fl, fr, bl, br = legs

    def stand(t):
        return {"Head": ("x", 6 * pulse(t)), "Tail": ("z", 12 * wave(t))}

    def run(t):
        swing = 35 * wave(t)
        return {fl: ("x", swing), br: ("x", swing), fr: ("x", -swing), bl: ("x", -swing),
                "Body": ("x", 0.0, (0.0, 0.05 * abs(wave(t)), 0.0)), "Head": ("x", -6 * wave(t, 2)),
                "Tail": ("x", -25)}

    def die(t):
        fall = min(1.0, t * 1.5)
        return {"Body": ("z", 90 * fall, (0.0, lie * fall, 0.0)), "Head": ("x", 20 * fall),
                fl: ("x", 25 * fall), fr: ("x", 30 * fall), bl: ("x", -25 * fall), br: ("x", -30 * fall)}

    def cast(t):
        return {"Head": ("x", -30 * pulse(t)), fl: ("x", -40 * pulse(t)), fr: ("x", -40 * pulse(t))}

    def perform(t):
        return {"Body": ("x", -25 * pulse(t)), fl: ("x", -50 * pulse(t)), fr: ("x", -50 * pulse(t)),
                "Head": ("x", -20 * pulse(t))}

    def attack(n):
        def pose(t):
            lunge = pulse(t)
            return {"Body": ("x", 8 * lunge, (0.0, 0.0, 0.15 * lunge * (n + 1))),
                    "Head": ("x", (20 + 10 * n) * lunge), fl: ("x", -30 * lunge), fr: ("x", (-30 + 15 * n) * lunge)}
        return pose

    sets = [rig.animation_set("nomal_stand", 200, stand, 8), rig.animation_set("nomal_run", 60, run, 8),
            rig.animation_set("nomal_die", 80, die, 4), rig.animation_set("nomal_cast", 100, cast),
            rig.animation_set("nomal_perform", 100, perform)]
    sets += [rig.animation_set("nomal_attack_%02d" % n, 80, attack(n)) for n in range(3)]
    return sets


def wolf():
    """A grey wolf, about 1.3 long and 0.85 high at the head: long legs, a narrow deep chest, a
    long snout, upright ears and a bushy tail held low."""
    grey, light, dark, nose, eye = 0, 1, 2, 3, 4
    leg = [(-0.045, -0.5, -0.05, 0.045, 0.0, 0.05, grey), (-0.055, -0.54, -0.06, 0.055, -0.48, 0.08, dark)]
    rig = Rig([
        ("Body", None, (0.0, 0.0, 0.0), [(-0.16, 0.48, -0.5, 0.16, 0.78, 0.42, grey),
                                         (-0.13, 0.44, -0.3, 0.13, 0.5, 0.35, light),
                                         (-0.18, 0.55, 0.15, 0.18, 0.82, 0.45, grey)]),
        ("Head", "Body", (0.0, 0.74, 0.42), [(-0.13, -0.08, -0.02, 0.13, 0.14, 0.2, grey),
                                             (-0.07, -0.08, 0.2, 0.07, 0.03, 0.42, light),
                                             (-0.03, -0.02, 0.42, 0.03, 0.03, 0.44, nose),
                                             (-0.11, 0.14, 0.02, -0.05, 0.26, 0.08, dark),
                                             (0.05, 0.14, 0.02, 0.11, 0.26, 0.08, dark),
                                             (-0.09, 0.05, 0.19, -0.05, 0.09, 0.205, eye),
                                             (0.05, 0.05, 0.19, 0.09, 0.09, 0.205, eye)]),
        ("Tail", "Body", (0.0, 0.72, -0.5), [(-0.05, -0.42, -0.12, 0.05, 0.0, -0.02, grey, 0.1),
                                             (-0.04, -0.5, -0.14, 0.04, -0.42, -0.05, light)]),
        ("LegFL", "Body", (-0.1, 0.54, 0.3), leg),
        ("LegFR", "Body", (0.1, 0.54, 0.3), leg),
        ("LegBL", "Body", (-0.1, 0.54, -0.38), leg),
        ("LegBR", "Body", (0.1, 0.54, -0.38), leg),
    ])
    colours = [(128, 128, 136), (196, 192, 184), (74, 72, 78), (24, 22, 22), (210, 170, 40)]
    return rig, colours, beast_sets(rig, ["LegFL", "LegFR", "LegBL", "LegBR"], 0.18)


def boar():
    """A brown boar, about 1.2 long: a heavy barrel body on short legs, a bristled ridge, a
    big wedge head with a pale snout and two tusks."""
    brown, ridge, snout, tusk, hoof, eye = 0, 1, 2, 3, 4, 5
    leg = [(-0.06, -0.34, -0.06, 0.06, 0.0, 0.06, brown), (-0.065, -0.36, -0.065, 0.065, -0.3, 0.07, hoof)]
    rig = Rig([
        ("Body", None, (0.0, 0.0, 0.0), [(-0.25, 0.3, -0.5, 0.25, 0.72, 0.38, brown),
                                         (-0.06, 0.72, -0.35, 0.06, 0.8, 0.32, ridge)]),
        ("Head", "Body", (0.0, 0.56, 0.38), [(-0.19, -0.18, -0.04, 0.19, 0.16, 0.26, brown),
                                             (-0.1, -0.16, 0.26, 0.1, 0.0, 0.42, snout),
                                             (-0.15, -0.1, 0.3, -0.11, 0.06, 0.34, tusk, 0.05),
                                             (0.11, -0.1, 0.3, 0.15, 0.06, 0.34, tusk, 0.05),
                                             (-0.17, 0.16, 0.0, -0.08, 0.25, 0.07, ridge),
                                             (0.08, 0.16, 0.0, 0.17, 0.25, 0.07, ridge),
                                             (-0.14, 0.02, 0.24, -0.09, 0.07, 0.265, eye),
                                             (0.09, 0.02, 0.24, 0.14, 0.07, 0.265, eye)]),
        ("Tail", "Body", (0.0, 0.64, -0.5), [(-0.025, -0.22, -0.06, 0.025, 0.0, -0.01, ridge, 0.04)]),
        ("LegFL", "Body", (-0.15, 0.36, 0.24), leg),
        ("LegFR", "Body", (0.15, 0.36, 0.24), leg),
        ("LegBL", "Body", (-0.15, 0.36, -0.36), leg),
        ("LegBR", "Body", (0.15, 0.36, -0.36), leg),
    ])
    colours = [(112, 74, 46), (58, 40, 28), (196, 142, 124), (236, 226, 198), (40, 30, 24), (20, 14, 10)]
    return rig, colours, beast_sets(rig, ["LegFL", "LegFR", "LegBL", "LegBR"], 0.25)


def smith():
    """The smith: a stocky man of about 1.75 in a red shirt, a leather apron and dark trousers,
    bearded, with a hammer in his right hand."""
    skin, shirt, apron, trousers, hair, boots, iron, wood = 0, 1, 2, 3, 4, 5, 6, 7
    rig = Rig([
        ("Body", None, (0.0, 0.0, 0.0), [(-0.2, 0.88, -0.12, 0.2, 1.08, 0.12, trousers)]),
        ("Chest", "Body", (0.0, 1.06, 0.0), [(-0.23, 0.0, -0.13, 0.23, 0.42, 0.13, shirt),
                                             (-0.19, -0.16, 0.12, 0.19, 0.36, 0.15, apron),
                                             (-0.07, 0.42, -0.06, 0.07, 0.47, 0.06, skin)]),
        ("Head", "Chest", (0.0, 0.47, 0.0), [(-0.11, 0.0, -0.11, 0.11, 0.25, 0.11, skin),
                                             (-0.115, 0.2, -0.12, 0.115, 0.28, 0.11, hair),
                                             (-0.1, -0.03, 0.06, 0.1, 0.09, 0.13, hair),
                                             (-0.065, 0.13, 0.11, -0.03, 0.16, 0.115, boots),
                                             (0.03, 0.13, 0.11, 0.065, 0.16, 0.115, boots)]),
        ("ArmL", "Chest", (-0.29, 0.38, 0.0), [(-0.06, -0.3, -0.065, 0.06, 0.04, 0.065, shirt),
                                               (-0.05, -0.58, -0.05, 0.05, -0.3, 0.05, skin)]),
        ("ArmR", "Chest", (0.29, 0.38, 0.0), [(-0.06, -0.3, -0.065, 0.06, 0.04, 0.065, shirt),
                                              (-0.05, -0.58, -0.05, 0.05, -0.3, 0.05, skin),
                                              (-0.02, -0.62, -0.02, 0.02, -0.54, 0.36, wood),
                                              (-0.05, -0.66, 0.3, 0.05, -0.5, 0.44, iron)]),
        ("LegL", "Body", (-0.1, 0.9, 0.0), [(-0.08, -0.8, -0.08, 0.08, 0.0, 0.08, trousers),
                                            (-0.085, -0.9, -0.09, 0.085, -0.78, 0.16, boots)]),
        ("LegR", "Body", (0.1, 0.9, 0.0), [(-0.08, -0.8, -0.08, 0.08, 0.0, 0.08, trousers),
                                           (-0.085, -0.9, -0.09, 0.085, -0.78, 0.16, boots)]),
    ])
    colours = [(226, 176, 138), (150, 58, 42), (104, 70, 40), (62, 62, 74), (60, 42, 30), (44, 34, 28),
               (150, 150, 160), (130, 92, 56)]

    def stand(t):
        breath = pulse(t)
        return {"Chest": ("x", 2 * breath), "Head": ("x", -3 * breath), "ArmL": ("z", -3 * breath),
                "ArmR": ("z", 3 * breath)}

    def run(t):
        swing = 30 * wave(t)
        return {"LegL": ("x", swing), "LegR": ("x", -swing), "ArmL": ("x", -swing), "ArmR": ("x", swing),
                "Body": ("x", 0.0, (0.0, 0.03 * abs(wave(t)), 0.0))}

    def die(t):
        fall = min(1.0, t * 1.5)
        return {"Body": ("x", -90 * fall, (0.0, 0.15 * fall, 0.0)), "ArmL": ("z", -40 * fall),
                "ArmR": ("z", 40 * fall)}

    def cast(t):
        return {"ArmL": ("x", -70 * pulse(t)), "ArmR": ("x", -70 * pulse(t)), "Head": ("x", -10 * pulse(t))}

    def perform(t):
        return {"ArmR": ("x", -150 * pulse(t)), "Chest": ("x", -8 * pulse(t))}

    def attack(n):
        def pose(t):
            raise_, strike = min(1.0, t * 2), max(0.0, t * 2 - 1)
            return {"ArmR": ("x", -(130 + 15 * n) * raise_ * (1 - strike)), "Chest": ("x", 12 * strike * (1 - t))}
        return pose

    sets = [rig.animation_set("nomal_stand", 200, stand, 8), rig.animation_set("nomal_run", 60, run, 8),
            rig.animation_set("nomal_die", 80, die), rig.animation_set("nomal_cast", 100, cast),
            rig.animation_set("nomal_perform", 100, perform)]
    sets += [rig.animation_set("nomal_attack_%02d" % n, 80, attack(n)) for n in range(3)]
    return rig, colours, sets


def model(kind):
    rig, colours, sets = kind()
    objects = [Obj("Header", None, [("i", [1, 0, 1])]), Obj("AnimTicksPerSecond", None, [("i", [100])])]
    return write_text(objects + rig.hierarchy() + sets), painted_texture(colours)


MONSTERS = {"wolf": wolf, "boar": boar, "npc_smith": smith}

COMMON = ["SrcBlendFactor=1", "DestBlendFactor=0", "ZWrite=1", "CullingMode=2", "ZBuffer=1", "AlphaRefVal=15",
          "AlphaComFun=4", "ConstBlendValue=1"]

WOLF = ["[wolf]", "FileName=wolf.tms", "TextureName=wolf.rvo"] + COMMON + [
    "AabbMaxX=0.5", "AabbMaxY=1.2", "AabbMaxZ=0.9", "AabbMinX=-0.5", "AabbMinY=0", "AabbMinZ=-0.9",
    "NameHeight=1.6", "Range=2.5", "Name=灰狼", "Shadow=1.2", "AttackSound=3", "DeadSound=4", "SkillSound=5",
    "AttackType=1", ""]

WOLF_KING = ["[wolf_king]", "FileName=wolf.tms", "TextureName=wolf.rvo"] + COMMON + [
    "AabbMaxX=1", "AabbMaxY=2.4", "AabbMaxZ=1.8", "AabbMinX=-1", "AabbMinY=0", "AabbMinZ=-1.8",
    "NameHeight=3.0", "Range=2.5", "Name=狼王", "Shadow=2.4", "Scale=2", "AttackSound=3", "DeadSound=4",
    "SkillSound=5", "AttackType=2", ""]

BOAR = ["[boar]", "FileName=boar.tms", "TextureName=boar.rvo"] + COMMON + [
    "AabbMaxX=0.5", "AabbMaxY=1", "AabbMaxZ=0.8", "AabbMinX=-0.5", "AabbMinY=0", "AabbMinZ=-0.8",
    "NameHeight=1.4", "Range=2.0", "Name=野猪", "Shadow=1.1", "Scale=1", "AttackSound=3", "DeadSound=4",
    "SkillSound=5", "AttackType=3", ""]

CONFIGS = {"Athens.ini": WOLF + WOLF_KING + BOAR, "Sparta.ini": WOLF + WOLF_KING + BOAR}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    folder = os.path.join(root, "Monster")
    os.makedirs(folder, exist_ok=True)
    for name, kind in MONSTERS.items():
        mesh_bytes, image = model(kind)
        with open(os.path.join(folder, name + ".tms"), "wb") as out:
            out.write(mesh_bytes)
        with open(os.path.join(folder, name + ".rvo"), "wb") as out:
            out.write(image)
    configs = os.path.join(root, "Localization", "zh_cn", "Settings", "Sys", "Monster")
    os.makedirs(configs, exist_ok=True)
    for name, lines in CONFIGS.items():
        with open(os.path.join(configs, name), "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


if __name__ == "__main__":
    main()
