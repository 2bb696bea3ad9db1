#pragma once
#include <cstdint>
#include <vector>

#include "world/avatar_parts.h"

struct ItemBase;

// The part operations a player's equipment can call.
enum class AvatarPart : uint8_t {
    Head,
    Hair,
    Cap,
    Circle,
    Gloves,
    Boots,
    Body,
    Weapon,
    Bow,
    MainWeapon,
    AssistantWeapon,
    Shield,
    Leggins,
    Sleeves,
    Back,
};

struct AvatarPartStep {
    AvatarPart part;
    int32_t id;

    bool operator==(const AvatarPartStep&) const = default;
};

// The worker behind a part operation (Cap takes the head gear off).
AvatarWorker AvatarPartWorker(AvatarPart part);

// What the item at an equipment position shows, in order: the part operations and their ids.
// `item` is the item base at the position, null when it holds nothing; `hair_style` is the
// player's, shown again when the head position is empty. Positions that show nothing answer
// no steps.
std::vector<AvatarPartStep> EquipAppearanceSteps(int32_t position, const ItemBase* item, uint8_t hair_style);
