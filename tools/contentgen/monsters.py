#!/usr/bin/env python3
"""Writes the monsters and the mesh NPC of the sample maps:

  Monster/wolf.tms, boar.tms, npc_smith.tms
                          a body box with a head box on a frame of its own, textured, and the
                          animation sets the monsters play ("nomal_stand", "nomal_run",
                          "nomal_die", "nomal_cast", "nomal_perform", "nomal_attack_00".."02")
  Monster/wolf.rvo, boar.rvo, npc_smith.rvo
                          their textures, 64 x 64 RGBA (PNG data)
  Localization/zh_cn/Settings/Sys/Monster/Athens.ini, Sparta.ini
                          the maps' monster configurations (GBK, CR LF): one section per kind;
                          "wolf" and "wolf_king" share the wolf texture, "wolf_king" is twice as
                          large (Scale 2) and "wolf" has no Scale key; Sparta adds "boar"

Output is deterministic.

Usage: monsters.py [content-dir]   (default: content/ beside tools/)
"""
import os
import sys

from meshes import (IDENTITY, Obj, animation, faces_members, frame, material, rotation_x, rotation_z, translation,
                    write_text)
from ui_atlas import Image

TEXTURE_SIZE = 64


def textured_box(name, x0, y0, z0, x1, y1, z1):
    """A box whose every side shows the whole texture."""
    corners, faces, uvs = [], [], []
    sides = [
        [(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)],
        [(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)],
        [(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)],
        [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)],
        [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)],
        [(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)],
    ]
    for side in sides:
        base = len(corners)
        corners += side
        uvs += [(0.0, 1.0), (0.0, 0.0), (1.0, 0.0), (1.0, 1.0)]
        faces.append((base, base + 1, base + 2, base + 3))
    return Obj("Mesh", name, [("i", [len(corners)]), ("f", [c for p in corners for c in p]), faces_members(faces)], [
        Obj("MeshTextureCoords", None, [("i", [len(uvs)]), ("f", [c for uv in uvs for c in uv])]),
        Obj("MeshMaterialList", None, [("i", [1, len(faces)]), ("i", [0] * len(faces))],
            [material(None, [1.0, 1.0, 1.0, 1.0])]),
    ])


def creature(length, height):
    """A body on four short legs' height with a head that nods; the sets move the head or the
    body so that each can be told apart."""
    half = length / 2
    head = frame("Head", translation(0.0, height, half), [textured_box("HeadMesh", -0.2, -0.2, 0.0, 0.2, 0.2, 0.4)])
    body = frame("Body", IDENTITY, [textured_box("BodyMesh", -0.3, height - 0.4, -half, 0.3, height, half), head])

    def head_set(name, degrees, ticks):
        keys = [(0, rotation_x(0)), (ticks // 2, rotation_x(degrees)), (ticks, rotation_x(0))]
        return Obj("AnimationSet", name, children=[animation(name + "_head", "Head", rotation=keys)])

    # A dying creature rolls over onto its side, about its long axis, and lies on the ground: the
    # roll leaves the body within 0.3 of the axis, so it is lifted by 0.3.
    die = Obj("AnimationSet", "nomal_die", children=[
        animation("nomal_die_body", "Body", rotation=[(0, rotation_z(0)), (80, rotation_z(90))],
                  position=[(0, [0.0, 0.0, 0.0]), (80, [0.0, 0.3, 0.0])]),
    ])
    sets = [head_set("nomal_stand", 10, 200), head_set("nomal_run", 25, 60), die, head_set("nomal_cast", -30, 100),
            head_set("nomal_perform", 40, 100)]
    sets += [head_set("nomal_attack_%02d" % n, -20 - 10 * n, 80) for n in range(3)]
    return [Obj("Header", None, [("i", [1, 0, 1])]), Obj("AnimTicksPerSecond", None, [("i", [100])]), body] + sets


def texture(base, stripe):
    image = Image(TEXTURE_SIZE)
    for y in range(TEXTURE_SIZE):
        for x in range(TEXTURE_SIZE):
            image.put(x, y, stripe if (x // 8 + y // 8) % 2 else base)
    return image.png()


MONSTERS = {
    "wolf": (creature(1.4, 0.9), texture((120, 120, 130, 255), (80, 80, 90, 255))),
    "boar": (creature(1.2, 0.7), texture((110, 70, 40, 255), (70, 45, 25, 255))),
    "npc_smith": (creature(0.6, 1.6), texture((160, 110, 60, 255), (60, 60, 60, 255))),
}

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

CONFIGS = {"Athens.ini": WOLF + WOLF_KING, "Sparta.ini": WOLF + WOLF_KING + BOAR}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    folder = os.path.join(root, "Monster")
    os.makedirs(folder, exist_ok=True)
    for name, (mesh, image) in MONSTERS.items():
        with open(os.path.join(folder, name + ".tms"), "wb") as out:
            out.write(write_text(mesh))
        with open(os.path.join(folder, name + ".rvo"), "wb") as out:
            out.write(image)
    configs = os.path.join(root, "Localization", "zh_cn", "Settings", "Sys", "Monster")
    os.makedirs(configs, exist_ok=True)
    for name, lines in CONFIGS.items():
        with open(os.path.join(configs, name), "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


if __name__ == "__main__":
    main()
