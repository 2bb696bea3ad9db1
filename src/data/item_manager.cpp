/*
 * Reads four XML files into tables and answers lookups by id from them. Each loader calls
 * XMLBase::Load on the same object and then walks its root element, so one has to finish before
 * the next starts. Lookups return pointers into the tables, and CreateItem stores such pointers in
 * records. Load must therefore run before records are made, and Release after their last use.
 */
#include "data/item_manager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/constant_tables.h"
#include "data/item_record.h"
#include "data/item_value_text.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "sbase/log.h"

using namespace itemtext;

namespace {

ItemManager* g_itemManager = nullptr;

using BaseKey = void (*)(ItemBase&, const char*);

// Works by position, since EquipSlotNames follows the order of EquipSlot: "head" is at index 2 and
// gives EquipSlotHead. The match is exact and case-sensitive. An unknown or empty word falls
// through to EquipSlotNone.
EquipSlot SlotTypeOf(const char* text) {
    for (int slot = 0; slot < EquipSlotNone; ++slot)
        if (std::strcmp(EquipSlotNames[slot], text) == 0) return static_cast<EquipSlot>(slot);
    return EquipSlotNone;
}

void ReadPairAsFloats(const char* text, float (&pair)[2]) {
    int32_t first = 0, second = 0;
    ReadIntPair(text, first, second);
    pair[0] = static_cast<float>(first);
    pair[1] = static_cast<float>(second);
}

// Adds the values to the list and keeps the final two apart: 3, 7, 9 gives the pair {7, 9}. A
// single value fills only the second place. back() needs at least one element, so ReadIntList must
// not return an empty list here.
void ReadDistribution(ItemBase& base, const char* text) {
    std::vector<int32_t> values = ReadIntList(text);
    base.distribution.insert(base.distribution.end(), values.begin(), values.end());
    base.distributionPair[1] = values.back();
    if (values.size() >= 2) base.distributionPair[0] = values[values.size() - 2];
}

// With fewer than ten ids the remaining entries stay 0. The cut must come before the copy, because
// partIds is a fixed array and std::copy does not check its end.
void ReadPartIds(ItemBase& base, const char* text) {
    std::vector<int32_t> values = ReadIntList(text);
    if (values.size() > ItemBase::kPartIds) {
        sbase::LogMsg("Item %d: %zu part ids, only the first %d kept", base.id, values.size(),
                      ItemBase::kPartIds);
        values.resize(ItemBase::kPartIds);
    }
    std::copy(values.begin(), values.end(), base.partIds);
}

// Glow files number their effects in four digits. A larger id is a fault of the table, and the
// player's glow state, which holds the id plus one, could not even hold the largest of them.
constexpr int32_t kMaxGlowEffectId = 9999;

// Replaces too large an id with 0 instead of removing it, so that the ids after it keep their
// positions: 12, 10000, 30 becomes 12, 0, 30.
std::vector<int32_t> ReadGlowEffects(const ItemBase& base, const char* key, const char* text) {
    std::vector<int32_t> ids = ReadTruncatedList(text);
    for (int32_t& id : ids) {
        if (id <= kMaxGlowEffectId) continue;
        sbase::LogMsg("Item %s: %s id %d is beyond %d; no glow there", base.nameKey.c_str(), key, id,
                      kMaxGlowEffectId);
        id = 0;
    }
    return ids;
}

void Append(std::vector<int32_t>& list, const char* text) {
    std::vector<int32_t> values = ReadIntList(text);
    list.insert(list.end(), values.begin(), values.end());
}

// The attribute keys of an item element; attributes not listed are skipped.
const std::unordered_map<std::string_view, BaseKey>& BaseKeys() {
    // Built on the first call and kept. The string_view keys point at literals, which live as long
    // as the program. MainAttribute, Class and Distribution add to their vectors; the other vector
    // readers replace the default of ten zeros. Such a list can therefore be shorter than ten and
    // needs a bounds check when read, as ValueAt in item_record.cpp does.
    static const std::unordered_map<std::string_view, BaseKey> keys = {
        {"Hair", [](ItemBase& b, const char* v) { b.hair = ReadInt(v) == 1; }},
        {"ID", [](ItemBase& b, const char* v) { b.id = ReadInt(v); }},
        {"Faction", [](ItemBase& b, const char* v) { b.faction = ReadInt(v); }},
        {"Texture", [](ItemBase& b, const char* v) { b.texture = v; }},
        {"Icon", [](ItemBase& b, const char* v) { ReadPairAsFloats(v, b.icon); }},
        {"Sell", [](ItemBase& b, const char* v) { ReadPairAsFloats(v, b.sell); }},
        {"Type", [](ItemBase& b, const char* v) { b.slotType = SlotTypeOf(v); }},
        {"Distribution", ReadDistribution},
        {"Random", [](ItemBase& b, const char* v) { b.random = ReadInt(v); }},
        {"MagicAk", [](ItemBase& b, const char* v) { b.magicAk = ReadIntList(v); }},
        {"Defence", [](ItemBase& b, const char* v) { b.defence = ReadIntList(v); }},
        {"MagicRec", [](ItemBase& b, const char* v) { b.magicRec = ReadIntList(v); }},
        {"MainAttribute", [](ItemBase& b, const char* v) { Append(b.mainAttributes, v); }},
        {"Class", [](ItemBase& b, const char* v) { Append(b.classes, v); }},
        {"SkillFlag", [](ItemBase& b, const char* v) { b.skillFlag = ReadInt(v); }},
        {"PrevSkillID", [](ItemBase& b, const char* v) { b.prevSkillId = ReadInt(v); }},
        {"Attack", [](ItemBase& b, const char* v) { b.attack = ReadIntList(v); }},
        {"AttackRadius", [](ItemBase& b, const char* v) { b.attackRadius = ReadFloatList(v); }},
        {"AttackSpeed", [](ItemBase& b, const char* v) { b.attackSpeed = ReadFloatList(v); }},
        {"BindType", [](ItemBase& b, const char* v) { b.bindType = ReadInt(v); }},
        {"PlayLv", [](ItemBase& b, const char* v) { b.playLevel = ReadInt(v); }},
        {"Hit", [](ItemBase& b, const char* v) { b.hit = ReadIntList(v); }},
        {"Miss", [](ItemBase& b, const char* v) { b.miss = ReadIntList(v); }},
        {"MaxHP", [](ItemBase& b, const char* v) { b.maxHP = ReadIntList(v); }},
        {"MaxMP", [](ItemBase& b, const char* v) { b.maxMP = ReadIntList(v); }},
        {"MagicImmunity", [](ItemBase& b, const char* v) { b.magicImmunity = ReadTruncated(v); }},
        {"State", [](ItemBase& b, const char* v) { b.state = ReadIntList(v); }},
        {"StateImmunity", [](ItemBase& b, const char* v) { b.stateImmunity = ReadIntList(v); }},
        {"InjureImbibe", [](ItemBase& b, const char* v) { b.injureImbibe = ReadIntList(v); }},
        {"FuryAddAk", [](ItemBase& b, const char* v) { b.furyAddAk = ReadIntList(v); }},
        {"FuryAddRec", [](ItemBase& b, const char* v) { b.furyAddRec = ReadIntList(v); }},
        {"AcceptCure", [](ItemBase& b, const char* v) { b.acceptCure = ReadFloatList(v); }},
        {"Cure", [](ItemBase& b, const char* v) { b.cure = ReadFloatList(v); }},
        {"PhysicalDamage", [](ItemBase& b, const char* v) { b.physicalDamage = ReadFloatList(v); }},
        {"MagicDamage", [](ItemBase& b, const char* v) { b.magicDamage = ReadFloatList(v); }},
        {"PhysicalDamageAbsorb", [](ItemBase& b, const char* v) { b.physicalDamageAbsorb = ReadFloat(v); }},
        {"MagicDamageAbsorb", [](ItemBase& b, const char* v) { b.magicDamageAbsorb = ReadFloat(v); }},
        {"Suit", [](ItemBase& b, const char* v) { b.suit = ReadInt(v); }},
        {"Money", [](ItemBase& b, const char* v) { b.money = ReadInt(v); }},
        {"Overlap", [](ItemBase& b, const char* v) { b.overlap = ReadInt(v); }},
        {"Use", [](ItemBase& b, const char* v) { b.use = ReadInt(v) != 0; }},
        {"Equip", [](ItemBase& b, const char* v) { b.equip = ReadInt(v) != 0; }},
        {"Skill", [](ItemBase& b, const char* v) { b.skill = ReadInt(v); }},
        {"Quest", [](ItemBase& b, const char* v) { b.quest = ReadInt(v); }},
        {"MaterialType", [](ItemBase& b, const char* v) { b.materialType = ReadInt(v); }},
        {"MaterialCharacter", [](ItemBase& b, const char* v) { b.materialCharacter = ReadInt(v); }},
        {"Hand", [](ItemBase& b, const char* v) { b.hand = ReadInt(v); }},
        {"GoldBoxIdx", [](ItemBase& b, const char* v) { b.goldBoxIdx = ReadInt(v); }},
        {"KEY", [](ItemBase& b, const char* v) { b.key = ReadInt(v); }},
        {"BaseFraction", [](ItemBase& b, const char* v) { b.baseFraction = ReadTruncatedList(v); }},
        {"AppFraction", [](ItemBase& b, const char* v) { b.appFraction = ReadTruncatedList(v); }},
        {"ArmEff", [](ItemBase& b, const char* v) { b.armEff = ReadGlowEffects(b, "ArmEff", v); }},
        {"ArmEffFraction", [](ItemBase& b, const char* v) { b.armEffFraction = ReadTruncatedList(v); }},
        {"DefendEff", [](ItemBase& b, const char* v) { b.defendEff = ReadGlowEffects(b, "DefendEff", v); }},
        {"DefendFraction", [](ItemBase& b, const char* v) { b.defendFraction = ReadTruncatedList(v); }},
        {"PartId", ReadPartIds},
        {"SexBind", [](ItemBase& b, const char* v) { b.sexBind = ReadInt(v); }},
        {"Camp", [](ItemBase& b, const char* v) { b.camp = ReadInt(v); }},
        {"ItemType", [](ItemBase& b, const char* v) { b.itemType = ReadInt(v); }},
    };
    return keys;
}

// "L1" to "L15". The number plays no part in where the value goes: values follow the order of
// the attributes.
bool IsAppendLevelKey(std::string_view name) {
    static const std::array<std::string, 15> keys = [] {
        std::array<std::string, 15> names;
        for (size_t level = 0; level < names.size(); ++level) names[level] = 'L' + std::to_string(level + 1);
        return names;
    }();
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

// Tests the pointer first because the root may be missing; that case and a wrong tag give the same
// message. The loaders return on false before they change their tables.
bool HasRoot(const TiXmlElement* root, const char* tag, const char* fileName) {
    if (root && root->ValueStr() == tag) return true;
    sbase::LogMsg("%s: the root element is not %s", fileName, tag);
    return false;
}

}  // namespace

// Creates the object on first use but reads no files, so lookups find nothing until Load has run.
ItemManager* ItemManager::Instance() {
    if (!g_itemManager) g_itemManager = new ItemManager();
    return g_itemManager;
}

void ItemManager::Release() { SAFE_DELETE(g_itemManager); }

ItemManager::~ItemManager() = default;

// Both forge files go into one map, so a BijouForge row replaces an EquipForge row with the same
// id. Each path is a temporary string that dies after its call, so a loader must not keep the
// pointer.
void ItemManager::Load() {
    const std::string folder = sbase::GetLocalizationRoot() + "/Settings/Sys/";
    LoadItemBases((folder + "ItemBaseAttribute.xml").c_str());
    LoadItemAppends((folder + "ItemAppendAttribute.xml").c_str());
    LoadEquipForge((folder + "EquipForge.xml").c_str());
    LoadBijouForge((folder + "BijouForge.xml").c_str());
}

// Items under Weapons sit one level deeper, inside an element for their kind; in other groups they
// are direct children. Since ParseItemBase takes groupKey from the parent, a weapon gets the tag
// of its kind and another item that of its group.
bool ItemManager::LoadItemBases(const char* fileName) {
    if (!XMLBase::Load(fileName)) return false;
    const TiXmlElement* root = RootElement();
    if (!HasRoot(root, "ItemBaseAttribute", fileName)) return false;

    for (const TiXmlElement* group = root->FirstChildElement(); group; group = group->NextSiblingElement()) {
        if (group->ValueStr() == "Weapons") {
            for (const TiXmlElement* kind = group->FirstChildElement(); kind;
                 kind = kind->NextSiblingElement())
                for (const TiXmlElement* item = kind->FirstChildElement(); item;
                     item = item->NextSiblingElement())
                    ParseItemBase(item);
        } else {
            for (const TiXmlElement* item = group->FirstChildElement(); item;
                 item = item->NextSiblingElement())
                ParseItemBase(item);
        }
    }
    // Indexed only once the list stops growing, so that the pointers stay valid.
    baseIndex_.clear();
    // Where two items share an id, the later one wins the lookup, while both stay in bases_.
    for (const ItemBase& base : bases_) baseIndex_[base.id] = &base;
    return true;
}

// Applies the attributes in the order the element gives them. Those that are absent keep the
// defaults of ItemBase, for example an overlap of 1 and a slotType of EquipSlotNone.
void ItemManager::ParseItemBase(const TiXmlElement* element) {
    if (!element->Attribute("ID")) {
        // Nothing could find an item without an id, and an id of 0 would turn empty slots
        // into items.
        sbase::LogMsg("Item %s has no ID; skipped", element->Value());
        return;
    }
    ItemBase base;
    // Set before the attribute loop because ReadGlowEffects prints nameKey in its message.
    base.nameKey = element->ValueStr();
    base.groupKey = element->Parent()->ValueStr();
    const auto& keys = BaseKeys();
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        auto key = keys.find(attribute->Name());
        if (key != keys.end()) key->second(base, attribute->Value());
    }
    bases_.push_back(std::move(base));
}

// The entries of the fixed array do not move, so each can be indexed as soon as it is stored,
// unlike the growing list of item bases. When an id appears twice, the later row wins the lookup.
bool ItemManager::LoadItemAppends(const char* fileName) {
    if (!XMLBase::Load(fileName)) return false;
    const TiXmlElement* root = RootElement();
    if (!HasRoot(root, "ItemAppendAttribute", fileName)) return false;

    // The slots fill from the first one again, so ids of an earlier file must not point into
    // them any longer.
    appendIndex_.clear();
    size_t slot = 0;
    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (slot == appends_.size()) {
            sbase::LogMsg("%s: more than %d append attributes; %s and those after it skipped", fileName,
                          kAppendSlots, element->Value());
            break;
        }
        ItemAppend append;
        // The field also holds a terminating zero, so 127 bytes is the longest tag that fits and
        // one of 128 is already cut.
        if (element->ValueStr().size() >= sizeof append.nameKey)
            sbase::LogMsg("Append tag %s cut to %zu bytes", element->Value(), sizeof append.nameKey - 1);
        // Whole characters only, so that the cut key holds no stray lead byte.
        platform::CopyAnsiField(append.nameKey, sizeof append.nameKey, element->ValueStr());
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next()) {
            std::string_view name = attribute->Name();
            const char* value = attribute->Value();
            if (name == "ID") {
                append.id = ReadInt(value);
            } else if (name == "Type") {
                // The number is taken as the enum value itself, so 13 means AttributeMaxHP. A
                // number outside the enum is kept, and ItemRecord adds nothing for it.
                append.kind = static_cast<AttributeKind>(ReadInt(value));
            } else if (name == "Flag") {
                append.flag = ReadInt(value);
            } else if (name == "Distribution") {
                Append(append.distribution, value);
            } else if (IsAppendLevelKey(name)) {
                // With only L1=5 and L3=9 in the element, values becomes {5, 9}, and an append
                // level of 2 reads the 9.
                append.values.push_back(ReadFloat(value));
            }
        }
        appends_[slot] = std::move(append);
        appendIndex_[appends_[slot].id] = &appends_[slot];
        ++slot;
    }
    return true;
}

bool ItemManager::LoadEquipForge(const char* fileName) { return LoadForge(fileName, "EquipForge", false); }

bool ItemManager::LoadBijouForge(const char* fileName) { return LoadForge(fileName, "BijouForge", true); }

// Serves both forge files; bijou chooses whether the material attributes or the rate and cost
// lists are read. ID, NextID, BadID and Probability count in both. An attribute belonging to the
// other file is ignored.
bool ItemManager::LoadForge(const char* fileName, const char* rootTag, bool bijou) {
    if (!XMLBase::Load(fileName)) return false;
    const TiXmlElement* root = RootElement();
    if (!HasRoot(root, rootTag, fileName)) return false;

    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (!element->Attribute("ID")) {
            sbase::LogMsg("%s: a %s row has no ID; skipped", fileName, element->Value());
            continue;
        }
        ForgeRecord row;
        // Kept apart from the row because ForgeRecord has no id field and the attributes can come
        // in any order; the row is stored once all of them are read.
        int32_t id = 0;
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next()) {
            std::string_view name = attribute->Name();
            const char* value = attribute->Value();
            if (name == "ID") {
                id = ReadInt(value);
            } else if (name == "NextID") {
                row.nextId = ReadInt(value);
            } else if (name == "BadID") {
                row.badId = ReadInt(value);
            } else if (name == "Probability") {
                row.probability = ReadInt(value);
            } else if (bijou && name == "MaterialProyAdd") {
                row.materialRate = ReadInt(value);
            } else if (bijou && name == "MaterialType") {
                row.materialType = ReadInt(value);
            } else if (!bijou && name == "BaseProyAdd") {
                Append(row.baseRates, value);
            } else if (!bijou && name == "AppendProyAdd") {
                Append(row.appendRates, value);
            } else if (!bijou && name == "Amoney") {
                Append(row.costA, value);
            } else if (!bijou && name == "Bmoney") {
                Append(row.costB, value);
            } else if (!bijou && name == "Cmoney") {
                Append(row.costC, value);
            }
        }
        forges_[id] = std::move(row);
    }
    return false;
}

int32_t ItemManager::GetItemBaseId(int32_t itemId) const {
    const ItemBase* base = FindItemBase(itemId);
    return base ? base->id : 0;
}

const ForgeRecord* ItemManager::FindForge(int32_t forgeId) const {
    auto found = forges_.find(forgeId);
    return found == forges_.end() ? nullptr : &found->second;
}

// The pointer leads into bases_, so it is valid only while that list does not grow and the manager
// exists.
const ItemBase* ItemManager::FindItemBase(int32_t itemId) const {
    auto found = baseIndex_.find(itemId);
    return found == baseIndex_.end() ? nullptr : found->second;
}

// CreateItem also passes the -1 of empty slots here; an id that no row has gives null, which marks
// an empty slot in a record.
const ItemAppend* ItemManager::FindItemAppend(int32_t appendId) const {
    auto found = appendIndex_.find(appendId);
    return found == appendIndex_.end() ? nullptr : found->second;
}

// Clears the record before the lookup, so an unknown item does not leave former content behind; a
// null argument changes nothing. An unknown append id empties only its own slot. Levels are copied
// as they come, and ItemRecord handles those outside the lists when it adds up attributes.
void ItemManager::CreateItem(const ItemData* data, ItemRecord* record) const {
    if (!data || !record) return;
    record->Clear();
    const ItemBase* base = FindItemBase(data->itemId);
    if (!base) return;
    record->base = base;
    // Any non-zero byte becomes 1 because MergeStack compares the bind values directly: 1 and 2
    // both mean bound but would count as different.
    record->bind = data->bind != 0 ? 1 : 0;
    record->count = data->count;
    record->appendLevel = data->appendLevel;
    record->state = 0;
    record->level = data->level;
    for (int slot = 0; slot < ItemRecord::kAppendSlots; ++slot)
        record->appends[slot] = FindItemAppend(data->appendIds[slot]);
}

// Unlike CreateItem, an unknown id here keeps the append already in the slot, so such an id cannot
// be used to empty it.
void ItemManager::SetItemAppend(ItemRecord* record, int slot, int32_t appendId) const {
    if (!record || slot < 0 || slot >= ItemRecord::kAppendSlots) return;
    if (const ItemAppend* append = FindItemAppend(appendId)) record->appends[slot] = append;
}

// The local ItemData keeps its default bind of 0. CreateItem copies its numbers and resolves its
// ids to catalogue pointers, so the record does not refer to the local after the return.
void CreateItemRecord(int32_t itemId, int32_t append0, int32_t append1, int32_t append2, int32_t append3,
                      int32_t append4, int8_t level, int8_t appendLevel, int8_t count, ItemRecord* record) {
    ItemData data;
    data.itemId = itemId;
    data.appendIds[0] = append0;
    data.appendIds[1] = append1;
    data.appendIds[2] = append2;
    data.appendIds[3] = append3;
    data.appendIds[4] = append4;
    data.level = level;
    data.appendLevel = appendLevel;
    data.count = count;
    ItemManager::Instance()->CreateItem(&data, record);
}
