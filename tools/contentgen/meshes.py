#!/usr/bin/env python3
"""Writes the sample .X meshes (".tms") the engine's tests use:

  Characters/sample/character.tms       skinned column, two bones, two animation sets (text)
  Characters/sample/character_bin.tms   the same in binary
  Characters/sample/character_tzip.tms  the same as compressed text
  Characters/sample/character_bzip.tms  the same as compressed binary
  Characters/sample/character_f64.tms   the same in binary with 64-bit floats
  Map/props/polygons.tms                a pentagon, a quad and a triangle (triangulation)
  Map/props/rigid.tms                   two meshes in two frames, one frame animated
  Map/props/static.tms                  two meshes in two frames, no animation

Every form of the character holds the same frames, vertices and keys. Output is deterministic.

Usage: meshes.py [content-dir]   (default: content/ beside tools/)
"""
import math
import struct

from content_files import content_root, write_files
import zlib

# --- a small object model --------------------------------------------------------------------


class Obj:
    """A data object: members are groups of ("i", [ints]), ("f", [floats]) or ("s", text);
    children are Obj or Ref, written after the members."""

    def __init__(self, type_, name=None, members=None, children=None):
        self.type = type_
        self.name = name
        self.members = members or []
        self.children = children or []


class Ref:
    def __init__(self, name):
        self.name = name


TEMPLATE_TEXT = """template XSkinMeshHeader {
 <3cf169ce-ff7c-44ab-93c0-f78f62d172e2>
 WORD nMaxSkinWeightsPerVertex;
 WORD nMaxSkinWeightsPerFace;
 WORD nBones;
}
"""


def fmt_float(v):
    text = "%.6f" % v
    return "0.000000" if text == "-0.000000" else text


def write_text(objects, compressed=False):
    out = ["\n", TEMPLATE_TEXT, "\n"]

    def emit(obj, depth):
        pad = " " * depth
        head = obj.type + (" " + obj.name if obj.name else "")
        out.append("%s%s {\n" % (pad, head))
        for kind, values in obj.members:
            if kind == "s":
                out.append('%s "%s";\n' % (pad, values))
            elif kind == "i":
                out.append("%s %s;\n" % (pad, ",".join(str(v) for v in values)))
            else:
                out.append("%s %s;\n" % (pad, ",".join(fmt_float(v) for v in values)))
        for child in obj.children:
            if isinstance(child, Ref):
                out.append("%s { %s }\n" % (pad, child.name))
            else:
                emit(child, depth + 1)
        out.append("%s}\n" % pad)

    for obj in objects:
        emit(obj, 0)
    body = "".join(out).encode("ascii")
    return finish(b"xof 0303tzip0032" if compressed else b"xof 0303txt 0032", body, compressed)


TOKEN_NAME, TOKEN_STRING, TOKEN_GUID, TOKEN_INTEGER_LIST, TOKEN_FLOAT_LIST = 1, 2, 5, 6, 7
TOKEN_OBRACE, TOKEN_CBRACE, TOKEN_SEMICOLON, TOKEN_TEMPLATE, TOKEN_WORD = 10, 11, 20, 31, 40


def w(token):
    return struct.pack("<H", token)


def name_token(text):
    return w(TOKEN_NAME) + struct.pack("<I", len(text)) + text.encode("ascii")


def write_binary(objects, float_size=4, compressed=False):
    out = bytearray()
    # One template, which the reader must step over.
    out += w(TOKEN_TEMPLATE) + name_token("XSkinMeshHeader") + w(TOKEN_OBRACE) + w(TOKEN_GUID) + bytes(16)
    for member in ("nMaxSkinWeightsPerVertex", "nMaxSkinWeightsPerFace", "nBones"):
        out += w(TOKEN_WORD) + name_token(member) + w(TOKEN_SEMICOLON)
    out += w(TOKEN_CBRACE)
    float_code = "<%d%s" % (0, "d" if float_size == 8 else "f")

    def emit(obj):
        nonlocal out
        out += name_token(obj.type)
        if obj.name:
            out += name_token(obj.name)
        out += w(TOKEN_OBRACE)
        for kind, values in obj.members:
            if kind == "s":
                out += w(TOKEN_STRING) + struct.pack("<I", len(values)) + values.encode("ascii") + w(TOKEN_SEMICOLON)
            elif kind == "i":
                out += w(TOKEN_INTEGER_LIST) + struct.pack("<I%dI" % len(values), len(values), *values)
            else:
                code = float_code.replace("0", str(len(values)))
                out += w(TOKEN_FLOAT_LIST) + struct.pack("<I", len(values)) + struct.pack(code, *values)
        for child in obj.children:
            if isinstance(child, Ref):
                out += w(TOKEN_OBRACE) + name_token(child.name) + w(TOKEN_CBRACE)
            else:
                emit(child)
        out += w(TOKEN_CBRACE)

    for obj in objects:
        emit(obj)
    bits = b"0064" if float_size == 8 else b"0032"
    header = (b"xof 0303bzip" if compressed else b"xof 0303bin ") + bits
    return finish(header, bytes(out), compressed)


def finish(header, body, compressed):
    if not compressed:
        return header + body
    # MSZIP: the whole size, then blocks of at most 32 KiB, each a raw deflate stream that may
    # refer back into the block before it.
    out = bytearray(header + struct.pack("<I", len(body) + 16))
    previous = b""
    for start in range(0, len(body), 32768):
        block = body[start:start + 32768]
        packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9, zlib.Z_DEFAULT_STRATEGY, previous) if previous \
            else zlib.compressobj(9, zlib.DEFLATED, -15)
        data = packer.compress(block) + packer.flush()
        out += struct.pack("<HH", len(block), len(data) + 2) + b"CK" + data
        previous = block
    return bytes(out)


# --- content ---------------------------------------------------------------------------------

IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def translation(x, y, z):
    return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]


def frame(name, matrix, children):
    return Obj("Frame", name, children=[Obj("FrameTransformMatrix", None, [("f", matrix)])] + children)


def material(name, rgba, texture=None):
    children = [Obj("TextureFilename", None, [("s", texture)])] if texture else []
    return Obj("Material", name, [("f", rgba), ("f", [10.0]), ("f", [0.2, 0.2, 0.2]), ("f", [0.0, 0.0, 0.0])],
               children)


def faces_members(faces):
    flat = [len(faces)]
    for face in faces:
        flat += [len(face)] + list(face)
    return ("i", flat)


def box(x0, y0, z0, x1, y1, z1):
    """Eight corners and six quads, outward and clockwise seen from outside."""
    corners = [(x, y, z) for y in (y0, y1) for z in (z0, z1) for x in (x0, x1)]
    quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    return corners, quads


def simple_mesh(name, corners, faces, colour):
    positions = [c for corner in corners for c in corner]
    return Obj("Mesh", name, [("i", [len(corners)]), ("f", positions), faces_members(faces)], [
        Obj("MeshMaterialList", None, [("i", [1, len(faces)]), ("i", [0] * len(faces))],
            [material(None, colour)]),
    ])


def rotation_z(degrees):
    """The quaternion of a turn about z for row vectors, as the file stores it: w first, and the
    conjugate (the files write the column-vector form)."""
    half = math.radians(degrees) / 2
    return [math.cos(half), 0.0, 0.0, -math.sin(half)]


def rotation_x(degrees):
    half = math.radians(degrees) / 2
    return [math.cos(half), -math.sin(half), 0.0, 0.0]


def key_list(key_type, keys):
    members = [("i", [key_type, len(keys)])]
    for tick, value in keys:
        members += [("i", [tick, len(value)]), ("f", value)]
    return members


def animation(name, target, rotation=None, position=None, scale=None):
    children = [Ref(target)]
    if rotation:
        children.append(Obj("AnimationKey", None, key_list(0, rotation)))
    if scale:
        children.append(Obj("AnimationKey", None, key_list(1, scale)))
    if position:
        children.append(Obj("AnimationKey", None, key_list(2, position)))
    return Obj("Animation", name, children=children)


def character():
    """A column from y = 0 to 2: the lower ring follows Hip, the upper ring Arm, the middle
    ring both by half. Each side has its own normal, so the loader splits shared corners."""
    rings = [0.0, 1.0, 2.0]
    square = [(-0.25, -0.25), (0.25, -0.25), (0.25, 0.25), (-0.25, 0.25)]
    corners = [(x, y, z) for y in rings for (x, z) in square]
    faces = []
    face_normals = []
    normals = [(0.0, 0.0, -1.0), (1.0, 0.0, 0.0), (0.0, 0.0, 1.0), (-1.0, 0.0, 0.0), (0.0, -1.0, 0.0),
               (0.0, 1.0, 0.0)]
    for ring in range(2):
        for side in range(4):
            a = ring * 4 + side
            b = ring * 4 + (side + 1) % 4
            faces.append((a, a + 4, b + 4, b))
            face_normals.append((side,) * 4)
    faces.append((3, 2, 1, 0))
    face_normals.append((4,) * 4)
    faces.append((8, 9, 10, 11))
    face_normals.append((5,) * 4)
    uvs = [v for (x, y, z) in corners for v in ((x + 0.25) * 2, 1.0 - y / 2)]
    mesh = Obj("Mesh", "ColumnMesh", [("i", [len(corners)]), ("f", [c for p in corners for c in p]),
                                      faces_members(faces)], [
        Obj("MeshNormals", None, [("i", [len(normals)]), ("f", [c for n in normals for c in n]),
                                  faces_members(face_normals)]),
        Obj("MeshTextureCoords", None, [("i", [len(corners)]), ("f", uvs)]),
        Obj("MeshMaterialList", None, [("i", [2, len(faces)]), ("i", [0] * 8 + [1, 1])],
            [material("Skin", [0.9, 0.6, 0.4, 1.0], "skin.dds"), Ref("Cap")]),
        Obj("XSkinMeshHeader", None, [("i", [2, 2, 2])]),
        Obj("SkinWeights", None, [("s", "Hip"), ("i", [8]), ("i", list(range(8))), ("f", [1.0] * 4 + [0.5] * 4),
                                  ("f", IDENTITY)]),
        Obj("SkinWeights", None, [("s", "Arm"), ("i", [8]), ("i", list(range(4, 12))),
                                  ("f", [0.5] * 4 + [1.0] * 4), ("f", translation(0, -1, 0))]),
    ])
    hierarchy = frame("Body", IDENTITY, [mesh, frame("Hip", IDENTITY, [frame("Arm", translation(0, 1, 0), [])])])
    wave = Obj("AnimationSet", "Wave", children=[
        animation("WaveArm", "Arm", rotation=[(0, rotation_z(0)), (50, rotation_z(90)), (100, rotation_z(0))]),
    ])
    walk = Obj("AnimationSet", "Walk", children=[
        animation("WalkHip", "Hip", position=[(0, [0.0, 0.0, 0.0]), (200, [1.0, 0.0, 0.0])]),
        animation("WalkArm", "Arm", scale=[(0, [1.0, 1.0, 1.0]), (200, [1.0, 2.0, 1.0])]),
    ])
    return [
        Obj("Header", None, [("i", [1, 0, 1])]),
        material("Cap", [0.2, 0.3, 0.9, 1.0]),
        Obj("AnimTicksPerSecond", None, [("i", [100])]),
        hierarchy, wave, walk,
    ]


def polygons():
    corners = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (1.3, 1.0, 0.0), (0.5, 1.6, 0.0), (-0.3, 1.0, 0.0),
               (2.0, 0.0, 0.0), (3.0, 0.0, 0.0), (3.0, 1.0, 0.0), (2.0, 1.0, 0.0),
               (4.0, 0.0, 0.0), (5.0, 0.0, 0.0), (4.5, 1.0, 0.0)]
    faces = [(0, 4, 3, 2, 1), (5, 8, 7, 6), (9, 11, 10)]
    return [frame("Shapes", IDENTITY, [simple_mesh("Polygons", corners, faces, [0.8, 0.8, 0.8, 1.0])])]


def props(animated):
    base_corners, base_quads = box(-1.0, 0.0, -1.0, 1.0, 0.5, 1.0)
    lid_corners, lid_quads = box(-1.0, 0.0, -1.0, 1.0, 0.1, 1.0)
    if animated:
        hierarchy = frame("Base", IDENTITY, [
            simple_mesh("BaseMesh", base_corners, base_quads, [0.5, 0.3, 0.1, 1.0]),
            frame("Lid", translation(0, 0.5, 1.0), [simple_mesh("LidMesh", lid_corners, lid_quads,
                                                                 [0.6, 0.4, 0.2, 1.0])]),
        ])
        opening = Obj("AnimationSet", "Open", children=[
            animation("OpenLid", "Lid", rotation=[(0, rotation_x(0)), (4800, rotation_x(-90))],
                      position=[(0, [0.0, 0.5, 1.0])]),
        ])
        # No AnimTicksPerSecond: the keys are in the default 4800 ticks a second.
        return [hierarchy, opening]
    return [
        frame("Left", translation(-2.0, 0.0, 0.0), [simple_mesh("LeftMesh", base_corners, base_quads,
                                                                [0.3, 0.6, 0.3, 1.0])]),
        frame("Right", translation(2.0, 0.0, 0.0), [simple_mesh("RightMesh", lid_corners, lid_quads,
                                                                [0.3, 0.3, 0.6, 1.0])]),
    ]


def main():
    outputs = {
        "Characters/sample/character.tms": write_text(character()),
        "Characters/sample/character_bin.tms": write_binary(character()),
        "Characters/sample/character_tzip.tms": write_text(character(), compressed=True),
        "Characters/sample/character_bzip.tms": write_binary(character(), compressed=True),
        "Characters/sample/character_f64.tms": write_binary(character(), float_size=8),
        "Map/props/polygons.tms": write_text(polygons()),
        "Map/props/rigid.tms": write_text(props(True)),
        "Map/props/static.tms": write_binary(props(False)),
    }
    write_files(content_root(), outputs)


if __name__ == "__main__":
    main()
