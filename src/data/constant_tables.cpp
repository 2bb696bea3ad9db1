/*
 * Defines the name and colour tables that other code reads by index, so the position of an entry
 * matters as much as its text.
 */
#include "data/constant_tables.h"

// The spellings are part of the data formats ("leggins", "TwoHandsSwords" beside
// "TwoHandAxes"); they must not be corrected.

const char* const ClassNames[kClassNameCount] = {"ClassNone", "Class0", "Class1", "Class2",
                                                 "Class3",    "Class4", "Class5"};

// The empty entry sits at index 4, the value of ItemBase::kNoHand.
const char* const HandTypeNames[kHandTypeNameCount] = {"OneHand", "TwoHand", "MainHand", "AuxiliaryHand", ""};

// Must keep the order of EquipSlot: item_manager.cpp turns the index of a matching word straight
// into the enum value.
const char* const EquipSlotNames[kEquipSlotNameCount] = {
    "weapon", "shield",  "head", "amulet",  "glove",  "armor", "cloth",        "cuff", "girdle",
    "shoes",  "leggins", "ring", "stylish", "create", "pet",   "consume item", "",
};

const char* const WeaponKindNames[kWeaponKindNameCount] = {
    "Swords", "TwoHandsSwords", "Axes", "TwoHandAxes", "Spears", "Javelins", "Bows", "Wands", "Staffs", ""};

const char* const AttributeNames[kAttributeNameCount] = {
    "AttackA",      "DefenceA",  "AddMagicAk",    "AddMagicRec",    "Hit",
    "Miss",         "FuryAkAdd", "FuryAkRec",     "PhysicalDamage", "MagicDamage",
    "InjureImbibe", "State",     "StateImmunity", "MaxHP",          "MaxMP",
    "HPRestore",    "MPRestore", "AcceptCure",    "Cure",           "",
};

const char EmptyString[] = "";

// ItemRecord::GetNameColor picks from entries 0 to 4, so reordering them recolours item names.
// Components run from 0 to 1, hence the division of byte values by 255.
constinit const Color ColorTable[kColorTableCount] = {
    Color(1.0f, 1.0f, 1.0f, 1.0f),
    Color(55 / 255.0f, 110 / 255.0f, 245 / 255.0f, 1.0f),
    Color(120 / 255.0f, 250 / 255.0f, 10 / 255.0f, 1.0f),
    Color(1.0f, 0.5f, 0.0f, 1.0f),
    Color(250 / 255.0f, 230 / 255.0f, 35 / 255.0f, 1.0f),
    Color(1.0f, 0.0f, 1.0f, 1.0f),
    Color(0.0f, 0.0f, 0.0f, 0.0f),
};

constinit const Color ColorWhite(1.0f, 1.0f, 1.0f, 1.0f);

const v3d::Color ColorYellow(0.99f, 0.99f, 0.0f, 1.0f);
