#pragma once
#include <cstdint>

#include "ui/color.h"
#include "v3d/core/color.h"

// Names and colours shared by the whole client. The names are words of the data files (an
// item's "Type", a layout's element type) and keys of localised texts; an index into a table
// is the number code uses. Where a table ends in the empty string, that entry means "none".
// The GUI's element type names are in ui/element_type_names.h, below this layer.

enum AttributeKind : int32_t {
    AttributeAttackA,
    AttributeDefenceA,
    AttributeAddMagicAk,
    AttributeAddMagicRec,
    AttributeHit,
    AttributeMiss,
    AttributeFuryAkAdd,
    AttributeFuryAkRec,
    AttributePhysicalDamage,
    AttributeMagicDamage,
    AttributeInjureImbibe,
    AttributeState,
    AttributeStateImmunity,
    AttributeMaxHP,
    AttributeMaxMP,
    AttributeHPRestore,
    AttributeMPRestore,
    AttributeAcceptCure,
    AttributeCure,
    AttributeNone,
};

enum EquipSlot : int32_t {
    EquipSlotWeapon,
    EquipSlotShield,
    EquipSlotHead,
    EquipSlotAmulet,
    EquipSlotGlove,
    EquipSlotArmor,
    EquipSlotCloth,
    EquipSlotCuff,
    EquipSlotGirdle,
    EquipSlotShoes,
    EquipSlotLeggins,
    EquipSlotRing,
    EquipSlotStylish,
    EquipSlotCreate,
    EquipSlotPet,
    EquipSlotConsumeItem,
    EquipSlotNone,
};

constexpr int kClassNameCount = 7;
constexpr int kHandTypeNameCount = 5;
constexpr int kEquipSlotNameCount = 17;
constexpr int kWeaponKindNameCount = 10;
constexpr int kAttributeNameCount = 20;
constexpr int kColorTableCount = 7;

extern const char* const ClassNames[kClassNameCount];
extern const char* const HandTypeNames[kHandTypeNameCount];
extern const char* const EquipSlotNames[kEquipSlotNameCount];
extern const char* const WeaponKindNames[kWeaponKindNameCount];
extern const char* const AttributeNames[kAttributeNameCount];
extern const char EmptyString[];

// White, blue, green, orange, gold, magenta, clear: the item and quest name colours.
extern const Color ColorTable[kColorTableCount];
extern const Color ColorWhite;
extern const v3d::Color ColorYellow;
