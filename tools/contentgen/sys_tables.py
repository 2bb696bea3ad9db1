#!/usr/bin/env python3
"""Writes the sample static game data under Localization/zh_cn/Settings/Sys/: the item,
append-attribute and forge tables, the guild data, the quests, the state effects, the skills' magic table, the
passive skills' display table and the chat word list.

The XML tables are written in the system code page (GBK) with a declaration that says so;
Status.ini, magic.ini, skill.ini and Filter.dat are plain GBK text with CR LF line ends.

Usage: sys_tables.py [content-dir]   (default: content/ beside tools/)
"""
import os
import sys

LEVELS = 10


def per_level(start, step, count=LEVELS, fmt="{}"):
    return ",".join(fmt.format(start + step * i) for i in range(count))


def attrs(pairs):
    return " ".join('{}="{}"'.format(k, v) for k, v in pairs)


def xml_doc(root, comment, children):
    lines = ['<?xml version="1.0" encoding="gb2312" ?>', "<!-- {} -->".format(comment), "<{}>".format(root)]
    lines += children
    lines.append("</{}>".format(root))
    return "\r\n".join(lines) + "\r\n"


# --- items -------------------------------------------------------------------------------

WEAPON_GROUPS = [
    # group, skill flag, hand kind, attack base, radius, speed
    ("Swords", 20, 2, 30, 1.5, 1.0),
    ("TwoHandsSwords", 20, 1, 55, 1.8, 1.4),
    ("Axes", 20, 2, 35, 1.5, 1.1),
    ("Spears", 4, 1, 45, 2.5, 1.2),
    ("Javelins", 5, 0, 28, 12.0, 1.3),
    ("Bows", 6, 1, 32, 18.0, 1.5),
    ("Staffs", 8, 1, 20, 14.0, 1.6),
]

ARMOUR = [
    # tag, slot type, defence base, extra keys
    ("LeatherCap", "head", 5, [("Hair", 1)]),
    ("IronHelm", "head", 9, [("Hair", 1)]),
    ("ClothRobe", "armor", 12, [("MaxMP", per_level(20, 10))]),
    ("ChainMail", "armor", 18, [("MaxHP", per_level(30, 15))]),
    ("SilkShirt", "cloth", 4, []),
    ("WoolGloves", "glove", 3, [("Hit", per_level(2, 1))]),
    ("IronBracer", "cuff", 4, []),
    ("HideBelt", "girdle", 3, []),
    ("TravelBoots", "shoes", 3, [("Miss", per_level(2, 1))]),
    ("PlateLeggins", "leggins", 8, []),
    ("OakShield", "shield", 14, [("Hand", 3)]),
]

JEWELRY = [
    ("CopperRing", "ring", [("AcceptCure", per_level(0.01, 0.01, fmt="{:.2f}"))]),
    ("JadeRing", "ring", [("Cure", per_level(0.02, 0.01, fmt="{:.2f}"))]),
    ("BoneAmulet", "amulet", [("MagicAk", per_level(4, 2)), ("MagicRec", per_level(3, 2))]),
    ("RubyAmulet", "amulet", [("PhysicalDamage", per_level(0.01, 0.005, fmt="{:.3f}")),
                              ("MagicDamage", per_level(0.01, 0.005, fmt="{:.3f}"))]),
]

CONSUMABLES = [
    # tag, id, extra keys. The ids from 4000 to 4029 are healing remedies and from 4030 to 4059 mana
    # remedies, as automatic fighting drinks them: no other item may take an id there.
    ("SmallHealPotion", 4001, [("Skill", 9001), ("Money", 10), ("Overlap", 99), ("Use", 1)]),
    ("LargeHealPotion", 4002, [("Skill", 9002), ("Money", 40), ("Overlap", 99), ("Use", 1), ("PlayLv", 20)]),
    ("SmallManaPotion", 4031, [("Skill", 9003), ("Money", 12), ("Overlap", 99), ("Use", 1)]),
    ("TownScroll", 4101, [("Skill", 9010), ("Money", 25), ("Overlap", 20), ("Use", 1)]),
    ("QuestLetter", 4102, [("Quest", 3), ("Overlap", 1), ("Use", 1), ("KEY", 1)]),
    ("GoldBox", 4103, [("GoldBoxIdx", 2), ("Overlap", 10), ("Use", 1), ("Money", 500)]),
    # A tome that teaches a worn skill (EquipFlag 1, 1010); only a player who knows the fire bolt
    # (1001) may read it.
    ("FlameTome", 4104, [("Skill", 1010), ("PrevSkillID", 1001), ("Overlap", 1), ("Use", 1), ("Money", 200)]),
]

REMEDIES = [
    ("FieldHealRemedy", 4000, [("Skill", 9001), ("Money", 8), ("Overlap", 99), ("Use", 1)]),
    ("FieldManaRemedy", 4030, [("Skill", 9003), ("Money", 9), ("Overlap", 99), ("Use", 1)]),
    ("ReturnScroll", 4100, [("Skill", 1008), ("Money", 30), ("Overlap", 20), ("Use", 1)]),
]

# The prize dial's items: a box of kind 3 and one of kind 5 (the event box), the key that opens
# kind 3, the charm that buys an extra spin, and the dial that stands in the bags while it turns.
DIAL_ITEMS = [
    ("PrizeBox", 4431, [("GoldBoxIdx", 3), ("Overlap", 10), ("Use", 1), ("Money", 500)]),
    ("FestivalPrizeBox", 4432, [("GoldBoxIdx", 5), ("Overlap", 10), ("Use", 1), ("Money", 500)]),
    ("PrizeKey", 4433, [("KEY", 3), ("Overlap", 10), ("Money", 50)]),
    ("DialCharm", 4434, [("Overlap", 10), ("Money", 50)]),
    ("PrizeDial", 4430, [("Overlap", 1)]),
]


AVATAR_ITEMS = [
    # tag, id, extra keys
    ("IronVisor", 2499, [("Type", "head"), ("Defence", per_level(7, 2))]),
    ("SageCirclet", 2500, [("Type", "head"), ("Hair", 1), ("Defence", per_level(6, 2))]),
    ("WarlordPlate", 2190, [("Type", "armor"), ("Defence", per_level(22, 3))]),
    ("HunterBlade", 1101, [("Type", "weapon"), ("Hand", 2), ("SkillFlag", 20), ("Attack", per_level(33, 4))]),
    ("GreatBlade", 1102, [("Type", "weapon"), ("Hand", 1), ("SkillFlag", 20), ("Attack", per_level(58, 5))]),
    ("LongBow", 1103, [("Type", "weapon"), ("Hand", 1), ("SkillFlag", 6), ("Attack", per_level(35, 4))]),
    ("TowerShield", 2201, [("Type", "shield"), ("Hand", 3), ("Defence", per_level(16, 2))]),
]

# The weapon with fifteen levels of attack, held in both hands.
ANCIENT_BLADE = 1099


def weapons():
    """Every weapon of the groups as (id, tag, group index, grade): three grades a group, the ids
    counting from 1001 in group order."""
    out = []
    item_id = 1001
    for n, (group, *_rest) in enumerate(WEAPON_GROUPS):
        for grade in range(3):
            out.append((item_id, "{}{:02d}".format(group.rstrip("s"), grade + 1), n, grade))
            item_id += 1
    return out


def item(tag, item_id, pairs):
    return "    <{} {} />".format(tag, attrs([("ID", item_id)] + pairs))


# Item icons are 36-pixel cells of their texture (tools/contentgen/icons.py draws them); an item
# names the pixel position of its cell.
ICON_CELL = 36


def icon_cell(column, row):
    return "{},{}".format(column * ICON_CELL, row * ICON_CELL)


# The armours whose icons the avatar's armours of the same slot show.
AVATAR_ICON_LIKE = {"head": "IronHelm", "armor": "ChainMail", "shield": "OakShield"}


def avatar_item_icon(pairs):
    """The icon of an item the avatar dresses for: a weapon shows the top grade's picture of its
    kind, an armour the picture of the sample armour of its slot."""
    keys = dict(pairs)
    if keys["Type"] == "weapon":
        return [("Texture", "Icon\\weapon3.rvo"), ("Icon", icon_cell(2, keys["SkillFlag"] % 8))]
    n = [a[0] for a in ARMOUR].index(AVATAR_ICON_LIKE[keys["Type"]])
    return [("Texture", "Icon\\armour.rvo"), ("Icon", icon_cell(n % 8, n // 8))]


def item_base_xml():
    out = []
    # Weapons, grouped by weapon kind.
    out.append("  <Weapons>")
    for n, (group, flag, hand, attack, radius, speed) in enumerate(WEAPON_GROUPS):
        out.append("   <{}>".format(group))
        for item_id, tag, _, grade in [w for w in weapons() if w[2] == n]:
            pairs = [
                ("Texture", "Icon\\weapon{}.rvo".format(grade + 1)), ("Icon", icon_cell(grade, flag % 8)),
                ("Type", "weapon"), ("Equip", 1), ("Hand", hand), ("SkillFlag", flag),
                ("Attack", per_level(attack + grade * 15, 4 + grade)),
                ("AttackRadius", per_level(radius, 0, fmt="{:.1f}")),
                ("AttackSpeed", per_level(speed, -0.02, fmt="{:.2f}")),
                ("PlayLv", grade * 15), ("Money", 100 * (grade + 1) ** 2), ("Sell", "{},0".format(20 * (grade + 1))),
                ("Class", "0,1" if flag == 20 else ("2" if flag == 8 else "1")),
                ("MaterialType", 1), ("MaterialCharacter", grade),
                ("BaseFraction", per_level(0, 10)), ("AppFraction", per_level(0, 10)),
                ("ArmEff", "0,301,302,303"), ("ArmEffFraction", "0,40,70,90"),
                ("PartId", "{},{}".format(100 + item_id % 100, 200 + grade)),
                ("Distribution", "1,{},{}".format(grade, grade + 1)), ("BindType", grade % 2),
                ("Random", 0), ("SexBind", -1), ("Camp", -1), ("ItemType", 1),
            ]
            out.append("  " + item(tag, item_id, pairs))
        out.append("   </{}>".format(group))
    # A weapon with fifteen levels of attack.
    out.append("   <Relics>")
    out.append("  " + item("AncientBlade", ANCIENT_BLADE, [("Type", "weapon"), ("Equip", 1), ("Hand", 1),
                                                    ("Attack", per_level(80, 10, count=15)), ("PlayLv", 60),
                                                    ("Money", 5000), ("Suit", 1)]))
    out.append("   </Relics>")
    out.append("  </Weapons>")

    out.append("  <Armours>")
    for n, (tag, slot, defence, extra) in enumerate(ARMOUR):
        pairs = [("Texture", "Icon\\armour.rvo"), ("Icon", icon_cell(n % 8, n // 8)), ("Type", slot),
                 ("Equip", 1), ("Defence", per_level(defence, 2)), ("PlayLv", 5 * (n % 4)),
                 ("Money", 80 + 20 * n), ("DefendEff", "0,401,402"), ("DefendFraction", "0,50,80"),
                 ("PartId", str(300 + n)), ("Faction", -1)] + extra
        out.append(item(tag, 2001 + n, pairs))
    out.append("  </Armours>")

    out.append("  <Jewelry>")
    for n, (tag, slot, extra) in enumerate(JEWELRY):
        pairs = [("Texture", "Icon\\jewel.rvo"), ("Icon", icon_cell(n, 0)), ("Type", slot), ("Equip", 1),
                 ("PlayLv", 10), ("Money", 300 + 100 * n)] + extra
        out.append(item(tag, 3001 + n, pairs))
    out.append("  </Jewelry>")

    out.append("  <Consumables>")
    for n, (tag, item_id, extra) in enumerate(CONSUMABLES):
        pairs = [("Texture", "Icon\\consume.rvo"), ("Icon", icon_cell(n, 0)), ("Type", "consume item")] + extra
        out.append(item(tag, item_id, pairs))
    # The remedies automatic fighting looks for (healing from 4000, mana from 4030) and its
    # return scroll, which takes the player home like the town scroll.
    for n, (tag, item_id, extra) in enumerate(REMEDIES):
        pairs = [("Texture", "Icon\\consume.rvo"), ("Icon", icon_cell(n, 1)), ("Type", "consume item")] + extra
        out.append(item(tag, item_id, pairs))
    for n, (tag, item_id, extra) in enumerate(DIAL_ITEMS):
        pairs = [("Texture", "Icon\\consume.rvo"), ("Icon", icon_cell(n, 2)), ("Type", "consume item")] + extra
        out.append(item(tag, item_id, pairs))
    out.append("  </Consumables>")

    out.append("  <Materials>")
    # The three stones, then the forge's extra material and its protection charm.
    for n, tag in enumerate(["IronOre", "SilverOre", "StarDust", "ForgeSpark", "GuardCharm"]):
        out.append(item(tag, 5001 + n, [("Texture", "Icon\\material.rvo"), ("Icon", icon_cell(n, 1)),
                                         ("Overlap", 50), ("Money", 5 * (n + 1)), ("MaterialType", n + 1),
                                         ("MaterialCharacter", n)]))
    out.append("  </Materials>")

    # Items whose ids name the sample avatar parts under Characters/.
    out.append("  <Outfits>")
    for tag, item_id, pairs in AVATAR_ITEMS:
        out.append(item(tag, item_id, avatar_item_icon(pairs) + [("Equip", 1)] + pairs))
    out.append("  </Outfits>")

    out.append("  <Others>")
    out.append(item("RidingWolf", 7001, [("Type", "pet"), ("Equip", 1), ("MaxHP", per_level(100, 50)),
                                         ("Texture", "Icon\\pet.rvo"), ("Icon", icon_cell(0, 0)), ("SexBind", 2)]))
    # Its look, one part id per equipment position: the circlet, bare gloves and boots, and the
    # warlord's body, sleeves and leggins.
    out.append(item("FestivalHat", 8001, [("Type", "stylish"), ("Equip", 1), ("Hair", 1),
                                          ("Texture", "Icon\\stylish.rvo"), ("Icon", icon_cell(1, 0)), ("Camp", 1),
                                          ("PartId", "2500,0,0,2190,2190,0,0,2190,0,0")]))
    out.append(item("CarvingKnife", 8101, [("Type", "create"), ("Equip", 1), ("Texture", "Icon\\tool.rvo"),
                                           ("Icon", icon_cell(2, 0)), ("FuryAddAk", per_level(1, 1)),
                                           ("FuryAddRec", per_level(1, 1)), ("State", per_level(0, 1)),
                                           ("StateImmunity", per_level(0, 1)), ("InjureImbibe", per_level(0, 2)),
                                           ("MagicImmunity", "3.7"), ("PhysicalDamageAbsorb", "0.05"),
                                           ("MagicDamageAbsorb", "0.1")]))
    out.append("  </Others>")
    return xml_doc("ItemBaseAttribute", "this is ItemBaseAttribute", out)


APPENDS = [
    # tag, kind, flag, first value, step
    ("SharpEdge", 0, 2, 3, 3), ("StoneSkin", 1, 2, 2, 2), ("ArcanePower", 2, 2, 2, 2),
    ("ArcaneWard", 3, 2, 2, 2), ("KeenEye", 4, 2, 1, 1), ("Nimble", 5, 2, 1, 1),
    ("Rage", 6, 2, 1, 1), ("Calm", 7, 2, 1.5, 0.8), ("Brutal", 8, 1, 0.01, 0.01),
    ("Mystic", 9, 1, 0.01, 0.01), ("Leech", 10, 2, 1, 1), ("Hex", 11, 2, 1, 1),
    ("Ward", 12, 2, 1, 1), ("Vigour", 13, 2, 20, 20), ("Focus", 14, 2, 15, 15),
    ("Renewal", 15, 2, 2, 1), ("Clarity", 16, 2, 2, 1), ("Blessed", 17, 1, 0.01, 0.01),
    ("Healer", 18, 1, 0.01, 0.01),
]


def append_xml():
    out = []
    for n, (tag, kind, flag, first, step) in enumerate(APPENDS):
        levels = [("L{}".format(i + 1), "{:g}".format(round(first + step * i, 4))) for i in range(15)]
        out.append("  <{} {} />".format(tag, attrs([("ID", 101 + n), ("Type", kind), ("Flag", flag)] + levels +
                                                    [("Distribution", "{},{}".format(n % 3, 1 + n % 5))])))
    return xml_doc("ItemAppendAttribute", "this is ItemAppendAttribute", out)


def equip_forge_xml():
    out = []
    ids = [1001, 1002, 1004, 1007, 1010, 1013, 1016, 1019, 2001, 2003, 3001]
    for n, item_id in enumerate(ids):
        pairs = [("ID", item_id), ("NextID", item_id + 1 if n % 3 != 2 else item_id), ("BadID", item_id),
                 ("Probability", 60 - 5 * (n % 4)), ("Level", 1 + n % 3),
                 ("BaseProyAdd", per_level(90, -8)), ("AppendProyAdd", per_level(80, -7)),
                 ("Amoney", 100 * (n + 1)), ("Bmoney", per_level(200, 100)), ("Cmoney", per_level(300, 150)),
                 ("MaterialCharacter", n % 3)]
        out.append("  <Forge {} />".format(attrs(pairs)))
    return xml_doc("EquipForge", "this is EquipForge", out)


def bijou_forge_xml():
    out = []
    for n, item_id in enumerate([5001, 5002, 5003, 5004, 5005]):
        pairs = [("ID", item_id), ("NextID", item_id + 1 if n < 2 else item_id), ("BadID", 0),
                 ("Probability", 50), ("MaterialType", n + 1), ("MaterialProyAdd", 5 * (n + 1)),
                 ("Level", n + 1), ("MaterialCharacter", n)]
        out.append("  <Bijou {} />".format(attrs(pairs)))
    return xml_doc("BijouForge", "this is BijouForge", out)


QUESTS = [
    # id, colour, min, max, giver map, giver, giver name, responder name, category, extra
    (0, 0, 1, 10, 1, "120,340", "村长", "村长", 0, [("Creature1", "150,300"), ("CreatureMapID", 1)]),
    (1, 1, 5, 20, 1, "122,338", "村长", "铁匠", 1, [("Item1", "90,410"), ("Item2", "95,420"), ("ItemMapID", 1)]),
    # the quest the smith of the sample world offers: a wolf to kill where it roams, a wolf fang
    # to use at the wolves' den and the clearing east of the town to explore
    (12, 0, 1, 15, 1, "120,124", "铁匠", "铁匠", 0,
     [("Creature1", "126,130"), ("CreatureMapID", 1), ("Item1", "128,132"), ("ItemMapID", 1),
      ("ExplorerMapID", "1"), ("ExplorerMapPosition", "134,126")]),
    (3, 2, 10, 30, 2, "40,60", "信使", "卫兵长", 2,
     [("ExplorerMapID", "2,3"), ("ExplorerMapPosition", "10,20,30,40")]),
    (7, 3, 20, 40, 3, "500,512", "祭司", "祭司", 3,
     [("Creature1", "510,520"), ("Creature2", "530,540"), ("Creature3", "550,560"), ("Creature4", "570,580"),
      ("CreatureMapID", 3), ("Class", 3), ("Belief", 1)]),
    (1999, 4, 50, 60, 4, "1000,1000", "守护者", "守护者", 4, [("Faction", 1), ("ExplorerMapID", "4")]),
]
# The notice board's bounties, 100 to 124, given on maps 1 and 2 in turn, in every category:
# wolves to hunt (two kinds), fangs to bring, places to explore beside an item to use.
QUESTS += [
    (100 + n, n % 5, 1, 60, 1 + n % 2, "{},{}".format(110 + n, 120 + n), "铁匠", "铁匠", n % 5,
     [[("Creature1", "130,140"), ("Creature2", "150,160"), ("CreatureMapID", 1)],
      [("Item1", "128,132"), ("Item2", "129,133"), ("ItemMapID", 1)],
      [("Item1", "128,132"), ("ItemMapID", 1), ("ExplorerMapID", "1,1"),
       ("ExplorerMapPosition", "134,126,136,128")]][n % 3])
    for n in range(25)
]


def quest_xml():
    out = []
    for qid, colour, lo, hi, gmap, giver, gname, rname, sort, extra in QUESTS:
        pairs = [("ID", qid), ("Color", colour), ("MinLevel", lo), ("MaxLevel", hi), ("GiverMapID", gmap),
                 ("ResponderMapID", gmap), ("Giver", giver), ("Responder", giver), ("GiverName", gname),
                 ("ResponderName", rname), ("UIQuestSort", sort)] + extra
        out.append("  <Quest {} />".format(attrs(pairs)))
    return xml_doc("QuestInfo", "this is QuestInfo", out)


# The states the buff icons and the target window show: id, name, style (0 harmful, else
# beneficial), duration in seconds, kind, priority within the kind, the icon's cell on icon.rvo
# (state icons are 36-pixel cells from y 400, ten to a row) and the description. The blessings
# 10 and 11 share a kind, the stronger replacing the weaker; ids 0 to 2 are also the effect
# table's sections and keep their effect keys.
STATE_ICON_TOP, STATE_ICON_CELL, STATE_ICON_COLUMNS = 400, 36, 10
STATES = [
    (0, "中毒", 0, 30, 1, 1, "每秒损失少量生命。"),
    (1, "专注", 1, 60, 2, 1, "施法不易被打断。"),
    (2, "灼烧", 0, 10, 3, 1, "烈焰灼身，持续受到火焰伤害。"),
    (3, "冰冻", 0, 8, 4, 1, "行动迟缓。"),
    (10, "力量祝福", 1, 600, 10, 1, "攻击力提高10点。"),
    (11, "强力祝福", 1, 600, 10, 2, "攻击力提高25点。"),
    (12, "坚韧", 1, 600, 11, 1, "防御力提高15点。"),
    (13, "疾风", 1, 300, 12, 1, "移动速度提高。"),
    (14, "回春", 1, 30, 13, 1, "每秒恢复少量生命。"),
    (15, "冥想", 1, 30, 14, 1, "每秒恢复少量法力。"),
    (16, "神佑", 1, 120, 15, 1, "受到的伤害降低。"),
    (17, "鹰眼", 1, 300, 16, 1, "命中提高。"),
    (18, "灵巧", 1, 300, 17, 1, "闪避提高。"),
    (19, "狂怒", 1, 60, 18, 1, "攻击速度提高。"),
    (20, "智慧", 1, 600, 19, 1, "法术攻击提高。"),
    (21, "庇护", 1, 600, 20, 1, "法术防御提高。"),
    (22, "活力", 1, 1800, 21, 1, "生命上限提高。"),
    (23, "启迪", 1, 1800, 22, 1, "法力上限提高。"),
    (24, "荣耀", 1, 3600, 23, 1, "获得的经验提高。"),
    (25, "虚弱", 0, 20, 30, 1, "攻击力降低。"),
    (26, "减速", 0, 15, 31, 1, "移动速度降低。"),
    (27, "流血", 0, 12, 32, 1, "伤口流血，持续损失生命。"),
    (28, "诅咒", 0, 60, 33, 1, "受到的治疗降低。"),
    (29, "沉默", 0, 5, 34, 1, "无法施放技能。"),
]

# The effect keys of the sections that also show an effect on their bearer.
STATE_EFFECT_KEYS = {
    0: ["EffectFile=poison.rvm", "TextureFile=poison.rvo", "EffectType=1,0,0,0", "DspStyle=0,0,0,0",
        "EnableZBuffer=1,0,0,0", "EffectDisplay={}"],
    1: ["EffectDisplay={}"],
    2: ["EffectFile=fire.rvm smoke.rvm", "TextureFile=fire.rvo smoke.rvo", "EffectType=2,2,0,0",
        "DspStyle=1,1,0,0", "EnableZBuffer=1,0,1,0", "EffectDisplay={}"],
    3: ["EffectFile=ice.rvm frost.rvm shard.rvm glow.rvm", "TextureFile=ice.rvo frost.rvo",
        "EffectType=3,3,3,3", "DspStyle=0,1,0,1", "EnableZBuffer=0,0,0,0"],
}


def state_icon(index):
    return (index % STATE_ICON_COLUMNS * STATE_ICON_CELL,
            STATE_ICON_TOP + index // STATE_ICON_COLUMNS * STATE_ICON_CELL)


def status_ini():
    # A state's EffectDisplay names the magic-table skill whose stages show it on its bearer.
    shown = {0: STATE_SKILL, 1: DEFAULT_CAST, 2: IN_PLACE_SKILL}
    lines = ["[parameter]", "Count=3", ""]
    for index, (state, name, style, seconds, kind, priority, note) in enumerate(STATES):
        x, y = state_icon(index)
        lines.append("[{}]".format(state))
        lines += [key.format(shown.get(state)) for key in STATE_EFFECT_KEYS.get(state, [])]
        lines += ["Name=" + name, "Style={}".format(style), "Time={}".format(seconds), "Kind={}".format(kind),
                  "priority={}".format(priority), "IconPos={},{}".format(x, y),
                  "IconSize={0},{0}".format(STATE_ICON_CELL), "Note=" + note, ""]
    return "\r\n".join(lines) + "\r\n"


# --- the magic table -----------------------------------------------------------------------

# Skill ids and the effect files (under Effect/, written by effects.py) of their stages.
DEFAULT_CAST = 4901
LINE_SKILL, CURVE_SKILL, IN_PLACE_SKILL, GROUND_SKILL, STATE_SKILL, STRIKE_SKILL = 1001, 1002, 1003, 1004, 1005, 1006
# The fire bolt's second level (the same Kind, so it takes the first level's shortcuts) and the
# return home that automatic fighting uses when its remedies run out.
LINE_SKILL_2, RETURN_SKILL = 1007, 1008

# Target flags: 0x1 the caster or a friend, 0x4 an enemy, 0x8 a monster, 0x10 a ground point.
TARGET_SELF, TARGET_FOES, TARGET_GROUND = 0x1, 0x4 | 0x8, 0x10

# The stage lists: (track type, effect file, time or speed, sound, z-buffer) of each stage. Time
# is in seconds; a flying stage's speed is in world units a second; -1 is none. Sounds index the
# sound table (Sound/<n>.wav); 206 is the chime.
SKILLS = [
    # The default cast glow: sustained in place (track type 7) until the cast ends and stops it;
    # it starts no cast action and no cool-down of its own.
    dict(id=DEFAULT_CAST, name="吟唱", ctrl=3, target=TARGET_SELF, distance=0, range_=0, mp=0, power=0,
         priority=0, intonate_time=0.0, cooling=1, prop=0, kind=2, style=1, scale=1.0, icon=(0, 0),
         actions=("cast_00", "cast_00", "cast_00"),
         stages=[(7, "effect_intonate_001_all.rvm", -1, -1, 1)]),
    # Straight flight: a glow on the caster for a quarter second, the fire bolt flying at 15
    # units a second (5.7 units take 0.38 s, about 22 frames of 17 ms), the burst at the target
    # until its tracks end.
    dict(id=LINE_SKILL, name="火球术", ctrl=1, target=TARGET_FOES, distance=12, range_=12, mp=12, power=35.5,
         priority=1, intonate_time=0.8, cooling=3, prop=0, kind=1, style=1, scale=1.0, icon=(36, 0),
         actions=("perform_00", "twohands_attack_02", "onehand_attack_03"),
         stages=[(1, "effect_light_001_all.rvm", 0.25, -1, 1), (2, "effect_fire_001_all.rvm", 15, -1, 1),
                 (4, "effect_fire_001_b.rvm", -1, 206, 1)]),
    # Curved flight, the same three stages in ice.
    dict(id=CURVE_SKILL, name="寒冰箭", ctrl=2, target=TARGET_FOES, distance=14, range_=14, mp=18, power=42.0,
         priority=3, intonate_time=1.0, cooling=5, prop=0, kind=3, style=1, scale=0.9, icon=(72, 0),
         actions=("onehand_attack_01", "twohands_attack_01", "onehand_attack_01"),
         stages=[(1, "effect_light_002_all.rvm", 0.25, -1, 1), (2, "effect_ice_001_all.rvm", 10, -1, 1),
                 (4, "effect_ice_001_b.rvm", -1, 101, 1)]),
    # In place: a ring at the target that ends the spell after 0.8 s, as its first spread ends,
    # with a burst there that hides after 0.55 s, before its tracks start again.
    dict(id=IN_PLACE_SKILL, name="雷霆一击", ctrl=3, target=TARGET_FOES, distance=3, range_=3, mp=8, power=28.0,
         priority=2, intonate_time=0.0, cooling=8, prop=0, kind=4, style=0, scale=1.2, icon=(108, 0),
         actions=("onehand_attack_03", "twohands_attack_03", "onehand_attack_02"),
         stages=[(6, "effect_thunder_001_b.rvm", 0.8, 206, 0), (4, "effect_thunder_001_all.rvm", 0.55, -1, 1)]),
    # A ground point: the caster glows, then a ring spreads on the ground at the point.
    dict(id=GROUND_SKILL, name="地裂术", ctrl=1, target=TARGET_GROUND, distance=15, range_=15, mp=25, power=50.0,
         priority=4, intonate_time=1.5, cooling=12, prop=0, kind=5, style=1, scale=1.5, icon=(144, 0),
         actions=("perform_00", "twohands_attack_02", "perform_00"),
         stages=[(1, "effect_conjuration_001_all.rvm", 0.25, -1, 1), (4, "effect_rock_001_all.rvm", -1, 100, 0)]),
    # A state's lasting effect on its bearer (Status.ini's EffectDisplay names it).
    dict(id=STATE_SKILL, name="中毒", ctrl=3, target=TARGET_SELF, distance=0, range_=0, mp=0, power=0,
         priority=1, intonate_time=0.0, cooling=0, prop=1, kind=6, style=1, scale=0.8, icon=(180, 0),
         actions=("cast_00", "cast_00", "cast_00"),
         stages=[(7, "effect_fettle_007_all.rvm", -1, -1, 1)]),
    # A weapon strike of kind 0: a one-handed blade or a blade and shield can deliver it, a
    # two-handed weapon cannot (its action for that weapon style is "0").
    dict(id=STRIKE_SKILL, name="裂甲斩", ctrl=3, target=TARGET_FOES, distance=3, range_=3, mp=5, power=22.0,
         priority=2, intonate_time=0.0, cooling=4, prop=0, kind=0, style=0, scale=1.0, icon=(216, 0),
         actions=("onehand_attack_02", "0", "onehand_attack_03"),
         stages=[(4, "effect_thunder_001_all.rvm", 0.55, 206, 1)]),
]


# The skills the remedies and the town scroll play on their user as they are used: a short glow in
# place, with no cool-down of their own (the bags' use lock paces them).
ITEM_SKILLS = [(9001, "小治疗"), (9002, "大治疗"), (9003, "回复法力"), (9010, "回城卷轴")]
SKILLS += [
    dict(id=skill_id, name=name, ctrl=3, target=TARGET_SELF, distance=0, range_=0, mp=0, power=0,
         priority=1, intonate_time=0.0, cooling=0, prop=1, kind=10 + n, style=1, scale=1.0, icon=(0, 0),
         actions=("cast_00", "cast_00", "cast_00"),
         stages=[(1, "effect_light_001_all.rvm", 0.5, -1, 1)])
    for n, (skill_id, name) in enumerate(ITEM_SKILLS)
]

def number_list(values, pad, fmt="{:g}"):
    """Four numbers, one a stage, the missing stages padded."""
    values = list(values) + [pad] * (4 - len(values))
    return ",".join(fmt.format(v) for v in values)


# A skill learnt from a tome and worn as equipment (EquipFlag 1): reading the tome needs the fire
# bolt first.
TOME_SKILL = 1010
SKILLS += [
    dict(id=TOME_SKILL, name="烈焰护体", ctrl=3, target=TARGET_SELF, distance=0, range_=0, mp=10, power=0,
         priority=1, intonate_time=0.0, cooling=10, prop=1, kind=7, style=1, scale=1.0, icon=(252, 0),
         actions=("cast_00", "cast_00", "cast_00"), equip_flag=1,
         stages=[(7, "effect_fettle_007_all.rvm", -1, -1, 1)]),
]


# The fire bolt's second level: the same stages, harder and longer-reaching; and the return home,
# a self skill with a long cool-down. Power1 is the bonus the skill window shows as a percentage.
SKILLS += [
    dict(SKILLS[1], id=LINE_SKILL_2, name="火球术", distance=14, range_=14, mp=16, power=48.0, power1=0.8,
         priority=2, icon=(36, 36)),
    dict(id=RETURN_SKILL, name="回城术", ctrl=3, target=TARGET_SELF, distance=0, range_=0, mp=0, power=0,
         priority=1, intonate_time=3.0, cooling=60, prop=1, kind=8, style=1, scale=1.0, icon=(288, 0),
         actions=("cast_00", "cast_00", "cast_00"),
         stages=[(7, "effect_intonate_001_all.rvm", -1, -1, 1)]),
]
SKILLS[1]["power1"] = 0.5

# The god skill of the god-skill bar (the world teaches it with the others): a blessing on the
# caster with a long cool-down, of a kind of its own.
GOD_SKILL = 5000
SKILLS += [
    dict(id=GOD_SKILL, name="神之庇佑", ctrl=3, target=TARGET_SELF, distance=0, range_=0, mp=0, power=0,
         priority=1, intonate_time=0.0, cooling=120, prop=1, kind=9, style=1, scale=1.0, icon=(324, 0),
         actions=("cast_00", "cast_00", "cast_00"),
         stages=[(7, "effect_fettle_007_all.rvm", -1, -1, 1)]),
]


def magic_ini():
    lines = ["[parameter]", "MagicCount={}".format(max(skill["id"] for skill in SKILLS)), ""]
    for skill in sorted(SKILLS, key=lambda skill: skill["id"]):
        stages = skill["stages"]
        files = [stage[1] for stage in stages] + ["NULL"] * (4 - len(stages))
        lines += [
            "[{}]".format(skill["id"]),
            "Name={}".format(skill["name"]),
            "Style={}".format(skill["style"]),
            "MP={}".format(skill["mp"]),
            "Power={:g}".format(skill["power"]),
        ] + (["Power1={:g}".format(skill["power1"])] if "power1" in skill else []) + [
            "Distance={}".format(skill["distance"]),
            "Range={}".format(skill["range_"]),
            "Priority={}".format(skill["priority"]),
            "IntonateTime={:g}".format(skill["intonate_time"]),
            "CoolingTime={}".format(skill["cooling"]),
            "Target={}".format(skill["target"]),
            "AffectObj={}".format(3 if skill["target"] == TARGET_GROUND else 1),
            "EffectTurn=1",
            "TimeInterval=0",
            "Property={}".format(skill["prop"]),
        ]
        lines += ["Action{}={}".format(n + 1, action) for n, action in enumerate(skill["actions"])]
        lines += [
            # The skill icons are cells of the interface's icon sheet (UI/Texture/icon.rvo).
            "FilePathName=icon.rvo",
            "IconPos={},{}".format(*skill["icon"]),
            "IconSize=32,32",
            "Scale={:g}".format(skill["scale"]),
            "Intonate=-1",
            "EquipFlag={}".format(skill.get("equip_flag", 0)),
            "Direction=0",
            "Kind={}".format(skill["kind"]),
            "TrackType=" + number_list([stage[0] for stage in stages], -1),
            # The weapon kind (an item's SkillFlag) the skill needs; -1 for none.
            "EquipRequest={}".format(skill.get("equip_request", -1)),
        ]
        lines += ["EffectFile{}={}".format(n + 1, name) for n, name in enumerate(files)]
        lines += [
            "TimeOrSpeed=" + number_list([stage[2] for stage in stages], -1),
            "DspStyle=" + number_list([], 0),
            "Sound=" + number_list([stage[3] for stage in stages], -1),
            "EnableZBuffer=" + number_list([stage[4] for stage in stages], 0),
            "CtrlType={}".format(skill["ctrl"]),
            "",
        ]
    return "\r\n".join(lines) + "\r\n"


# --- the passive skills' display table -----------------------------------------------------

# The passive tree: effects 2 (critical strike) and 5 (dodge) are percentages; a node's line under
# an effect's name gives the effect index and what one level adds.
PASSIVE_EFFECTS = [("力量", "力量 +"), ("敏捷", "敏捷 +"), ("暴击", "暴击率 +"), ("生命", "生命上限 +"),
                   ("法力", "法力上限 +"), ("闪避", "闪避率 +")]
PERCENT_EFFECTS = [2, 5]

# Passive skills 0 to 15 (masteries that grow with practice): name, the node before it (None: no
# prerequisite, written as the node's own id) and the level it needs, the levels the whole tree
# must hold, the effects (index, amount per level) and the weapon kinds kept with the node.
PASSIVE_SKILLS = [
    ("基础战斗", None, 0, 0, [(0, 2)], "-1"), ("剑术精通", 0, 2, 0, [(0, 3), (2, 0.01)], "20,-1"),
    ("斧术精通", 0, 2, 0, [(0, 4)], "21,-1"), ("枪术精通", 0, 2, 0, [(1, 3)], "22,-1"),
    ("弓术精通", 0, 2, 0, [(1, 4), (2, 0.005)], "6"), ("盾牌格挡", 1, 3, 4, [(5, 0.01)], "-1"),
    ("重甲精通", 0, 3, 4, [(3, 20)], "-1"), ("战斗直觉", 5, 1, 8, [(2, 0.02), (5, 0.005)], "-1"),
    ("火焰亲和", None, 0, 0, [(4, 10)], "-1"), ("寒冰亲和", 8, 1, 0, [(4, 12)], "-1"),
    ("雷电亲和", 8, 2, 2, [(2, 0.01)], "-1"), ("大地亲和", 9, 2, 3, [(3, 15)], "-1"),
    ("冥想", None, 0, 0, [(4, 8)], "-1"), ("治愈之光", 12, 2, 2, [(3, 25)], "-1"),
    ("神圣庇护", 13, 3, 4, [(5, 0.02)], "-1"), ("双持精通", 7, 4, 10, [(0, 5), (1, 5)], "-1,20"),
]
# The tree's pages: one class a page, its nodes in the order of the page's node elements.
PASSIVE_CLASSES = [list(range(0, 8)), list(range(8, 16))]

# The skills automatic fighting accepts: attack skills cast at the target or at the ground under
# it, skills cast on oneself, and for the leave slot the return skill and scrolls.
AUTO_FIGHT_SETS = [
    ("target_ak", [LINE_SKILL, CURVE_SKILL, IN_PLACE_SKILL, STRIKE_SKILL, LINE_SKILL_2]),
    ("ground_ak", [GROUND_SKILL]),
    ("add_self", [TOME_SKILL]),
    ("backhaul_magic", [RETURN_SKILL]),
    ("backhaul_scroll", [4100, 4101]),
]


def skill_ini():
    joined = lambda values: ",".join(str(v) for v in values)
    lines = ["[parameter]", "Count={}".format(len(PASSIVE_SKILLS)), "EffectCount={}".format(len(PASSIVE_EFFECTS)),
             "Percent=" + joined(PERCENT_EFFECTS), "", "[Effect]"]
    lines += ["Effect{}={}".format(n, name) for n, (name, _) in enumerate(PASSIVE_EFFECTS)]
    lines += ["", "[NODE]"] + ["{}={}".format(n, label) for n, (_, label) in enumerate(PASSIVE_EFFECTS)] + [""]
    for skill_id, (name, prefix, prefix_rank, total, effects, equip) in enumerate(PASSIVE_SKILLS):
        lines += ["[{}]".format(skill_id), "Name={}".format(name),
                  "IconPos={},{}".format(36 * (skill_id % 15), 36 * (2 + skill_id // 15)), "IconSize=36,36",
                  "PrefixID={}".format(skill_id if prefix is None else prefix), "RrefixRank={}".format(prefix_rank),
                  "TotalRank={}".format(total), "EquipRequest=" + equip]
        lines += ["{}={},{:g}".format(PASSIVE_EFFECTS[index][0], index, amount) for index, amount in effects]
        lines.append("")
    lines += ["[classnum]", "Count={}".format(len(PASSIVE_CLASSES)), ""]
    for number, nodes in enumerate(PASSIVE_CLASSES):
        lines += ["[class{}]".format(number), "Skill=" + joined(nodes), ""]
    lines.append("[Magic]")
    lines += ["{}={}".format(key, joined(ids)) for key, ids in AUTO_FIGHT_SETS]
    return "\r\n".join(lines) + "\r\n"


FILTER_WORDS = ["笨蛋", "傻瓜", "猪头", "坏蛋", "骗子", "idiot", "stupid", "noob", "f%ck", "去%死", "打%骂"]


def filter_dat():
    return "\r\n".join(FILTER_WORDS) + "\r\n"


# --- the item colours ----------------------------------------------------------------------

# Item levels 1 to 8: the prefix before an item's name and the script's colour table for it;
# append levels 1 to 9: the star text, the star line's colour and the append lines' colour.
ITEM_LEVEL_COLORS = [
    (1, "普通", "ItemColorCommon"), (2, "精良", "ItemColorFine"), (3, "优秀", "ItemColorGood"),
    (4, "卓越", "ItemColorRare"), (5, "史诗", "ItemColorEpic"), (6, "传说", "ItemColorLegend"),
    (7, "神话", "ItemColorMyth"), (8, "不朽", "ItemColorDivine"),
]
ITEM_APPEND_COLORS = [
    (level, "★" * level, "ItemStarColor{}".format((level + 2) // 3), "ItemAppendColor") for level in range(1, 10)
]


def item_color_xml():
    children = ["  <Equip>", "    <Base>"]
    for level, name, colour in ITEM_LEVEL_COLORS:
        children.append("      <Level{0} {1}/>".format(
            level, attrs([("BaseLv", level), ("BaseName", name), ("BaseColor", colour)])))
    children += ["    </Base>", "    <Append>"]
    for level, star, colour, attribute_colour in ITEM_APPEND_COLORS:
        children.append("      <Star{0} {1}/>".format(level, attrs(
            [("AppendLv", level), ("AppendStar", star), ("AppendColor", colour),
             ("AppAttributeColor", attribute_colour)])))
    children += ["    </Append>", "  </Equip>"]
    return xml_doc("ItemColor", "item level prefixes and append stars; colours name tables of ui_base.lua",
                   children)


# --- guild data ----------------------------------------------------------------------------

GUILD_BUILDINGS = [
    # id, name, description, icon cell, per level: worship types/values, guild types/values, funds, bijou
    (1, "生命祭坛", "供奉生命祭坛可以提高成员的生命上限。", "0,0",
     [("1", "50", "1", "0.05", 1000, 10), ("1", "100", "1", "0.1", 3000, 30), ("1", "200", "1", "0.2", 6000, 60)]),
    (2, "战神祭坛", "供奉战神祭坛可以提高成员的攻击力。", "36,0",
     [("2", "0.05", "2", "10", 1000, 10), ("2", "0.125", "2", "20", 3000, 30), ("2", "3.0", "2", "40", 6000, 60)]),
]


def consortia_xml():
    children = ["  <ConsortiaLevelUp>"]
    for level, funds, bijou in [(1, 0, 0), (2, 5000, 50), (3, 20000, 200)]:
        children.append('    <Level {}/>'.format(attrs([("Clevel", level), ("found", funds), ("bijou", bijou)])))
    children += ["  </ConsortiaLevelUp>", "  <BuildInfo>"]
    for bid, name, text, cell, _ in GUILD_BUILDINGS:
        children.append('    <Build {}/>'.format(
            attrs([("ID", bid), ("Name", name), ("Description", text), ("ImagePos", cell)])))
    children += ["  </BuildInfo>", "  <BuildingConsume>"]
    for number, (points, value) in enumerate([(10, 1), (50, 2), (100, 5)], start=1):
        children.append('    <Consume {}/>'.format(
            attrs([("Condition", number), ("ContributePoint", points), ("ConsumeValue", value)])))
    children += ["  </BuildingConsume>", "  <CorsortiaDefaultValue>"]
    for vid, value in [(9, "10"), (10, "1.2")]:
        children.append('    <Value {}/>'.format(attrs([("ID", vid), ("Value", value)])))
    children += ["  </CorsortiaDefaultValue>", "  <BuildingImpact>"]
    for bid, _, _, _, levels in GUILD_BUILDINGS:
        children.append('    <Building ID="{}">'.format(bid))
        for level, (wtypes, wvalues, ctypes, cvalues, funds, bijou) in enumerate(levels, start=1):
            children.append('      <Level {}/>'.format(attrs([
                ("Clevel", level), ("WorshipImpactType", wtypes), ("WorshipImpactValue", wvalues),
                ("ConsortiaImpactType", ctypes), ("ConsortiaImpactValue", cvalues), ("found", funds),
                ("bijou", bijou)])))
        children.append("    </Building>")
    children.append("  </BuildingImpact>")
    return xml_doc("Consortia", "guild level costs, buildings, offering costs, default values and building effects",
                   children)
def dial_ini():
    # The prize list the dial keeps by ItemID: a count, then one section per prize.
    prizes = [(1, 4001, 1, 1, 0, 5, "-1,-1,-1,-1,-1"), (2, 1001, 3, 2, 1, 1, "1,2"), (3, 5001, 1, 1, 0, 10, "")]
    out = ["[ItemCount]", "Count={}".format(len(prizes)), ""]
    for n, (item_id, base, level, append_level, binding, overlap, appends) in enumerate(prizes):
        out += ["[DialItem{}]".format(n), "ItemID={}".format(item_id), "BaseID={}".format(base),
                "BaseLV={}".format(level), "AppLV={}".format(append_level), "Binding={}".format(binding),
                "OverLap={}".format(overlap), "Append={}".format(appends), ""]
    return "\r\n".join(out)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    target = os.path.join(root, "Localization", "zh_cn", "Settings", "Sys")
    os.makedirs(target, exist_ok=True)
    files = {
        "ItemBaseAttribute.xml": item_base_xml(),
        "ItemAppendAttribute.xml": append_xml(),
        "EquipForge.xml": equip_forge_xml(),
        "BijouForge.xml": bijou_forge_xml(),
        "Quest.xml": quest_xml(),
        "Status.ini": status_ini(),
        "magic.ini": magic_ini(),
        "skill.ini": skill_ini(),
        "Filter.dat": filter_dat(),
        "ItemColor.xml": item_color_xml(),
        "Consortia.xml": consortia_xml(),
        "dial.ini": dial_ini(),
    }
    for name, text in files.items():
        with open(os.path.join(target, name), "wb") as out:
            out.write(text.encode("gbk"))


if __name__ == "__main__":
    main()
