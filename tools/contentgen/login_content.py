#!/usr/bin/env python3
"""Writes the content the client needs from its start to the login page that the other
generators do not: the client version file patch.vn (version 1.2.003), the game logo
Localization/zh_cn/UI/Texture/gamelogo.rvo (PNG data of a 512 x 256 RGBA drawing of our own)
and the NPC and pet tables NPC.ini and Pet.ini under Localization/zh_cn/Settings/Sys/ (GBK,
CR LF), which the logo screen reads as it is entered.

patch.vn is the decimal text of the version, each byte XORed with the byte of VERSION_KEY at
its position modulo 8; the client holds the same key. The output is deterministic.

Usage: login_content.py [content-dir]   (default: content/ beside tools/)
"""
import math
import os
import struct
import sys
import zlib

VERSION = 1002003
VERSION_KEY = bytes((0xA7, 0xC3, 0x9E, 0xF1, 0x8B, 0xD5, 0xB2, 0xE9))

LOGO_WIDTH = 512
LOGO_HEIGHT = 256


def patch_vn(version):
    text = str(version).encode("ascii")
    assert len(text) <= 15
    return bytes(b ^ VERSION_KEY[i % 8] for i, b in enumerate(text))


def png(width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def inside_shield(x, y):
    """A shield 150 wide and 180 tall centred at (256, 118): straight top, curved point below."""
    dx = abs(x - 256)
    if y < 30 or y > 208 or dx > 75:
        return False
    if y <= 120:
        return True
    # The sides curve in to the point at the bottom.
    return dx <= 75 * math.sqrt(max(0.0, 1.0 - ((y - 120) / 88.0) ** 2))


def logo_pixels():
    pixels = bytearray(LOGO_WIDTH * LOGO_HEIGHT * 4)

    def put(x, y, colour):
        i = (y * LOGO_WIDTH + x) * 4
        pixels[i:i + 4] = bytes(colour)

    # Two spears crossed behind the shield: their heads stand out above its top corners and
    # their butts below its point, so they read as arms borne behind it, not as a cross over it.
    for sx, ex in ((150, 362), (362, 150)):
        length = 240
        for t in range(length):
            x = sx + (ex - sx) * t // length
            y = 6 + t * 234 // length
            if y >= LOGO_HEIGHT:
                break
            # A leaf-shaped head of steel on the first 34 rows, a wooden shaft after it.
            half = int(7 * math.sin(math.pi * t / 34)) + 1 if t < 34 else 2
            colour = (222, 226, 232, 255) if t < 34 else (128, 84, 44, 255)
            for w in range(-half - 1, half + 2):
                if 0 <= x + w < LOGO_WIDTH:
                    edge = abs(w) == half + 1
                    put(x + w, y, (60, 40, 24, 255) if edge else colour)
    for y in range(LOGO_HEIGHT):
        for x in range(LOGO_WIDTH):
            # The banner across the shield's middle.
            if 96 <= y <= 140 and 60 <= x <= 452:
                edge = y in (96, 97, 139, 140) or x in (60, 61, 451, 452)
                put(x, y, (205, 170, 90, 255) if edge else (120, 24, 28, 235))
            if inside_shield(x, y):
                rim = not all(inside_shield(x + ox, y + oy) for ox, oy in ((-4, 0), (4, 0), (0, -4), (0, 4)))
                if rim:
                    put(x, y, (214, 180, 96, 255))
                else:
                    shade = 40 + (y - 30) // 4
                    put(x, y, (20, 32, shade + 40, 250))
    # A star of eight points at the shield's heart.
    for y in range(140, 196):
        for x in range(228, 285):
            dx, dy = x - 256, y - 168
            r = math.hypot(dx, dy)
            angle = math.atan2(dy, dx)
            if r <= 12 + 14 * abs(math.cos(4 * angle)) ** 3:
                put(x, y, (250, 214, 110, 255))
    return pixels


NPC_INI = [
    "[npc_smith]", "MeshName=npc_smith.tms", "TextureName=npc_smith.rvo", "sex=1", "name=铁匠", "Shadow=1.2", "",
    "[npc_guard]", "MeshName=null", "sex=1", "avatar_body=2190", "avatar_hair=0", "avatar_mainhand=0",
    "name=卫兵", "Shadow=1.0", "",
    # Every key a definition can have, for a mesh NPC and an avatar NPC.
    "[npc_elder]", "MeshName=npc_smith.tms", "sex=1", "TextureName=npc_smith.rvo", "avatar_body=0", "avatar_hair=0",
    "avatar_cap=0", "avatar_circle=0", "avatar_head=0", "avatar_gloves=0", "avatar_boots=0", "avatar_leggins=0",
    "avatar_sleeves=0", "avatar_twohand=0", "avatar_bow=0", "avatar_mainhand=0", "avatar_shield=0",
    "avatar_assistant=0", "name=长老", "Shadow=1.3", "",
    "[npc_captain]", "MeshName=Null", "sex=1", "TextureName=npc_smith.rvo", "avatar_body=0", "avatar_hair=0",
    "avatar_cap=0", "avatar_circle=0", "avatar_head=0", "avatar_gloves=0", "avatar_boots=0", "avatar_leggins=0",
    "avatar_sleeves=0", "avatar_twohand=0", "avatar_bow=0", "avatar_mainhand=0", "avatar_shield=0",
    "avatar_assistant=0", "name=队长", "Shadow=1.1", "",
    # The town gate's warden, in armour: his scripted functions are the roads to the other town.
    "[npc_warden]", "MeshName=Null", "sex=1", "TextureName=npc_smith.rvo", "avatar_body=2190", "avatar_hair=0",
    "avatar_cap=2500", "avatar_circle=0", "avatar_head=0", "avatar_gloves=0", "avatar_boots=0", "avatar_leggins=0",
    "avatar_sleeves=0", "avatar_twohand=0", "avatar_bow=0", "avatar_mainhand=0", "avatar_shield=0",
    "avatar_assistant=0", "name=城门卫兵", "Shadow=1.1", "",
    # The server's talk answer carries an NPC's functions. The merchant sells, keeps the
    # warehouse, takes apprentices' masters and gives and takes back quests (0x127); the scribe
    # runs scripted functions only (0x200) with functions 1, 2 and 8 (0b1011).
    "; functions 0x127: Sell, Storage, MasterInvite, quests offered and taken back",
    "[npc_merchant]", "MeshName=npc_smith.tms", "TextureName=npc_smith.rvo", "sex=1", "name=商人", "Shadow=1.2", "",
    "; functions 0x200, scripted functions 0b1011",
    "[npc_scribe]", "MeshName=null", "sex=0", "avatar_body=2190", "avatar_hair=0", "avatar_mainhand=0",
    "name=书记官", "Shadow=1.0", "",
    # The scripted NPC whose functions open the function dialog.
    "[npc_alchemist]", "MeshName=npc_smith.tms", "TextureName=npc_smith.rvo", "sex=1", "name=炼金师", "Shadow=1.2", "",
]

PET_INI = [
    "[parameter]", "Count=2", "",
    "[0]", "Name=小狼", "MeshName=pet_wolf.tms", "TextureName=pet_wolf.rvo", "",
    "[1]", "Name=小鹰", "MeshName=pet_hawk.tms", "TextureName=pet_hawk.rvo", "",
]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "patch.vn"), "wb") as out:
        out.write(patch_vn(VERSION))
    texture = os.path.join(root, "Localization", "zh_cn", "UI", "Texture")
    os.makedirs(texture, exist_ok=True)
    with open(os.path.join(texture, "gamelogo.rvo"), "wb") as out:
        out.write(png(LOGO_WIDTH, LOGO_HEIGHT, logo_pixels()))
    sys_dir = os.path.join(root, "Localization", "zh_cn", "Settings", "Sys")
    os.makedirs(sys_dir, exist_ok=True)
    for name, lines in (("NPC.ini", NPC_INI), ("Pet.ini", PET_INI)):
        with open(os.path.join(sys_dir, name), "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


if __name__ == "__main__":
    main()
