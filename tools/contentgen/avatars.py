#!/usr/bin/env python3
"""Writes the character models the avatars are assembled from:

  Characters/base/male.tms, female.tms   17 skinned body pieces on one skeleton, in each sex's
                                         slot order, with every animation set a player plays
  Characters/<Sex>/<Sex>_<part>_<id>...  part meshes (.tms) and their textures (.rvo, 32-bit Targa)
  Characters/effect/<Sex>/...            the glows of id 0001
  Characters/female_body_2103.rvo        the skin shown when the avatars are off

Part meshes are rigid boxes placed in the model's space: they follow the bone of the body piece
whose animation they share. Every texture is as large as the skin rectangle it is copied into,
except Male/Female_head_0009.rvo, which is deliberately 32 x 64 for a 32 x 32 rectangle.
The role creation page's choices each have their part: the faces 0000 to 0004 (heads that differ
in eyes, brows and mouth) and the hairs style + colour, 0000 to 0074 (eight styles, 0 to 70 in
steps of 10, each a shape of its own, in five colours). Output is deterministic.

Usage: avatars.py [content-dir]   (default: content/ beside tools/)
"""
import struct

from content_files import content_root, write_files

from meshes import IDENTITY, Obj, animation, faces_members, frame, material, rotation_x, translation, write_binary
from sys_tables import ANCIENT_BLADE, ARMOUR, WEAPON_GROUPS, weapons

SKIN = 128

# Skin rectangles (left, top, right, bottom) by index, as the avatar code lays out the skin.
RECTS = [
    (0, 0, 64, 64), (64, 32, 96, 64), (64, 0, 96, 32), (48, 64, 64, 96), (32, 64, 48, 96),
    (96, 64, 128, 128), (96, 64, 128, 96), (96, 96, 128, 128), (96, 0, 128, 32), (96, 32, 128, 64),
    (96, 0, 128, 64), (16, 64, 32, 96), (0, 64, 16, 96), (64, 64, 96, 128), (0, 0, 64, 64),
    (64, 0, 128, 128), (64, 0, 128, 64), (64, 64, 128, 128),
]

# Bones: name, parent, offset from the parent in the bind pose.
BONES = [
    ("Pelvis", None, (0.0, 1.0, 0.0)),
    ("Chest", "Pelvis", (0.0, 0.5, 0.0)),
    ("Head", "Chest", (0.0, 0.5, 0.0)),
    ("LUpperArm", "Chest", (-0.3, 0.4, 0.0)),
    ("LForearm", "LUpperArm", (0.0, -0.35, 0.0)),
    ("LHand", "LForearm", (0.0, -0.35, 0.0)),
    ("RUpperArm", "Chest", (0.3, 0.4, 0.0)),
    ("RForearm", "RUpperArm", (0.0, -0.35, 0.0)),
    ("RHand", "RForearm", (0.0, -0.35, 0.0)),
    ("LThigh", "Pelvis", (-0.15, 0.0, 0.0)),
    ("LCalf", "LThigh", (0.0, -0.45, 0.0)),
    ("LFoot", "LCalf", (0.0, -0.45, 0.0)),
    ("RThigh", "Pelvis", (0.15, 0.0, 0.0)),
    ("RCalf", "RThigh", (0.0, -0.45, 0.0)),
    ("RFoot", "RCalf", (0.0, -0.45, 0.0)),
]


def bone_positions():
    where = {}
    for name, parent, (x, y, z) in BONES:
        px, py, pz = where[parent] if parent else (0.0, 0.0, 0.0)
        where[name] = (px + x, py + y, pz + z)
    return where


# Body pieces: key, bone, box half width and height, the sub-rectangle of the skin its faces map
# to. A height hangs the box below the bone; a pair (from, to) places it from that far below the
# bone to that far above: the chest reaches up to the shoulders and the neck, and the head
# starts below its bone, inside the chest's top, so that the body closes without a gap.
# Neighbouring pieces overlap where they meet, so no two of them share a width or a depth (see
# DEPTHS): faces of two boxes in one plane would fight over the same pixels, a comb of both
# colours along the chin, the wrists, the knees and the hips.
PIECES = {
    "lefthand": ("LHand", (0.05, 0.12), RECTS[3]),
    "leftforearm": ("LForearm", (0.06, 0.35), (0, 0, 16, 32)),
    "leftupperarm": ("LUpperArm", (0.07, 0.35), (16, 0, 32, 32)),
    "righthand": ("RHand", (0.05, 0.12), RECTS[3]),
    "rightforearm": ("RForearm", (0.06, 0.35), (32, 0, 48, 32)),
    "rightupperarm": ("RUpperArm", (0.07, 0.35), (48, 0, 64, 32)),
    "head": ("Head", (0.15, (0.08, 0.3)), RECTS[2]),
    "leftfoot": ("LFoot", (0.075, 0.1), RECTS[4]),
    "leftcalf": ("LCalf", (0.07, 0.45), (0, 32, 16, 64)),
    "leftthigh": ("LThigh", (0.08, 0.45), (16, 32, 32, 64)),
    "rightfoot": ("RFoot", (0.075, 0.1), RECTS[4]),
    "rightcalf": ("RCalf", (0.07, 0.45), (32, 32, 48, 64)),
    "rightthigh": ("RThigh", (0.08, 0.45), (48, 32, 64, 64)),
    "chest": ("Chest", (0.25, (0.5, 0.45)), (16, 16, 48, 48)),
    "skirtfront": ("Pelvis", (0.24, 0.25), (0, 48, 32, 64)),
    "skirtback": ("Pelvis", (0.24, 0.25), (32, 48, 64, 64)),
    "coxa": ("Pelvis", (0.2, 0.15), (16, 32, 48, 48)),
}

# Each piece's half depth: the chest deepest, so the chin and the hips end inside it, and along a
# limb each piece a little slimmer than the one it hangs from (the foot longer than the calf).
DEPTHS = {
    "head": 0.1, "chest": 0.12, "coxa": 0.11,
    "leftupperarm": 0.08, "rightupperarm": 0.08, "leftforearm": 0.07, "rightforearm": 0.07,
    "lefthand": 0.06, "righthand": 0.06,
    "leftthigh": 0.09, "rightthigh": 0.09, "leftcalf": 0.08, "rightcalf": 0.08,
    "leftfoot": 0.12, "rightfoot": 0.12,
}

MALE_ORDER = ["lefthand", "leftforearm", "leftupperarm", "righthand", "rightforearm", "rightupperarm", "head",
              "leftfoot", "leftcalf", "leftthigh", "rightfoot", "rightcalf", "rightthigh", "chest", "skirtfront",
              "skirtback", "coxa"]
FEMALE_ORDER = ["leftfoot", "leftcalf", "leftthigh", "rightfoot", "rightcalf", "rightthigh", "lefthand",
                "leftforearm", "leftupperarm", "righthand", "rightforearm", "rightupperarm", "head", "chest",
                "coxa", "skirtfront", "skirtback"]

PREFIXES = ["normal", "onehand", "twohands", "spear", "javelin", "bow", "staff"]
PREFIXED = ["stand_01", "run_00", "setout_00", "attack_01", "attack_02", "attack_03"]
PLAIN = ["die_00", "cast_00", "perform_00"]


def animation_names():
    return ["%s_%s" % (prefix, name) for prefix in PREFIXES for name in PREFIXED] + PLAIN


def piece_box(key, scale):
    bone, (hx, hy), _ = PIECES[key]
    bx, by, bz = bone_positions()[bone]
    hx *= scale
    depth = DEPTHS.get(key, 0.1) * scale
    y0, y1 = (by - hy[0], by + hy[1]) if isinstance(hy, tuple) else (by - hy, by)
    if key == "skirtfront":
        return (bx - hx, y0, bz - 0.2, bx + hx, y1, bz - 0.1)
    if key == "skirtback":
        return (bx - hx, y0, bz + 0.1, bx + hx, y1, bz + 0.2)
    return (bx - hx, y0, bz - depth, bx + hx, y1, bz + depth)


def box_mesh(name, bounds, rect, children=()):
    """A box whose corners map onto the skin rectangle: x across, y down. The corners sit on the
    centres of the rectangle's outer texels, not on its edges: the faces across the box (its top,
    foot and sides) read one row or column at the corners' coordinate, and on an edge they would
    read the neighbouring rectangle's texels in some places and their own in others, a comb of
    foreign colour along the chin, the cuffs and the hands."""
    x0, y0, z0, x1, y1, z1 = bounds
    corners = [(x, y, z) for y in (y0, y1) for z in (z0, z1) for x in (x0, x1)]
    quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    left, top, right, bottom = rect
    uvs = []
    for x, y, _ in corners:
        u = (left + 0.5 + (x - x0) / (x1 - x0) * (right - left - 1)) / SKIN
        v = (top + 0.5 + (y1 - y) / (y1 - y0) * (bottom - top - 1)) / SKIN
        uvs += [u, v]
    return Obj("Mesh", name, [("i", [len(corners)]), ("f", [c for p in corners for c in p]), faces_members(quads)], [
        Obj("MeshTextureCoords", None, [("i", [len(corners)]), ("f", uvs)]),
        Obj("MeshMaterialList", None, [("i", [1, len(quads)]), ("i", [0] * len(quads))],
            [material(None, [1.0, 1.0, 1.0, 1.0])]),
    ] + list(children))


def bone_frames(parent):
    children = [b for b in BONES if b[1] == parent]
    return [frame(name, translation(*offset), bone_frames(name)) for name, _, offset in children]


def base_model(order, scale):
    where = bone_positions()
    meshes = []
    for key in order:
        bone, _, rect = PIECES[key]
        bx, by, bz = where[bone]
        weights = Obj("SkinWeights", None, [("s", bone), ("i", [8]), ("i", list(range(8))), ("f", [1.0] * 8),
                                            ("f", translation(-bx, -by, -bz))])
        meshes.append(box_mesh(key, piece_box(key, scale), rect,
                               [Obj("XSkinMeshHeader", None, [("i", [1, 1, 1])]), weights]))
    sets = []
    for n, name in enumerate(animation_names()):
        # Each set swings the upper arms against each other, by its own angle.
        swing = 10.0 + 5.0 * (n % 7)
        sets.append(Obj("AnimationSet", name, children=[
            animation(None, "LUpperArm", rotation=[(0, rotation_x(0.0)), (40, rotation_x(swing)),
                                                   (80, rotation_x(0.0))]),
            animation(None, "RUpperArm", rotation=[(0, rotation_x(0.0)), (40, rotation_x(-swing)),
                                                   (80, rotation_x(0.0))]),
        ]))
    return [Obj("Header", None, [("i", [1, 0, 1])]), Obj("AnimTicksPerSecond", None, [("i", [100])]),
            frame("Body", IDENTITY, meshes + bone_frames(None))] + sets


def part_mesh(name, bounds, rect):
    return write_binary([Obj("Header", None, [("i", [1, 0, 1])]), frame("Part", IDENTITY, [box_mesh(name, bounds, rect)])])


def grow(bounds, by):
    x0, y0, z0, x1, y1, z1 = bounds
    return (x0 - by, y0 - by, z0 - by, x1 + by, y1 + by, z1 + by)


def tga(width, height, pixel):
    """An uncompressed 32-bit Targa image, top row first: a part texture is read again every time a
    model puts the part on, and this is the form the loader reads fastest."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    texels = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b, a = pixel(x, y)
            texels += bytes((b, g, r, a))
    return header + bytes(texels)


def painted(width, height, colour_at, band=16):
    """Smooth painted colours: each texel the colour its place asks for, lit from above (darker
    towards the foot) and rounded across each band as wide as a limb's rectangle, so that a box
    reads as a lit limb and not as a flat tile."""

    def pixel(x, y):
        r, g, b = colour_at(x, y)
        down = (y + 0.5) / height
        across = (x % band + 0.5) / band
        shade = (1.08 - 0.22 * down) * (1.0 - 0.18 * (2 * across - 1) ** 2)
        return tuple(max(0, min(255, int(round(c * shade)))) for c in (r, g, b)) + (255,)

    return tga(width, height, pixel)


def plain(colour, width, height, band=16):
    return painted(width, height, lambda x, y: colour, band)


# Each sex's colours: skin, hair, the plain clothes' tunic, trousers and belt, the leather of
# gloves and boots, and the armour's steel and cloth.
PALETTES = {
    "Male": {"skin": (214, 168, 130), "hair": (92, 60, 34), "eyes": (40, 32, 28), "tunic": (150, 112, 70),
             "trousers": (92, 80, 64), "belt": (70, 46, 28), "leather": (120, 82, 48), "boots": (74, 50, 32),
             "steel": (168, 172, 180), "cloth": (150, 40, 36)},
    "Female": {"skin": (226, 184, 150), "hair": (150, 92, 42), "eyes": (52, 40, 36), "tunic": (96, 130, 150),
               "trousers": (104, 92, 80), "belt": (84, 58, 36), "leather": (132, 92, 56), "boots": (84, 58, 38),
               "steel": (176, 176, 188), "cloth": (60, 92, 150)},
}


def body_texture(top, bottom, belt):
    """The 64 x 64 corner of the skin that the body's pieces read: the arms' rows (0 to 32) and
    the chest's upper half in the top colour, the legs and the hips in the bottom colour. The
    rows just above the middle are a belt across the chest and the cuffs of the sleeves; the legs
    start below them, so no band crosses a knee."""

    def colour(x, y):
        if 28 <= y < 32:
            return belt
        return top if y < 32 else bottom

    return painted(64, 64, colour)


def head_texture(colours, width, height):
    """A face: hair over the brow, two eyes and a mouth on the skin, in the top 32 rows (a taller
    texture repeats the skin below them)."""

    def colour(x, y):
        y = y % 32 if y >= 32 else y
        if y < 7:
            return colours["hair"]
        if 13 <= y < 16 and (9 <= x < 13 or 19 <= x < 23):
            return colours["eyes"]
        if 22 <= y < 24 and 13 <= x < 19:
            return tuple(int(c * 0.75) for c in colours["skin"])
        return colours["skin"]

    return painted(width, height, colour, 32)


# The faces 1 to 4 after face 0 (the head_texture's): the rows of the eyes, their width, the
# brows' row (None: no brows), the mouth's columns and its shade, and whether a beard (male) or
# cheeks (female) show.
FACES = [
    (13, 4, None, (13, 19), 0.75, False),
    (12, 3, 9, (12, 20), 0.6, False),
    (14, 5, 10, (14, 18), 0.85, True),
    (13, 3, 8, (11, 21), 0.5, True),
    (15, 4, 11, (13, 19), 0.7, False),
]

# The hair's colours after colour 0 (each sex's own): black, fair, red and grey.
HAIR_COLOURS = [None, (34, 30, 32), (222, 192, 112), (168, 62, 30), (172, 172, 178)]


def face_texture(colours, face, sex, width, height):
    """A face of the role creation's choice: face 0 is head_texture's."""
    eyes_row, eye_width, brows_row, (mouth_left, mouth_right), mouth_shade, marked = FACES[face]

    def colour(x, y):
        y = y % 32 if y >= 32 else y
        if y < 7:
            return colours["hair"]
        left_eye = 11 - eye_width // 2 <= x < 11 - eye_width // 2 + eye_width
        right_eye = 21 - eye_width // 2 <= x < 21 - eye_width // 2 + eye_width
        if eyes_row <= y < eyes_row + 3 and (left_eye or right_eye):
            return colours["eyes"]
        if brows_row is not None and brows_row <= y < brows_row + 2 and (8 <= x < 14 or 18 <= x < 24):
            return colours["hair"]
        if 22 <= y < 24 and mouth_left <= x < mouth_right:
            return tuple(int(c * mouth_shade) for c in colours["skin"])
        if marked and sex == "Male" and y >= 24 and 8 <= x < 24:
            return colours["hair"]
        if marked and sex == "Female" and 18 <= y < 21 and (6 <= x < 10 or 22 <= x < 26):
            return (224, 128, 128)
        return colours["skin"]

    return painted(width, height, colour, 32)


def hair_boxes(style, head):
    """The hair's two boxes of a style, top and bottom: style 0 a cap and a short back, then a tall
    top, a long back, a back to the shoulders, a close crop, a wide top, a tail and a bob."""
    hx, hy, hz = head
    top = [hx - 0.18, hy + 0.2, hz - 0.18, hx + 0.18, hy + 0.36, hz + 0.18]
    bottom = [hx - 0.18, hy, hz + 0.1, hx + 0.18, hy + 0.25, hz + 0.18]
    if style == 1:
        top[4] = hy + 0.5
    elif style == 2:
        bottom[1] = hy - 0.2
    elif style == 3:
        bottom[1] = hy - 0.45
        bottom[5] = hz + 0.2
    elif style == 4:
        top[1], top[4] = hy + 0.26, hy + 0.32
        bottom[1] = hy + 0.12
    elif style == 5:
        top[0], top[3], top[4] = hx - 0.25, hx + 0.25, hy + 0.4
    elif style == 6:
        bottom = [hx - 0.05, hy - 0.4, hz + 0.18, hx + 0.05, hy + 0.28, hz + 0.26]
    elif style == 7:
        bottom = [hx - 0.19, hy - 0.02, hz - 0.06, hx + 0.19, hy + 0.26, hz + 0.19]
    return tuple(top), tuple(bottom)


def glow_texture(colour, width, height):
    """A soft glow, brightest along its middle."""

    def pixel(x, y):
        across = abs((x + 0.5) / width * 2 - 1)
        strength = 0.55 + 0.45 * (1 - across * across)
        return tuple(int(c * strength) for c in colour) + (255,)

    return tga(width, height, pixel)


def size_of(index):
    left, top, right, bottom = RECTS[index]
    return right - left, bottom - top


# The body's part meshes: the file name's suffix and the body piece each one covers.
BODY_FILES = [("upperarmleft", "leftupperarm"), ("upperarmright", "rightupperarm"), ("forearmleft", "leftforearm"),
              ("forearmright", "rightforearm"), ("chest", "chest"), ("skirtedgefront", "skirtfront"),
              ("skirtedgeback", "skirtback"), ("coxa", "coxa"), ("calfleft", "leftcalf"), ("calfright", "rightcalf"),
              ("thighleft", "leftthigh"), ("thighright", "rightthigh")]


def sex_parts(sex, scale):
    """(relative path, bytes) of every part file of one sex."""
    directory = "Characters/%s/" % sex
    files = {}
    colours = PALETTES[sex]

    def mesh(name, bounds, rect):
        files[directory + name + ".tms"] = part_mesh(name, bounds, rect)

    def texture(name, image):
        files[directory + name + ".rvo"] = image

    def box(key, by=0.02):
        return grow(piece_box(key, scale), by)

    def sized(rect_index, colour, band=16):
        width, height = size_of(rect_index)
        return plain(colour, width, height, band)

    where = bone_positions()
    for part_id in range(len(FACES)):
        stem = "%s_head_%04d" % (sex, part_id)
        mesh(stem, box("head"), RECTS[2])
        texture(stem, head_texture(colours, 32, 32) if part_id == 0 else face_texture(colours, part_id, sex, 32, 32))
    # Head 0009's texture is twice as high as its rectangle.
    stem = "%s_head_0009" % sex
    mesh(stem, box("head"), RECTS[2])
    texture(stem, head_texture(colours, 32, 64))
    hx, hy, hz = where["Head"]
    for style in range(8):
        # Wider than the dressed head (0.17 to a side), so that the hair's sides are not the head's.
        top, bottom = hair_boxes(style, (hx, hy, hz))
        for shade, colour in enumerate(HAIR_COLOURS):
            stem = "%s_hair_%04d" % (sex, 10 * style + shade)
            mesh(stem + "_top", top, RECTS[8])
            mesh(stem + "_bottom", bottom, RECTS[9])
            texture(stem, sized(10, colour or colours["hair"], 32))
    for kind, left, right, rect, colour in (("gloves", "lefthand", "righthand", 3, colours["leather"]),
                                            ("boots", "leftfoot", "rightfoot", 4, colours["boots"])):
        stem = "%s_%s_0000" % (sex, kind)
        mesh(stem + "_left", box(left), RECTS[rect])
        mesh(stem + "_right", box(right), RECTS[rect])
        texture(stem, sized(rect, colour))
    # Body 0000 is plain clothes, body 2190 armour over cloth.
    for part_id, top, bottom in ((0, colours["tunic"], colours["trousers"]), (2190, colours["steel"], colours["cloth"])):
        stem = "%s_body_%04d" % (sex, part_id)
        for suffix, key in BODY_FILES:
            mesh(stem + "_" + suffix, box(key), PIECES[key][2])
        texture(stem, body_texture(top, bottom, colours["belt"]))
    stem = "%s_back_2190" % sex
    cx, cy, cz = where["Chest"]
    mesh(stem, (cx - 0.3, cy - 0.6, cz + 0.15, cx + 0.3, cy + 0.4, cz + 0.2), RECTS[13])
    texture(stem, sized(13, colours["cloth"], 32))
    for kind, left, right, rect in (("sleeves", "leftforearm", "rightforearm", 12),
                                    ("leggins", "leftcalf", "rightcalf", 11)):
        stem = "%s_%s_2190" % (sex, kind)
        mesh(stem + "_left", box(left, 0.04), RECTS[rect])
        mesh(stem + "_right", box(right, 0.04), RECTS[rect])
        texture(stem, sized(rect, colours["steel"]))
    stem = "%s_cap_2500" % sex
    mesh(stem, (hx - 0.2, hy + 0.25, hz - 0.2, hx + 0.2, hy + 0.4, hz + 0.2), RECTS[1])
    texture(stem, sized(1, colours["steel"], 32))
    rx, ry, rz = where["RHand"]
    lx, ly, lz = where["LHand"]
    stem = "%s_weapononehand_1101" % sex
    mesh(stem + "_right", (rx - 0.03, ry - 0.1, rz - 0.6, rx + 0.03, ry - 0.05, rz + 0.1), RECTS[6])
    mesh(stem + "_left", (lx - 0.03, ly - 0.1, lz - 0.6, lx + 0.03, ly - 0.05, lz + 0.1), RECTS[7])
    texture(stem, sized(6, (196, 200, 208), 32))
    for part_id, colour in ((1102, (188, 190, 200)), (1103, (200, 176, 120))):
        stem = "%s_weapontwohand_%04d" % (sex, part_id)
        mesh(stem, (rx - 0.04, ry - 0.1, rz - 1.0, rx + 0.04, ry - 0.04, rz + 0.2), RECTS[5])
        texture(stem, sized(5, colour, 32))
    stem = "%s_shield_2201" % sex
    mesh(stem, (lx - 0.12, ly - 0.2, lz - 0.25, lx - 0.08, ly + 0.3, lz + 0.25), RECTS[7])
    texture(stem, sized(7, (128, 92, 56), 32))
    files.update(worn_item_parts(sex, scale))
    return files


# The weapons' colours by group (the grades lighten them) and how far a blade or shaft reaches
# ahead of the hand.
WEAPON_LOOKS = {
    "Swords": ((196, 200, 208), 0.6), "TwoHandsSwords": ((184, 188, 200), 1.0), "Axes": ((150, 120, 96), 0.5),
    "Spears": ((170, 140, 100), 1.3), "Javelins": ((160, 150, 120), 0.8), "Bows": ((140, 96, 56), 0.9),
    "Staffs": ((120, 84, 150), 1.1),
}
TWO_HANDED = 1

# The armours' colours by slot type, the belt's across a body.
ARMOUR_COLOURS = {"head": (130, 96, 60), "armor": (120, 124, 136), "cloth": (200, 190, 160), "glove": (170, 150, 120),
                  "cuff": (150, 154, 164), "shoes": (96, 66, 40), "leggins": (140, 144, 156), "shield": (110, 84, 56)}


def lighter(colour, grade):
    return tuple(max(0, min(255, c + 24 * grade)) for c in colour)


def worn_item_parts(sex, scale):
    """The parts of every weapon and armour of the item table whose equipment position the avatar
    dresses: the file names carry the item's id, as the avatar looks them up."""
    directory = "Characters/%s/" % sex
    files = {}
    where = bone_positions()
    rx, ry, rz = where["RHand"]
    lx, ly, lz = where["LHand"]
    hx, hy, hz = where["Head"]

    def mesh(name, bounds, rect):
        files[directory + name + ".tms"] = part_mesh(name, bounds, rect)

    def texture(name, rect_index, colour, band=32):
        width, height = size_of(rect_index)
        files[directory + name + ".rvo"] = plain(colour, width, height, band)

    def box(key, by=0.02):
        return grow(piece_box(key, scale), by)

    blades = [(item_id, WEAPON_GROUPS[group], grade) for item_id, _, group, grade in weapons()]
    blades.append((ANCIENT_BLADE, ("TwoHandsSwords", 20, TWO_HANDED), 2))
    for item_id, (group, _, hand, *_rest), grade in blades:
        colour, reach = WEAPON_LOOKS[group]
        colour = lighter(colour, grade)
        if hand == TWO_HANDED:
            stem = "%s_weapontwohand_%04d" % (sex, item_id)
            mesh(stem, (rx - 0.04, ry - 0.1, rz - reach, rx + 0.04, ry - 0.04, rz + 0.2), RECTS[5])
            texture(stem, 5, colour)
            continue
        # Held in either hand: a one-hand weapon reads one texture for both.
        stem = "%s_weapononehand_%04d" % (sex, item_id)
        mesh(stem + "_right", (rx - 0.03, ry - 0.1, rz - reach, rx + 0.03, ry - 0.05, rz + 0.1), RECTS[6])
        mesh(stem + "_left", (lx - 0.03, ly - 0.1, lz - reach, lx + 0.03, ly - 0.05, lz + 0.1), RECTS[7])
        texture(stem, 6, colour)

    for n, (_, slot, _, extra) in enumerate(ARMOUR):
        item_id = 2001 + n
        colour = ARMOUR_COLOURS.get(slot)
        if slot == "head" and ("Hair", 1) in extra:
            stem = "%s_cap_%04d" % (sex, item_id)
            mesh(stem, (hx - 0.2, hy + 0.22, hz - 0.2, hx + 0.2, hy + 0.38, hz + 0.2), RECTS[1])
            texture(stem, 1, colour)
        elif slot in ("armor", "cloth"):
            stem = "%s_body_%04d" % (sex, item_id)
            for suffix, key in BODY_FILES:
                mesh(stem + "_" + suffix, box(key), PIECES[key][2])
            files[directory + stem + ".rvo"] = body_texture(colour, lighter(colour, -2), (70, 46, 28))
        elif slot in ("glove", "shoes", "cuff", "leggins"):
            kind, left, right, rect, by = {"glove": ("gloves", "lefthand", "righthand", 3, 0.02),
                                           "shoes": ("boots", "leftfoot", "rightfoot", 4, 0.02),
                                           "cuff": ("sleeves", "leftforearm", "rightforearm", 12, 0.04),
                                           "leggins": ("leggins", "leftcalf", "rightcalf", 11, 0.04)}[slot]
            stem = "%s_%s_%04d" % (sex, kind, item_id)
            mesh(stem + "_left", box(left, by), RECTS[rect])
            mesh(stem + "_right", box(right, by), RECTS[rect])
            texture(stem, rect, colour, 16)
        elif slot == "shield":
            stem = "%s_shield_%04d" % (sex, item_id)
            mesh(stem, (lx - 0.12, ly - 0.22, lz - 0.22, lx - 0.08, ly + 0.26, lz + 0.22), RECTS[7])
            texture(stem, 7, colour)
    return files


# The glows' colours: the body's, the two-hand weapon's and the one-hand weapon's.
GLOWS = [(120, 200, 255), (255, 190, 90), (150, 255, 170)]


def sex_glows(sex, scale):
    directory = "Characters/effect/%s/" % sex
    files = {}
    cx, cy, cz = bone_positions()["Chest"]
    rx, ry, rz = bone_positions()["RHand"]
    glows = [
        ("%s_body_effect_0001_%d", "%s_body_effect_0001", (cx - 0.3, cy - 0.5, cz - 0.2, cx + 0.3, cy + 0.4, cz + 0.2),
         14),
        ("%s_weapontwohand_effect_0001_%d", "%s_weapontwohand_effect_0001",
         (rx - 0.06, ry - 0.12, rz - 1.05, rx + 0.06, ry - 0.02, rz + 0.25), 15),
        ("%s_weapononehand_effect_0001_right_%d", "%s_weapononehand_effect_0001",
         (rx - 0.05, ry - 0.12, rz - 0.65, rx + 0.05, ry - 0.03, rz + 0.15), 16),
    ]
    for n, (mesh_pattern, texture_pattern, bounds, rect) in enumerate(glows):
        for i in range(3):
            name = mesh_pattern % (sex, i)
            files[directory + name + ".tms"] = part_mesh(name, grow(bounds, 0.02 * i * scale), RECTS[rect])
        width, height = size_of(rect)
        files[directory + texture_pattern % sex + ".rvo"] = glow_texture(GLOWS[n], width, height)
    return files


def default_skin():
    """The bare body's skin: the skin colour everywhere, shaded as the parts are."""
    return plain(PALETTES["Female"]["skin"], SKIN, SKIN)


def outputs():
    files = {
        "Characters/base/male.tms": write_binary(base_model(MALE_ORDER, 1.0)),
        "Characters/base/female.tms": write_binary(base_model(FEMALE_ORDER, 0.9)),
        "Characters/female_body_2103.rvo": default_skin(),
    }
    for sex, scale in (("Male", 1.0), ("Female", 0.9)):
        files.update(sex_parts(sex, scale))
        files.update(sex_glows(sex, scale))
    return files


def main():
    write_files(content_root(), outputs())


if __name__ == "__main__":
    main()
