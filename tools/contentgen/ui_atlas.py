#!/usr/bin/env python3
"""Writes the widget atlas Localization/zh_cn/UI/Texture/main.rvo: PNG data of a 1024 x 1024
RGBA image holding flat drawings of the GUI's widget cells and the role pages' emblems.

Every cell is placed from CELLS below, the one table of positions that layouts and tests
name. A strip of several image states stacks its cells downwards, each as high as the first
(buttons: normal, hovered, pressed, disabled; check boxes: unchecked, checked, disabled).
The widgets fill the top left 256 x 256 (the tooltip's frame among them), the settings panel's
pieces the strip right of it; the list box and the system bar lie further down (x 256, y 300 on),
clear of the widgets whose images reach past their cells; the emblems sit where the role pages
look for them, further out, which is why the image is as large as it is.
The world map's player icon frames are copied from their cells into files of their own.
The output is deterministic: the same table always gives the same bytes.

Usage: ui_atlas.py [content-dir]   (default: content/ beside tools/)
"""
import os
import struct
import sys
import zlib

SIZE = 1024

# name: (left, top, width, height, states stacked downwards)
CELLS = {
    "button": (0, 0, 80, 24, 4),
    # The same four states for buttons 20 pixels high: a button shows the state cell of its own
    # height, counted down from its texture position.
    "button20": (700, 164, 80, 20, 4),
    "close": (80, 0, 16, 16, 4),
    "check": (96, 0, 16, 16, 3),
    "thumb": (112, 0, 16, 16, 4),
    # Short enough to end above the band that the list rows read.
    "scroll_track": (128, 0, 16, 96, 1),
    # The track of the lists' and panes' scroll bars, which read as many rows of the atlas as
    # they are tall: long enough for the tallest track of the layouts (394 rows).
    "scroll_track_long": (968, 556, 16, 460, 1),
    "scroll_track_horizontal": (0, 160, 128, 16, 1),
    # The frame block: 7-pixel corners around one-pixel edges and a one-pixel body.
    "frame_top_left": (144, 0, 7, 7, 1),
    "frame_top": (151, 0, 1, 7, 1),
    "frame_top_right": (152, 0, 7, 7, 1),
    "frame_left": (144, 7, 7, 1, 1),
    "frame_body": (151, 7, 1, 1, 1),
    "frame_right": (152, 7, 7, 1, 1),
    "frame_bottom_left": (144, 8, 7, 7, 1),
    "frame_bottom": (151, 8, 1, 7, 1),
    "frame_bottom_right": (152, 8, 7, 7, 1),
    # A row reads as many columns of its cell as it is wide: the band runs as wide as the widest
    # list of the layouts (the server list's rows, 340 pixels). It lies clear of every other cell,
    # with nothing under it down to the target window's backdrop, so that a tall row's highlight
    # reads nothing else (the speech bubble's one-pixel body at 280, 120, whose place is fixed,
    # showed as a dot on wide rows where the band lay before).
    "list_item": (0, 828, 512, 18, 2),
    # The highlight of the tall rows of goods (the mall's, 524 x 64, and the stalls'), one colour
    # all the way down, where the band above gives a row taller than its 18-pixel states two.
    "goods_row": (480, 424, 528, 64, 1),
    "edit": (0, 136, 128, 20, 1),
    # Tab buttons: normal, hovered, active (pressed), disabled.
    "tab": (160, 0, 64, 20, 4),
    # The same four states for tabs that are labelled only while their page holds something (the
    # shop's and the mall's goods pages): only the active tab has a face, the others are their
    # bare label, so that a page left empty shows nothing at all; the window draws one rule under
    # the whole row itself.
    "tab_label": (632, 86, 64, 20, 4),
    # A list box of 128-pixel rows beside a 16-pixel scroll bar, four 20-pixel rows high.
    "list": (256, 300, 144, 80, 1),
    "edit_multiline": (720, 300, 96, 40, 1),
    # The role list's rows: a frame around a small camp emblem.
    "emblem_frame": (42, 671, 48, 48, 1),
    "row_camp_athens": (856, 790, 39, 39, 1),
    "row_camp_sparta": (898, 790, 39, 39, 1),
    # The creation page's title emblems, one row of camps and professions.
    "camp_athens": (856, 831, 42, 42, 1),
    "camp_sparta": (898, 831, 42, 42, 1),
    "metier_warrior": (688, 831, 42, 42, 1),
    "metier_spearman": (730, 831, 42, 42, 1),
    "metier_flamen": (772, 831, 42, 42, 1),
    "metier_mage": (814, 831, 42, 42, 1),
    # The hover tooltip's frame, at the cells its window asks for: 7-pixel corners, one-pixel
    # edges and a one-pixel body that is the top left corner's innermost pixel.
    "tooltip_top_left": (110, 204, 7, 7, 1),
    "tooltip_top_right": (120, 204, 7, 7, 1),
    "tooltip_bottom_left": (110, 214, 7, 7, 1),
    "tooltip_bottom_right": (120, 214, 7, 7, 1),
    "tooltip_top": (130, 205, 1, 7, 1),
    "tooltip_bottom": (130, 215, 1, 7, 1),
    "tooltip_left": (110, 224, 7, 1, 1),
    "tooltip_right": (120, 224, 7, 1, 1),
    "tooltip_body": (116, 210, 1, 1, 1),
    # The system bar: its backdrop, its nine window buttons, the request, mall and level-up
    # buttons, each with the four button states.
    "sysbar_back": (256, 380, 460, 40, 1),
    "sysbar_personal": (256, 420, 32, 32, 4),
    "sysbar_bags": (288, 420, 32, 32, 4),
    "sysbar_skill": (320, 420, 32, 32, 4),
    "sysbar_quest": (352, 420, 32, 32, 4),
    "sysbar_relation": (384, 420, 32, 32, 4),
    "sysbar_guild": (416, 420, 32, 32, 4),
    "sysbar_system": (448, 420, 32, 32, 4),
    "sysbar_help": (96, 700, 32, 32, 4),
    "sysbar_forge": (128, 700, 32, 32, 4),
    "sysbar_request": (160, 700, 32, 32, 4),
    "sysbar_mall": (192, 700, 64, 32, 4),
    "sysbar_levelup": (912, 0, 32, 32, 4),
    # The settings panel: the volume arrows (normal, hovered, pressed, disabled) and the one-pixel
    # slice of the volume track that the panel stretches along the bar.
    "arrow_left": (256, 0, 16, 16, 4),
    "arrow_right": (272, 0, 16, 16, 4),
    "volume_track": (288, 0, 1, 8, 1),
    # The map markers at the cells the maps ask for: 12-pixel marks for the main player, NPCs and
    # team members, 8-pixel dots for monsters and players by camp.
    "marker_player": (162, 186, 12, 12, 1),
    "marker_npc": (162, 198, 12, 12, 1),
    "marker_team": (162, 210, 12, 12, 1),
    "marker_monster": (164, 222, 8, 8, 1),
    "marker_same_camp_monster": (260, 226, 8, 8, 1),
    "marker_other_camp_monster": (260, 234, 8, 8, 1),
    "marker_same_camp_player": (268, 226, 8, 8, 1),
    "marker_other_camp_player": (268, 234, 8, 8, 1),
    # The world map's player icon: four frames of a ring pulsing out around a gold arrow, also
    # written one file per frame (UI/Texture/MinMap/playericon0.rvo to 3), which the icon plays.
    "player_icon": (960, 0, 50, 50, 4),
    # The forge window's slot: a sunken 36-pixel square that an item icon covers.
    "forge_slot": (820, 300, 36, 36, 1),
    # The forge window's emblem beside its title, a small hammer that the window scales up.
    "forge_emblem": (990, 560, 10, 8, 1),
    # The bags window: its background at half size (the window doubles it), the slot frame of
    # bag and equipment buttons, the gold strip over the money and the slice behind each amount
    # (both stretched by the window).
    "bags_back": (256, 560, 133, 241, 1),
    "bag_slot": (400, 560, 38, 38, 4),
    "bags_strip": (440, 560, 1, 2, 1),
    "bags_money": (444, 560, 4, 20, 1),
    # The field behind the bound gold, which the window does not stretch: the money's field, at
    # least as wide as the bound gold's element reads it.
    "bags_bound_gold": (736, 44, 140, 20, 1),
    # The skill window's passive tree: a node's frame around its 36-pixel icon, the shade over a
    # node that cannot be learned, the learn button (four states) and the arrows between nodes;
    # the one-pixel slice of the list and tree panels' backdrop, which the window stretches 397 times
    # downwards.
    "skill_node_frame": (800, 0, 40, 40, 1),
    "skill_shade": (684, 0, 36, 36, 1),
    "skill_learn": (720, 0, 16, 16, 4),
    "skill_arrow_down": (740, 0, 12, 28, 1),
    "skill_arrow_right": (756, 0, 28, 12, 1),
    "skill_panel": (640, 80, 240, 1, 1),
    # A rule across a window: a dim gold line over its shadow, as wide as the widest that reads
    # it whole (the skill window's lines above and below its points, the NPC talk's under the
    # words); the rules under the shop's and the mall's tab rows are longer and read it in pieces.
    "rule": (600, 70, 300, 2, 1),
    # The target window: its backdrop, the portrait button (four states) that opens the menu, the
    # HP bar's track and its fill (the window narrows the fill's cell), and the two camp marks.
    "target_back": (0, 896, 200, 60, 1),
    "target_portrait": (200, 896, 44, 30, 4),
    "target_hp_track": (0, 960, 140, 12, 1),
    "target_hp_fill": (0, 976, 140, 12, 1),
    "target_camp_athens": (248, 896, 16, 16, 1),
    "target_camp_sparta": (264, 896, 16, 16, 1),
    # The status bars: the portrait frame's backdrop with the sunken tracks of its three gauges,
    # the gauges' fills (as wide as the tracks' insides; a gauge shows the part of its fill that
    # its value reaches), the team leader's crown; the experience bar's backdrop and fill; the
    # casting bar's backdrop and fill.
    "status_back": (0, 256, 240, 84, 1),
    "status_hp": (0, 344, 176, 14, 1),
    "status_mp": (0, 358, 176, 14, 1),
    "status_skill_exp": (0, 372, 176, 8, 1),
    "status_leader": (192, 344, 16, 16, 1),
    "exp_back": (0, 384, 256, 16, 1),
    "exp_fill": (0, 400, 248, 8, 1),
    "intone_back": (0, 448, 208, 24, 1),
    "intone_fill": (0, 436, 200, 12, 1),
    # The quest windows: the highlight of a quest log row (where the rows ask for it; the
    # relation rows' highlight overlaps it and is painted in the same colour), the reward slots
    # (unchecked, checked, disabled), the one-pixel backdrop slice the windows stretch and the
    # two-pixel separator they widen.
    "quest_highlight": (444, 0, 233, 30, 1),
    "quest_reward_slot": (288, 896, 40, 40, 3),
    "quest_slice": (336, 896, 300, 1, 1),
    "quest_separator": (640, 896, 1, 2, 1),
    # The chat: the history's scroll background, its paging and jump buttons, the edit line's
    # back, caret mark and whisper partition, and the channel label; right of x 420 and below
    # y 128, clear of the list rows' and edits' images, which reach past their cells.
    "chat_scroll_top": (492, 140, 16, 8, 1),
    "chat_scroll_middle": (492, 150, 16, 4, 1),
    "chat_scroll_bottom": (492, 156, 16, 8, 1),
    "chat_page_up": (420, 140, 23, 21, 4),
    "chat_page_down": (444, 140, 23, 21, 4),
    "chat_jump": (468, 140, 23, 21, 4),
    "chat_edit_back": (512, 140, 1, 24, 1),
    "chat_cursor_back": (516, 140, 18, 18, 1),
    "chat_partition": (536, 140, 4, 20, 1),
    "chat_label": (588, 128, 44, 24, 4),
    # The speech bubbles' frame: 4-pixel corners and edges around a one-pixel body, the body
    # of style 1 apart, and the tail under the frame.
    "bubble_top_left": (78, 410, 4, 4, 1),
    "bubble_top": (85, 410, 1, 4, 1),
    "bubble_top_right": (89, 410, 4, 4, 1),
    "bubble_left": (78, 418, 4, 1, 1),
    "bubble_body": (85, 418, 1, 1, 1),
    "bubble_right": (88, 418, 4, 1, 1),
    "bubble_bottom_left": (78, 420, 4, 4, 1),
    "bubble_bottom": (85, 420, 1, 4, 1),
    "bubble_bottom_right": (88, 420, 4, 4, 1),
    "bubble_body_style1": (280, 120, 1, 1, 1),
    "bubble_tail": (78, 426, 17, 6, 1),
    # The team window: a member frame's backdrop with the sunken track of its bar, the bar's fill
    # (the window narrows its cell) and the four professions' icons where the window asks for them.
    "team_back": (0, 480, 176, 52, 1),
    "team_bar_fill": (64, 540, 120, 12, 1),
    "team_profession_0": (689, 790, 40, 40, 1),
    "team_profession_1": (731, 790, 40, 40, 1),
    "team_profession_2": (773, 790, 40, 40, 1),
    "team_profession_3": (815, 790, 40, 40, 1),
    # The relation window: the rows' highlight (as wide as a row beside the scroll bar, as high
    # as a friend row), the one-pixel slice of the lists' backdrop that the window stretches
    # downwards, and the portraits of offline players beneath the online ones' columns (the role
    # list's camp emblems, greyed).
    "relation_row": (324, 20, 272, 56, 1),
    "relation_panel": (736, 352, 288, 1, 1),
    "portrait_offline_athens": (856, 705, 42, 42, 1),
    "portrait_offline_sparta": (898, 705, 42, 42, 1),
    # The guild window: a member row (as wide as the member list) and a building row, each plain
    # and then highlighted.
    "consortia_member_row": (492, 505, 530, 24, 2),
    "consortia_building_row": (610, 642, 210, 44, 2),
    # The player trade's lock over a side that locked its offer.
    "trade_lock": (0, 720, 20, 20, 1),
    # The prize dial's lit frame, laid over a prize slot while the highlight passes or won it.
    "dial_highlight": (704, 896, 38, 38, 1),
    # The guild mall's cells, right of the skill rows' button strip at x 0, y 540: a good's slot
    # (unchecked, then checked: a market cell is never disabled), the strip under its tags and the
    # one under its price, and the frame around a cell, 7-pixel corners about one-pixel edges and
    # body.
    "market_cell": (48, 576, 42, 42, 2),
    "market_tag_strip": (96, 576, 80, 21, 1),
    "market_price_strip": (96, 600, 88, 21, 1),
    "market_frame_top_left": (192, 576, 7, 7, 1),
    "market_frame_top": (199, 576, 1, 7, 1),
    "market_frame_top_right": (200, 576, 7, 7, 1),
    "market_frame_left": (192, 583, 7, 1, 1),
    "market_frame_body": (199, 583, 1, 1, 1),
    "market_frame_right": (200, 583, 7, 1, 1),
    "market_frame_bottom_left": (192, 584, 7, 7, 1),
    "market_frame_bottom": (199, 584, 1, 7, 1),
    "market_frame_bottom_right": (200, 584, 7, 7, 1),
    # Left clear on purpose: the frame cells of a window that draws no frame (T_BareWindow).
    "window_clear": (1008, 1008, 15, 15, 1),
}

# A disabled button is dark and dimly edged, so that the grey its label is drawn in reads on it
# from top to bottom.
BUTTON_FILL = [(46, 74, 122), (63, 100, 163), (30, 51, 84), (44, 47, 56)]
DISABLED_EDGE = (78, 82, 94)
BORDER_LIGHT = (200, 210, 230)
BORDER_DARK = (15, 20, 35)
GOLD = (184, 155, 94)
BODY = (26, 26, 36, 255)


class Image:
    def __init__(self, size):
        self.size = size
        self.pixels = bytearray(size * size * 4)

    def put(self, x, y, colour):
        r, g, b = colour[:3]
        a = colour[3] if len(colour) > 3 else 255
        i = (y * self.size + x) * 4
        self.pixels[i:i + 4] = bytes((r, g, b, a))

    def fill(self, left, top, width, height, colour):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.put(x, y, colour)

    def frame(self, left, top, width, height, light, dark):
        for x in range(left, left + width):
            self.put(x, top, light)
            self.put(x, top + height - 1, dark)
        for y in range(top, top + height):
            self.put(left, y, light)
            self.put(left + width - 1, y, dark)

    def png(self):
        rows = b"".join(b"\x00" + bytes(self.pixels[y * self.size * 4:(y + 1) * self.size * 4])
                        for y in range(self.size))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def states(name):
    left, top, width, height, count = CELLS[name]
    return [(left, top + k * height, width, height) for k in range(count)]


def draw_buttons(image):
    for k, (x, y, w, h) in enumerate(states("button") + states("button20")):
        k %= 4
        image.fill(x, y, w, h, BUTTON_FILL[k])
        pressed = k == 2
        if k == 3:
            image.frame(x, y, w, h, DISABLED_EDGE, BORDER_DARK)
        else:
            image.frame(x, y, w, h, BORDER_DARK if pressed else BORDER_LIGHT, BORDER_LIGHT if pressed else BORDER_DARK)


def draw_cross(image, x, y, size, colour):
    for i in range(4, size - 4):
        image.put(x + i, y + i, colour)
        image.put(x + size - 1 - i, y + i, colour)


def draw_close(image):
    for k, (x, y, w, h) in enumerate(states("close")):
        image.fill(x, y, w, h, BUTTON_FILL[k])
        image.frame(x, y, w, h, BORDER_LIGHT, BORDER_DARK)
        draw_cross(image, x, y, w, (230, 230, 230) if k != 3 else (150, 150, 150))


def draw_check(image):
    for k, (x, y, w, h) in enumerate(states("check")):
        image.fill(x, y, w, h, (20, 24, 32) if k != 2 else (60, 60, 60))
        image.frame(x, y, w, h, GOLD if k != 2 else (120, 120, 120), GOLD if k != 2 else (120, 120, 120))
        if k == 1:
            image.fill(x + 4, y + 4, w - 8, h - 8, (90, 200, 90))


def draw_scroll(image):
    for track in ("scroll_track", "scroll_track_horizontal"):
        x, y, w, h = states(track)[0]
        image.fill(x, y, w, h, (35, 38, 48))
        image.frame(x, y, w, h, BORDER_DARK, BORDER_DARK)
    # Edged along its sides only, so that a track of any length ends cleanly.
    x, y, w, h = states("scroll_track_long")[0]
    image.fill(x, y, w, h, (35, 38, 48))
    image.fill(x, y, 1, h, BORDER_DARK)
    image.fill(x + w - 1, y, 1, h, BORDER_DARK)
    for k, (tx, ty, tw, th) in enumerate(states("thumb")):
        image.fill(tx, ty, tw, th, (150, 160, 180) if k == 3 else BUTTON_FILL[k])
        image.frame(tx, ty, tw, th, BORDER_LIGHT, BORDER_DARK)


def draw_frame(image):
    for name in ("frame_top_left", "frame_top_right", "frame_bottom_left", "frame_bottom_right", "frame_top",
                 "frame_bottom", "frame_left", "frame_right"):
        x, y, w, h, _ = CELLS[name]
        image.fill(x, y, w, h, BODY)
    x0, y0 = CELLS["frame_top_left"][:2]
    # A gold line two pixels in from the outer edge of the 15 x 15 block, so edges line up.
    for i in range(15):
        for edge in (2, 12):
            image.put(x0 + i, y0 + edge, GOLD)
            image.put(x0 + edge, y0 + i, GOLD)
    for x, y in ((0, 0), (0, 1), (1, 0), (14, 0), (13, 0), (14, 1), (0, 14), (0, 13), (1, 14), (14, 14), (13, 14),
                 (14, 13)):
        image.put(x0 + x, y0 + y, (0, 0, 0, 0))
    x, y, w, h, _ = CELLS["frame_body"]
    image.fill(x, y, w, h, BODY)


def draw_list_and_edit(image):
    hover, active = states("list_item")
    image.fill(*hover, (60, 80, 120, 160))
    image.fill(*active, (180, 140, 60, 200))
    image.fill(*states("goods_row")[0], (180, 140, 60, 110))
    x, y, w, h, _ = CELLS["edit"]
    image.fill(x, y, w, h, (10, 12, 18, 230))
    image.frame(x, y, w, h, BORDER_DARK, BORDER_LIGHT)


def draw_tabs(image):
    fills = [(40, 46, 62), (58, 70, 96), (92, 78, 44), (60, 60, 60)]
    for k, (x, y, w, h) in enumerate(states("tab")):
        image.fill(x, y, w, h, (0, 0, 0, 0))
        # Cut top corners; the active tab has no line along its bottom, so it joins its page.
        image.fill(x + 2, y, w - 4, 1, GOLD if k == 2 else BORDER_LIGHT)
        image.fill(x + 1, y + 1, w - 2, 1, fills[k])
        image.fill(x, y + 2, w, h - 2, fills[k])
        for yy in range(y + 2, y + h):
            image.put(x, yy, BORDER_LIGHT if k != 2 else GOLD)
            image.put(x + w - 1, yy, BORDER_DARK)
        image.put(x + 1, y + 1, BORDER_LIGHT if k != 2 else GOLD)
        image.put(x + w - 2, y + 1, BORDER_DARK)
        if k != 2:
            image.fill(x, y + h - 1, w, 1, BORDER_DARK)


def draw_label_tabs(image):
    """The active state is the tab's own active face; the others stay clear."""
    active = states("tab")[2]
    x, y, w, h = states("tab_label")[2]
    for row in range(h):
        start = ((active[1] + row) * SIZE + active[0]) * 4
        target = ((y + row) * SIZE + x) * 4
        image.pixels[target:target + w * 4] = image.pixels[start:start + w * 4]


def draw_list_box(image):
    x, y, w, h, _ = CELLS["list"]
    image.fill(x, y, w, h, (18, 20, 28, 220))
    image.frame(x, y, w, h, BORDER_DARK, (70, 76, 92))
    x, y, w, h, _ = CELLS["edit_multiline"]
    image.fill(x, y, w, h, (10, 12, 18, 230))
    image.frame(x, y, w, h, BORDER_DARK, BORDER_LIGHT)


def draw_settings(image):
    for name, points in (("arrow_left", ((11, 4), (11, 11), (5, 8))), ("arrow_right", ((5, 4), (5, 11), (11, 8)))):
        for k, (x, y, w, h) in enumerate(states(name)):
            image.fill(x, y, w, h, BUTTON_FILL[k])
            pressed = k == 2
            image.frame(x, y, w, h, BORDER_DARK if pressed else BORDER_LIGHT, BORDER_LIGHT if pressed else BORDER_DARK)
            inside = polygon(*[((px + 0.5) / w * 2 - 1, (py + 0.5) / h * 2 - 1) for px, py in points])
            for yy in range(h):
                for xx in range(w):
                    if inside((xx + 0.5) / w * 2 - 1, (yy + 0.5) / h * 2 - 1):
                        image.put(x + xx, y + yy, GOLD if k != 3 else (150, 150, 150))
    x, y, w, h, _ = CELLS["volume_track"]
    for row, colour in enumerate([BORDER_DARK, (60, 50, 30), (120, 100, 60), GOLD, GOLD, (120, 100, 60), (60, 50, 30),
                                  BORDER_DARK]):
        image.put(x, y + row, colour)


# Emblem shapes are tests on a point (u, v) of the cell, both running -1..1 from the top left,
# so one drawing serves a cell of any size.
def disc(cu, cv, r):
    return lambda u, v: (u - cu) ** 2 + (v - cv) ** 2 <= r * r


def box(u0, v0, u1, v1):
    return lambda u, v: u0 <= u <= u1 and v0 <= v <= v1


def polygon(*points):
    def inside(u, v):
        hit = False
        for (au, av), (bu, bv) in zip(points, points[1:] + points[:1]):
            if (av > v) != (bv > v) and u < au + (v - av) * (bu - au) / (bv - av):
                hit = not hit
        return hit

    return inside


def bar(a, b, width):
    (au, av), (bu, bv) = a, b

    def inside(u, v):
        du, dv = bu - au, bv - av
        t = max(0.0, min(1.0, ((u - au) * du + (v - av) * dv) / (du * du + dv * dv)))
        return (u - au - t * du) ** 2 + (v - av - t * dv) ** 2 <= width * width / 4

    return inside


def paint(image, name, layers):
    """Paints each (shape, colour) layer over the ones before it."""
    x0, y0, w, h, _ = CELLS[name]
    for y in range(h):
        for x in range(w):
            u, v = (x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1
            for shape, colour in reversed(layers):
                if shape(u, v):
                    image.put(x0 + x, y0 + y, colour)
                    break


CRIMSON = (150, 28, 28)
SILVER = (200, 205, 215)
STEEL = (210, 215, 225)
WOOD = (130, 84, 44)
PLATE = (30, 34, 46)

# Sparta: a crimson shield with a gold lambda. Athens: a blue shield with a silver owl's face.
CAMPS = {
    "sparta": [
        (disc(0, 0, 0.97), GOLD),
        (disc(0, 0, 0.84), CRIMSON),
        (bar((0, -0.55), (-0.45, 0.55), 0.22), GOLD),
        (bar((0, -0.55), (0.45, 0.55), 0.22), GOLD),
    ],
    "athens": [
        (disc(0, 0, 0.97), SILVER),
        (disc(0, 0, 0.84), (36, 70, 150)),
        (disc(-0.3, -0.1, 0.24), SILVER),
        (disc(0.3, -0.1, 0.24), SILVER),
        (disc(-0.3, -0.1, 0.1), BORDER_DARK),
        (disc(0.3, -0.1, 0.1), BORDER_DARK),
        (polygon((-0.1, 0.14), (0.1, 0.14), (0, 0.4)), GOLD),
    ],
}

# The professions on a dark plate: a sword, a spear, a flame and a star.
FLAME = (230, 112, 30)
EMBER = (250, 220, 90)
METIERS = {
    "warrior": [
        (box(-1, -1, 1, 1), PLATE),
        (polygon((0, -0.82), (0.12, -0.6), (0.12, 0.3), (-0.12, 0.3), (-0.12, -0.6)), STEEL),
        (box(-0.42, 0.3, 0.42, 0.44), GOLD),
        (box(-0.07, 0.44, 0.07, 0.68), WOOD),
        (disc(0, 0.76, 0.11), GOLD),
    ],
    "spearman": [
        (box(-1, -1, 1, 1), PLATE),
        (bar((-0.72, 0.72), (0.35, -0.35), 0.12), WOOD),
        (polygon((0.78, -0.78), (0.18, -0.52), (0.35, -0.35), (0.52, -0.18)), STEEL),
    ],
    "flamen": [
        (box(-1, -1, 1, 1), PLATE),
        (disc(0, 0.3, 0.45), FLAME),
        (polygon((-0.43, 0.18), (0.43, 0.18), (0.06, -0.85)), FLAME),
        (disc(0, 0.42, 0.24), EMBER),
        (polygon((-0.22, 0.36), (0.22, 0.36), (0.03, -0.3)), EMBER),
    ],
    "mage": [
        (box(-1, -1, 1, 1), PLATE),
        (polygon((0, -0.85), (0.2, -0.2), (0.85, 0), (0.2, 0.2), (0, 0.85), (-0.2, 0.2), (-0.85, 0), (-0.2, -0.2)),
         (150, 90, 220)),
        (disc(0, 0, 0.16), (235, 225, 255)),
    ],
}


def draw_emblems(image):
    x, y, w, h, _ = CELLS["emblem_frame"]
    image.fill(x, y, w, h, GOLD)
    image.fill(x + 2, y + 2, w - 4, h - 4, (20, 22, 30))
    image.frame(x + 2, y + 2, w - 4, h - 4, BORDER_DARK, BORDER_LIGHT)
    for camp, layers in CAMPS.items():
        paint(image, "camp_" + camp, layers)
        paint(image, "row_camp_" + camp, layers)
    for metier, layers in METIERS.items():
        paint(image, "metier_" + metier, layers)
        x, y, w, h, _ = CELLS["metier_" + metier]
        image.frame(x, y, w, h, GOLD, GOLD)


TOOLTIP_BODY = (12, 14, 24, 220)
TOOLTIP_EDGE = (5, 6, 10, 240)
TOOLTIP_LINE = (150, 130, 80, 255)


def draw_tooltip(image):
    """Each piece is coloured by its pixels' distance to the outer edges it lies on, so that
    corners, edges and body join whatever size the box is stretched to."""
    sides = {"top_left": "tl", "top_right": "tr", "bottom_left": "bl", "bottom_right": "br", "top": "t",
             "bottom": "b", "left": "l", "right": "r", "body": ""}
    for piece, edges in sides.items():
        x0, y0, w, h, _ = CELLS["tooltip_" + piece]
        for y in range(h):
            for x in range(w):
                # A piece on the far side of the box meets the edge at its far pixel (pieces are 7
                # pixels across their edge; the one-pixel edges and the body meet none).
                d = 99
                if "t" in edges:
                    d = min(d, y)
                if "b" in edges:
                    d = min(d, 6 - y)
                if "l" in edges:
                    d = min(d, x)
                if "r" in edges:
                    d = min(d, 6 - x)
                image.put(x0 + x, y0 + y, TOOLTIP_EDGE if d == 0 else TOOLTIP_LINE if d == 1 else TOOLTIP_BODY)


def paint_rect(image, rect, layers):
    """paint() over a rectangle of the image rather than a named cell."""
    x0, y0, w, h = rect
    for y in range(h):
        for x in range(w):
            u, v = (x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1
            for shape, colour in reversed(layers):
                if shape(u, v):
                    image.put(x0 + x, y0 + y, colour)
                    break


ICON_LIGHT = (235, 225, 190)
ICON_DARK = (20, 22, 30)

# The bar buttons' pictures on top of the button's own state colour.
BAR_GLYPHS = {
    "personal": [(disc(0, -0.35, 0.28), ICON_LIGHT),
                 (polygon((-0.6, 0.7), (-0.45, 0.1), (0.45, 0.1), (0.6, 0.7)), ICON_LIGHT)],
    "bags": [(disc(0, 0.22, 0.55), WOOD), (box(-0.22, -0.62, 0.22, -0.25), WOOD),
             (box(-0.3, -0.3, 0.3, -0.2), GOLD)],
    "skill": [(polygon((0, -0.8), (0.2, -0.2), (0.8, 0), (0.2, 0.2), (0, 0.8), (-0.2, 0.2), (-0.8, 0),
                       (-0.2, -0.2)), (150, 90, 220)), (disc(0, 0, 0.15), (235, 225, 255))],
    "quest": [(box(-0.5, -0.65, 0.5, 0.65), ICON_LIGHT), (box(-0.32, -0.4, 0.32, -0.3), ICON_DARK),
              (box(-0.32, -0.1, 0.32, 0.0), ICON_DARK), (box(-0.32, 0.2, 0.2, 0.3), ICON_DARK)],
    "relation": [(disc(-0.3, -0.3, 0.22), ICON_LIGHT), (disc(0.3, -0.3, 0.22), SILVER),
                 (polygon((-0.7, 0.6), (-0.55, 0.0), (-0.05, 0.0), (0.05, 0.6)), ICON_LIGHT),
                 (polygon((0.05, 0.6), (0.1, 0.0), (0.55, 0.0), (0.7, 0.6)), SILVER)],
    "guild": [(bar((-0.5, -0.75), (-0.5, 0.8), 0.14), WOOD),
              (polygon((-0.45, -0.7), (0.65, -0.45), (-0.45, -0.1)), CRIMSON)],
    "system": [(disc(0, 0, 0.62), SILVER), (box(-0.14, -0.8, 0.14, 0.8), SILVER),
               (box(-0.8, -0.14, 0.8, 0.14), SILVER), (disc(0, 0, 0.26), ICON_DARK)],
    "help": [(disc(0, -0.25, 0.45), ICON_LIGHT), (disc(0, -0.25, 0.25), ICON_DARK),
             (box(-0.45, -0.25, 0.0, 0.2), ICON_DARK), (box(-0.12, 0.0, 0.12, 0.35), ICON_LIGHT),
             (disc(0, 0.6, 0.13), ICON_LIGHT)],
    "forge": [(polygon((-0.7, 0.0), (0.7, 0.0), (0.4, 0.3), (0.3, 0.7), (-0.3, 0.7), (-0.4, 0.3)), STEEL),
              (bar((-0.4, -0.7), (0.2, -0.15), 0.15), WOOD), (box(-0.1, -0.75, 0.35, -0.45), STEEL)],
    "request": [(box(-0.7, -0.45, 0.7, 0.5), ICON_LIGHT),
                (polygon((-0.7, -0.45), (0.7, -0.45), (0, 0.1)), GOLD)],
    "mall": [(disc(-0.45, 0, 0.4), GOLD), (disc(-0.45, 0, 0.22), (150, 120, 60)),
             (box(0.05, -0.35, 0.8, 0.35), ICON_LIGHT), (box(0.15, -0.1, 0.7, 0.1), ICON_DARK)],
    "levelup": [(polygon((0, -0.75), (0.6, 0.0), (0.22, 0.0), (0.22, 0.7), (-0.22, 0.7), (-0.22, 0.0),
                         (-0.6, 0.0)), (250, 220, 90))],
}


# Each marker a ringed dot of its own colour; the player's own an arrow pointing up the map.
MARKER_RING = (10, 10, 14)
MARKERS = {
    "player": [(polygon((0, -0.95), (0.8, 0.8), (0, 0.35), (-0.8, 0.8)), MARKER_RING),
               (polygon((0, -0.7), (0.55, 0.6), (0, 0.25), (-0.55, 0.6)), (255, 255, 255))],
    "npc": [(disc(0, 0, 0.95), MARKER_RING), (disc(0, 0, 0.7), (250, 210, 40))],
    "team": [(disc(0, 0, 0.95), MARKER_RING), (disc(0, 0, 0.7), (60, 230, 240))],
    "monster": [(disc(0, 0, 0.95), MARKER_RING), (disc(0, 0, 0.65), (235, 235, 120))],
    "same_camp_monster": [(disc(0, 0, 0.95), MARKER_RING), (disc(0, 0, 0.65), (70, 200, 80))],
    "other_camp_monster": [(disc(0, 0, 0.95), MARKER_RING), (disc(0, 0, 0.65), (230, 50, 40))],
    "same_camp_player": [(box(-0.95, -0.95, 0.95, 0.95), MARKER_RING), (box(-0.6, -0.6, 0.6, 0.6), (80, 140, 255))],
    "other_camp_player": [(box(-0.95, -0.95, 0.95, 0.95), MARKER_RING), (box(-0.6, -0.6, 0.6, 0.6), (240, 90, 220))],
}


def draw_markers(image):
    for name, layers in MARKERS.items():
        paint(image, "marker_" + name, layers)


def draw_system_bar(image):
    x, y, w, h, _ = CELLS["sysbar_back"]
    image.fill(x, y, w, h, (14, 16, 26, 200))
    image.fill(x, y, w, 1, GOLD)
    image.fill(x, y + 1, w, 1, BORDER_DARK)
    for name, layers in BAR_GLYPHS.items():
        for k, (bx, by, bw, bh) in enumerate(states("sysbar_" + name)):
            pressed = k == 2
            image.fill(bx, by, bw, bh, BUTTON_FILL[k])
            image.frame(bx, by, bw, bh, BORDER_DARK if pressed else BORDER_LIGHT,
                        BORDER_LIGHT if pressed else BORDER_DARK)
            inset = 5 if not pressed else 6
            paint_rect(image, (bx + inset, by + inset, bw - 10, bh - 10),
                       [(shape, colour if k != 3 else (120, 120, 120)) for shape, colour in layers])


def draw_player_icon(image):
    arrow = polygon((0.0, -0.55), (0.42, 0.45), (0.0, 0.2), (-0.42, 0.45))
    for k, (x, y, w, h) in enumerate(states("player_icon")):
        ring = 0.55 + 0.13 * k
        for yy in range(h):
            for xx in range(w):
                u = (xx + 0.5) / w * 2 - 1
                v = (yy + 0.5) / h * 2 - 1
                d = (u * u + v * v) ** 0.5
                if arrow(u, v):
                    image.put(x + xx, y + yy, (255, 214, 64, 255))
                elif abs(d - ring) < 0.06:
                    image.put(x + xx, y + yy, (255, 240, 160, 255 - 50 * k))


def draw_forge_emblem(image):
    x, y, w, h, _ = CELLS["forge_emblem"]
    # The head across the top, the handle down from its middle to the right.
    image.fill(x + 1, y, 6, 3, (200, 205, 215, 255))
    image.fill(x + 1, y + 2, 6, 1, (120, 125, 140, 255))
    for k in range(5):
        image.fill(x + 4 + k // 2, y + 3 + k, 2, 1, (150, 100, 55, 255))


def draw_forge(image):
    x, y, w, h, _ = CELLS["forge_slot"]
    image.fill(x, y, w, h, (12, 14, 20, 235))
    image.frame(x, y, w, h, BORDER_DARK, GOLD)


def draw_bags(image):
    x, y, w, h, _ = CELLS["bags_back"]
    for yy in range(h):
        # A dark plate that lightens a little toward its foot.
        shade = 22 + yy * 14 // h
        image.fill(x, y + yy, w, 1, (shade, shade, shade + 10, 235))
    for k, (sx, sy, sw, sh) in enumerate(states("bag_slot")):
        rim = [BORDER_DARK, GOLD, (230, 200, 120), (70, 70, 70)][k]
        image.fill(sx, sy, sw, sh, (12, 14, 22, 255))
        image.frame(sx, sy, sw, sh, rim, rim)
        image.frame(sx + 1, sy + 1, sw - 2, sh - 2, (52, 56, 70), (34, 36, 48))
    x, y, w, h, _ = CELLS["bags_strip"]
    image.fill(x, y, w, h, GOLD)
    for name in ("bags_money", "bags_bound_gold"):
        x, y, w, h, _ = CELLS[name]
        image.fill(x, y, w, h, (8, 10, 16, 220))
        image.fill(x, y + h - 1, w, 1, (70, 60, 40, 255))


# The highlight colour of list rows that ask for a cell of their own.
ROW_HIGHLIGHT = (180, 140, 60, 200)


def draw_quest_windows(image):
    x, y, w, h, _ = CELLS["quest_highlight"]
    image.fill(x, y, w, h, ROW_HIGHLIGHT)
    for k, (sx, sy, sw, sh) in enumerate(states("quest_reward_slot")):
        rim = [BORDER_DARK, GOLD, (70, 70, 70)][k]
        image.fill(sx, sy, sw, sh, (12, 14, 22, 255))
        image.frame(sx, sy, sw, sh, rim, rim)
        image.frame(sx + 1, sy + 1, sw - 2, sh - 2, (52, 56, 70), (34, 36, 48))
    x, y, w, h, _ = CELLS["quest_slice"]
    image.fill(x, y, w, h, (18, 20, 30, 200))
    x, y, w, h, _ = CELLS["quest_separator"]
    image.fill(x, y, w, h, (70, 60, 40, 255))


def draw_skill_window(image):
    x, y, w, h, _ = CELLS["rule"]
    image.fill(x, y, w, 1, (120, 100, 62, 255))
    image.fill(x, y + 1, w, 1, (10, 12, 18, 255))
    x, y, w, h, _ = CELLS["skill_node_frame"]
    image.fill(x, y, w, h, (12, 14, 22, 255))
    image.frame(x, y, w, h, GOLD, GOLD)
    image.frame(x + 1, y + 1, w - 2, h - 2, BORDER_DARK, (52, 56, 70))
    x, y, w, h, _ = CELLS["skill_shade"]
    image.fill(x, y, w, h, (0, 0, 0, 160))
    for k, (bx, by, bw, bh) in enumerate(states("skill_learn")):
        image.fill(bx, by, bw, bh, BUTTON_FILL[k])
        image.frame(bx, by, bw, bh, BORDER_LIGHT, BORDER_DARK)
        plus = (120, 230, 120) if k != 3 else (150, 150, 150)
        image.fill(bx + 7, by + 3, 2, bh - 6, plus)
        image.fill(bx + 3, by + 7, bw - 6, 2, plus)
    paint(image, "skill_arrow_down", [(box(-0.3, -1, 0.3, 0.3), GOLD), (polygon((-1, 0.2), (1, 0.2), (0, 1)), GOLD)])
    paint(image, "skill_arrow_right", [(box(-1, -0.3, 0.3, 0.3), GOLD), (polygon((0.2, -1), (0.2, 1), (1, 0)), GOLD)])
    x, y, w, h, _ = CELLS["skill_panel"]
    image.fill(x, y, w, h, (18, 20, 30, 230))
    image.fill(x, y, 1, h, (70, 60, 40, 255))
    image.fill(x + w - 1, y, 1, h, (70, 60, 40, 255))
def draw_target(image):
    x, y, w, h, _ = CELLS["target_back"]
    for yy in range(h):
        shade = 18 + yy * 12 // h
        image.fill(x, y + yy, w, 1, (shade, shade, shade + 12, 220))
    image.frame(x, y, w, h, GOLD, BORDER_DARK)
    for k, (px, py, pw, ph) in enumerate(states("target_portrait")):
        pressed = k == 2
        image.fill(px, py, pw, ph, BUTTON_FILL[k])
        image.frame(px, py, pw, ph, BORDER_DARK if pressed else GOLD, GOLD if pressed else BORDER_DARK)
        paint_rect(image, (px + 10, py + 3, pw - 20, ph - 6), BAR_GLYPHS["personal"])
    x, y, w, h, _ = CELLS["target_hp_track"]
    image.fill(x, y, w, h, (10, 8, 8, 235))
    image.frame(x, y, w, h, BORDER_DARK, (90, 70, 50))
    x, y, w, h, _ = CELLS["target_hp_fill"]
    for yy in range(h):
        # Brighter along its top edge, like the status gauges.
        red = 220 - abs(yy - 3) * 14
        image.fill(x, y + yy, w, 1, (red, 30, 28, 255))
    paint(image, "target_camp_athens", [(disc(0, 0, 0.95), MARKER_RING), (disc(0, 0, 0.7), (80, 140, 255))])
    paint(image, "target_camp_sparta", [(disc(0, 0, 0.95), MARKER_RING), (disc(0, 0, 0.7), (230, 60, 50))])


def gauge(image, name, top_colour, bottom_colour):
    """A fill shaded from its top edge to its bottom, with a light line along its top."""
    x, y, w, h, _ = CELLS[name]
    for row in range(h):
        t = row / max(1, h - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(top_colour, bottom_colour))
        image.fill(x, y + row, w, 1, colour)
    image.fill(x, y, w, 1, tuple(min(255, c + 60) for c in top_colour))


def track(image, x, y, w, h):
    image.fill(x, y, w, h, (6, 8, 12, 255))
    image.frame(x, y, w, h, BORDER_DARK, (90, 80, 56))


def draw_status_bars(image):
    x, y, w, h, _ = CELLS["status_back"]
    image.fill(x, y, w, h, (20, 22, 32, 225))
    image.frame(x, y, w, h, GOLD, (110, 90, 50))
    image.frame(x + 1, y + 1, w - 2, h - 2, BORDER_DARK, BORDER_DARK)
    # The emblem's ring and, under it, the level's plate.
    image.frame(x + 6, y + 6, 46, 46, GOLD, GOLD)
    image.fill(x + 8, y + 56, 42, 20, (40, 36, 28, 255))
    image.frame(x + 8, y + 56, 42, 20, (110, 90, 50), BORDER_DARK)
    # Each gauge's track one pixel around the element that shows its fill.
    for top, height in ((24, 14), (42, 14), (62, 8)):
        track(image, x + 55, y + top - 1, 178, height + 2)
    gauge(image, "status_hp", (220, 50, 40), (110, 16, 12))
    gauge(image, "status_mp", (50, 100, 230), (16, 40, 120))
    gauge(image, "status_skill_exp", (230, 190, 60), (130, 96, 20))
    paint(image, "status_leader", [
        (polygon((-0.85, 0.7), (-0.85, -0.5), (-0.42, 0.05), (0, -0.75), (0.42, 0.05), (0.85, -0.5), (0.85, 0.7)),
         (250, 210, 60)),
        (box(-0.85, 0.45, 0.85, 0.7), (200, 150, 30)),
    ])
    x, y, w, h, _ = CELLS["exp_back"]
    image.fill(x, y, w, h, (20, 22, 32, 225))
    image.frame(x, y, w, h, GOLD, (110, 90, 50))
    track(image, x + 3, y + 3, w - 6, h - 6)
    gauge(image, "exp_fill", (150, 90, 220), (70, 30, 120))
    x, y, w, h, _ = CELLS["intone_back"]
    image.fill(x, y, w, h, (20, 22, 32, 225))
    image.frame(x, y, w, h, GOLD, (110, 90, 50))
    track(image, x + 3, y + 5, w - 6, h - 10)
    gauge(image, "intone_fill", (250, 220, 110), (200, 140, 30))


def draw_chat(image):
    x, y, w, h, _ = CELLS["chat_scroll_top"]
    image.fill(x, y, w, h, (20, 22, 32, 200))
    image.fill(x, y, w, 1, GOLD)
    x, y, w, h, _ = CELLS["chat_scroll_middle"]
    image.fill(x, y, w, h, (20, 22, 32, 200))
    x, y, w, h, _ = CELLS["chat_scroll_bottom"]
    image.fill(x, y, w, h, (20, 22, 32, 200))
    image.fill(x, y + h - 1, w, 1, GOLD)
    arrows = {"chat_page_up": "up", "chat_page_down": "down", "chat_jump": "end"}
    for name, kind in arrows.items():
        for k, (bx, by, bw, bh) in enumerate(states(name)):
            image.fill(bx, by, bw, bh, BUTTON_FILL[k])
            image.frame(bx, by, bw, bh, BORDER_LIGHT, BORDER_DARK)
            mark = GOLD if k != 3 else (150, 150, 150)
            for row in range(6):
                half = row if kind == "up" else 5 - row
                image.fill(bx + 11 - half, by + 7 + row, 2 * half + 1, 1, mark)
            if kind == "end":
                image.fill(bx + 6, by + 14, 11, 2, mark)
    x, y, w, h, _ = CELLS["chat_edit_back"]
    image.fill(x, y, w, h, (8, 10, 16, 190))
    image.fill(x, y, w, 1, (110, 90, 50, 255))
    image.fill(x, y + h - 1, w, 1, (110, 90, 50, 255))
    paint(image, "chat_cursor_back", [(disc(0, 0, 0.8), (110, 90, 50)), (disc(0, 0, 0.55), (20, 22, 32))])
    x, y, w, h, _ = CELLS["chat_partition"]
    image.fill(x + 1, y, 2, h, GOLD)
    for k, (bx, by, bw, bh) in enumerate(states("chat_label")):
        image.fill(bx, by, bw, bh, BUTTON_FILL[k])
        image.frame(bx, by, bw, bh, GOLD, BORDER_DARK)


def draw_bubbles(image):
    edge = (70, 60, 40, 255)
    paper = (250, 246, 230, 235)
    for name in ("bubble_top_left", "bubble_top", "bubble_top_right", "bubble_left", "bubble_right",
                 "bubble_bottom_left", "bubble_bottom", "bubble_bottom_right"):
        x, y, w, h, _ = CELLS[name]
        image.fill(x, y, w, h, paper)
    # The outer line of each piece: the corners round off their outer pixel.
    for name, top, left in (("bubble_top_left", True, True), ("bubble_top_right", True, False),
                            ("bubble_bottom_left", False, True), ("bubble_bottom_right", False, False)):
        x, y, w, h, _ = CELLS[name]
        row = y if top else y + h - 1
        column = x if left else x + w - 1
        image.fill(x, row, w, 1, edge)
        image.fill(column, y, 1, h, edge)
        image.fill(column, row, 1, 1, (0, 0, 0, 0))
    x, y, w, h, _ = CELLS["bubble_top"]
    image.fill(x, y, w, 1, edge)
    x, y, w, h, _ = CELLS["bubble_bottom"]
    image.fill(x, y + h - 1, w, 1, edge)
    x, y, w, h, _ = CELLS["bubble_left"]
    image.fill(x, y, 1, h, edge)
    x, y, w, h, _ = CELLS["bubble_right"]
    image.fill(x + w - 1, y, 1, h, edge)
    x, y, w, h, _ = CELLS["bubble_body"]
    image.fill(x, y, w, h, paper)
    x, y, w, h, _ = CELLS["bubble_body_style1"]
    image.fill(x, y, w, h, (255, 228, 150, 235))
    # The tail: a small wedge pointing down to the speaker, under the frame's left part.
    x, y, w, h, _ = CELLS["bubble_tail"]
    for row in range(h):
        image.fill(x + 4 + row, y + row, max(1, 8 - 2 * row), 1, paper)
        image.fill(x + 3 + row, y + row, 1, 1, edge)
        image.fill(x + 4 + row + max(1, 8 - 2 * row), y + row, 1, 1, edge)
def draw_team(image):
    x, y, w, h, _ = CELLS["team_back"]
    for yy in range(h):
        shade = 18 + yy * 12 // h
        image.fill(x, y + yy, w, 1, (shade, shade, shade + 12, 215))
    image.frame(x, y, w, h, GOLD, BORDER_DARK)
    # The bar's track one pixel around where the layout puts the bar.
    track(image, x + 49, y + 23, 122, 14)
    gauge(image, "team_bar_fill", (70, 200, 80), (20, 100, 30))
    for number, metier in enumerate(METIERS):
        name = "team_profession_{}".format(number)
        paint(image, name, METIERS[metier])
        x, y, w, h, _ = CELLS[name]
        image.frame(x, y, w, h, GOLD, GOLD)


# The highlight of a selected list row; the quest log's row highlight shares pixels with the
# relation rows' and is painted in the same colour.
LIST_HIGHLIGHT = (180, 140, 60, 200)


def greyed(layers):
    return [(shape, (sum(colour[:3]) // 3,) * 3) for shape, colour in layers]


def draw_relation(image):
    image.fill(*CELLS["relation_row"][:4], LIST_HIGHLIGHT)
    x, y, w, h, _ = CELLS["relation_panel"]
    image.fill(x, y, w, h, (18, 20, 28, 200))
    image.put(x, y, (70, 76, 92))
    image.put(x + w - 1, y, BORDER_DARK)
    for camp, layers in CAMPS.items():
        paint(image, "portrait_offline_" + camp, greyed(layers))
def draw_consortia(image):
    for k, (x, y, w, h) in enumerate(states("consortia_member_row")):
        image.fill(x, y, w, h, (20, 22, 32, 200) if k == 0 else (92, 78, 44, 220))
        image.fill(x, y + h - 1, w, 1, (70, 76, 92))
    for k, (x, y, w, h) in enumerate(states("consortia_building_row")):
        image.fill(x, y, w, h, (24, 26, 38, 220) if k == 0 else (92, 78, 44, 220))
        image.frame(x, y, w, h, (70, 76, 92), BORDER_DARK)
def draw_trade(image):
    # A padlock: a silver shackle over a gold body with a dark keyhole.
    paint(image, "trade_lock", [
        (disc(0, -0.35, 0.6), SILVER),
        (disc(0, -0.35, 0.32), (0, 0, 0, 0)),
        (box(-0.75, -0.15, 0.75, 0.95), GOLD),
        (disc(0, 0.3, 0.16), BORDER_DARK),
        (box(-0.06, 0.3, 0.06, 0.7), BORDER_DARK),
    ])


def draw_dial(image):
    x, y, w, h, _ = CELLS["dial_highlight"]
    # A bright gold ring three pixels wide, its inner edge darker so that it reads on any icon.
    for inset, colour in enumerate([(255, 226, 120, 255), (240, 190, 60, 255), (170, 120, 30, 230)]):
        image.frame(x + inset, y + inset, w - 2 * inset, h - 2 * inset, colour, colour)


# How far the rule under a guild mall cell's tags runs along its 80-pixel strip.
MARKET_TAG_RULE = 62


def draw_market(image):
    for k, (x, y, w, h) in enumerate(states("market_cell")):
        image.fill(x, y, w, h, (16, 18, 26))
        edge = GOLD if k == 0 else (255, 220, 120)
        image.frame(x, y, w, h, edge, edge)
        if k == 1:
            image.frame(x + 1, y + 1, w - 2, h - 2, edge, edge)
    # The rule under a cell's tags: the strip starts 55 pixels into a 127-pixel cell and runs 80
    # pixels, past the cell's frame into the next one, so the rule stops short of its end, inside
    # the frame of every cell.
    x, y, w, h = states("market_tag_strip")[0]
    image.fill(x, y, w, h, (0, 0, 0, 0))
    image.fill(x, y + h - 2, MARKET_TAG_RULE, 1, GOLD)
    x, y, w, h = states("market_price_strip")[0]
    image.fill(x, y, w, h, (12, 14, 20, 200))
    image.frame(x, y, w, h, BORDER_DARK, (70, 76, 92))
    # A cell's frame: a slate body inside a thin gold line one pixel in from the outer edge.
    x0, y0 = CELLS["market_frame_top_left"][:2]
    image.fill(x0, y0, 15, 15, (30, 34, 48, 235))
    for i in range(1, 14):
        for edge in (1, 13):
            image.put(x0 + i, y0 + edge, GOLD)
            image.put(x0 + edge, y0 + i, GOLD)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    image = Image(SIZE)
    draw_buttons(image)
    draw_close(image)
    draw_check(image)
    draw_scroll(image)
    draw_frame(image)
    draw_list_and_edit(image)
    draw_tabs(image)
    draw_label_tabs(image)
    draw_list_box(image)
    draw_emblems(image)
    draw_tooltip(image)
    draw_system_bar(image)
    draw_settings(image)
    draw_markers(image)
    draw_player_icon(image)
    draw_forge(image)
    draw_forge_emblem(image)
    draw_bags(image)
    draw_skill_window(image)
    draw_quest_windows(image)
    draw_target(image)
    draw_status_bars(image)
    draw_chat(image)
    draw_bubbles(image)
    draw_team(image)
    draw_relation(image)
    draw_consortia(image)
    draw_trade(image)
    draw_dial(image)
    draw_market(image)
    folder = os.path.join(content, "Localization", "zh_cn", "UI", "Texture")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "main.rvo"), "wb") as out:
        out.write(image.png())
    icons = os.path.join(folder, "MinMap")
    os.makedirs(icons, exist_ok=True)
    # Each frame in the top left of a 64 x 64 image: the textures load at power-of-two sizes,
    # which would stretch a 50-pixel picture.
    for k, (x, y, w, h) in enumerate(states("player_icon")):
        frame = Image(64)
        for yy in range(h):
            row = ((y + yy) * image.size + x) * 4
            frame.pixels[yy * 64 * 4:(yy * 64 + w) * 4] = image.pixels[row:row + w * 4]
        with open(os.path.join(icons, "playericon{}.rvo".format(k)), "wb") as out:
            out.write(frame.png())


if __name__ == "__main__":
    main()
