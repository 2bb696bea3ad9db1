#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/constant_tables.h"

// The description of one item kind as the item table gives it; read-only once loaded.
// Per-level lists hold value (level - 1) for an item of that level.
struct ItemBase {
    static constexpr int kPartIds = 10;
    static constexpr int kNoHand = 4;

    float icon[2] = {0.0f, 0.0f};  // cell in the icon texture
    std::string texture;
    float sell[2] = {0.0f, 0.0f};
    bool equip = false;
    bool use = false;
    int32_t money = 0;
    int32_t bijou = 0;
    int32_t overlap = 1;  // the most units one record may hold
    bool hair = false;
    int32_t id = 0;
    int32_t faction = -1;
    std::vector<int32_t> classes;  // empty: every class
    int32_t quest = -1;
    int32_t skill = -1;
    int32_t prevSkillId = -1;
    int32_t skillFlag = 20;
    int32_t distributionPair[2] = {0, 0};  // the value before the last and the last "Distribution"
    std::vector<int32_t> attack = std::vector<int32_t>(10);
    std::vector<float> attackRadius = std::vector<float>(10);
    std::vector<float> attackSpeed = std::vector<float>(10);
    std::vector<int32_t> defence = std::vector<int32_t>(10);
    std::vector<int32_t> hit = std::vector<int32_t>(10);
    std::vector<int32_t> miss = std::vector<int32_t>(10);
    std::vector<int32_t> maxHP = std::vector<int32_t>(10);
    std::vector<int32_t> maxMP = std::vector<int32_t>(10);
    int32_t magicImmunity = 0;
    std::vector<float> acceptCure = std::vector<float>(10);
    std::vector<float> cure = std::vector<float>(10);
    std::vector<float> physicalDamage = std::vector<float>(10);
    std::vector<float> magicDamage = std::vector<float>(10);
    float physicalDamageAbsorb = 0.0f;
    float magicDamageAbsorb = 0.0f;
    int32_t materialType = -1;
    int32_t materialCharacter = -1;
    std::vector<int32_t> mainAttributes;
    std::vector<int32_t> distribution;
    EquipSlot slotType = EquipSlotNone;
    int32_t hand = kNoHand;  // index into HandTypeNames
    std::string nameKey;     // the element's tag: key of the name and description texts
    std::string groupKey;    // the parent element's tag
    std::vector<int32_t> magicAk = std::vector<int32_t>(10);
    std::vector<int32_t> magicRec = std::vector<int32_t>(10);
    std::vector<int32_t> injureImbibe = std::vector<int32_t>(10);
    std::vector<int32_t> state = std::vector<int32_t>(10);
    std::vector<int32_t> stateImmunity = std::vector<int32_t>(10);
    std::vector<int32_t> furyAddAk = std::vector<int32_t>(10);
    std::vector<int32_t> furyAddRec = std::vector<int32_t>(10);
    int32_t playLevel = 0;  // level needed to use or wear it
    int32_t goldBoxIdx = -1;
    int32_t bindType = 0;
    int32_t suit = 0;
    int32_t random = 0;
    int32_t key = -1;
    int32_t itemType = -1;
    // Glow effects of a worn item: the fraction lists by item and append level, the effect
    // lists hold effect ids and their thresholds.
    std::vector<int32_t> baseFraction = std::vector<int32_t>(10);
    std::vector<int32_t> appFraction = std::vector<int32_t>(10);
    std::vector<int32_t> armEff = std::vector<int32_t>(10);
    std::vector<int32_t> armEffFraction = std::vector<int32_t>(10);
    std::vector<int32_t> defendEff = std::vector<int32_t>(10);
    std::vector<int32_t> defendFraction = std::vector<int32_t>(10);
    // -1: bound to no sex, no camp (an element that does not give them).
    int32_t sexBind = -1;
    int32_t camp = -1;
    int32_t partIds[kPartIds] = {};
};
