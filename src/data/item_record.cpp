/*
 * Implements what an item record can do with the catalogue entries it points to: convert itself to
 * message form, choose its name colour, merge stacks, and add its bonuses to a player's totals or
 * take them off. Applying and removing share one routine that differs only by sign. They cancel
 * out only if the record's base, levels and appends stay unchanged in between.
 */
#include "data/item_record.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/constant_tables.h"
#include "data/item_append.h"
#include "data/item_base.h"
#include "data/item_value_text.h"

namespace {

// Levels come from server data: one outside the item's list counts as 0.
template <typename T>
T ValueAt(const std::vector<T>& list, int32_t index) {
    // For a list of ten values, index 9 is the last one read; 10 and -1 both give zero.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : T{};
}

// Whole-number totals wrap around as 32-bit sums always did, so that an absurd value in a data
// file comes off again exactly as it went on instead of overflowing.
void AddToTotal(int32_t& total, int sign, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    auto sum = static_cast<uint32_t>(total);
    // Adding 1 to 2147483647 gives -2147483648, and subtracting 1 again restores 2147483647.
    total = static_cast<int32_t>(sign < 0 ? sum - bits : sum + bits);
}

// Gives null for the float totals, the two state kinds and unknown kinds; AccumulateAttributes
// then treats those in its own switch.
int32_t* IntegerTotal(AttributeTotals& t, AttributeKind kind) {
    switch (kind) {
        case AttributeAttackA:
            return &t.AttackA;
        case AttributeDefenceA:
            return &t.DefenceA;
        case AttributeAddMagicAk:
            return &t.AddMagicAk;
        case AttributeAddMagicRec:
            return &t.AddMagicRec;
        case AttributeHit:
            return &t.Hit;
        case AttributeMiss:
            return &t.Miss;
        case AttributeFuryAkAdd:
            return &t.FuryAkAdd;
        case AttributeFuryAkRec:
            return &t.FuryAkRec;
        case AttributeInjureImbibe:
            return &t.InjureImbibe;
        case AttributeMaxHP:
            return &t.MaxHP;
        case AttributeMaxMP:
            return &t.MaxMP;
        case AttributeHPRestore:
            return &t.HPRestore;
        case AttributeMPRestore:
            return &t.MPRestore;
        default:
            return nullptr;
    }
}

}  // namespace

// The record does not own base or its appends, which belong to ItemManager, so the pointers are
// just dropped.
void ItemRecord::Clear() {
    count = 0;
    bind = 0;
    state = 0;
    level = 0;
    appendLevel = 0;
    forgeMarks = 0;
    base = nullptr;
    std::fill(std::begin(appends), std::end(appends), nullptr);
}

// The reverse of ItemManager::CreateItem, with pointers turned back into ids. Both levels and the
// count must lie between -128 and 127 to survive the cast. state and forgeMarks are not carried
// over.
ItemData ItemRecord::ToItemData() const {
    ItemData data;
    data.itemId = base ? base->id : -1;
    for (int slot = 0; slot < kAppendSlots; ++slot)
        data.appendIds[slot] = appends[slot] ? appends[slot]->id : -1;
    data.level = static_cast<int8_t>(level);
    data.appendLevel = static_cast<int8_t>(appendLevel);
    data.count = static_cast<int8_t>(count);
    data.bind = bind;
    return data;
}

bool ItemRecord::HasClass(int32_t classValue) const {
    if (!base) return false;
    return base->classes.empty() ||
           std::find(base->classes.begin(), base->classes.end(), classValue) != base->classes.end();
}

int32_t ItemRecord::GetSkillFlag() const { return base ? base->skillFlag : 20; }

// Consume items are coloured by level, other items by append level and only if slot 0 is filled.
// An append level of 8 gives entry 3, orange; whatever matches no step stays at entry 0, white.
Color ItemRecord::GetNameColor() const {
    int entry = 0;
    if (base && base->slotType == EquipSlotConsumeItem) {
        if (level >= 5)
            entry = 4;
        else if (level == 4)
            entry = 3;
        else if (level == 3)
            entry = 2;
        else if (level == 2)
            entry = 1;
    } else if (appends[0]) {
        if (appendLevel >= 10)
            entry = 4;
        else if (appendLevel >= 8)
            entry = 3;
        else if (appendLevel >= 5)
            entry = 2;
        else if (appendLevel >= 1)
            entry = 1;
    }
    return ColorTable[entry];
}

// Answers true only when the source was emptied. With an overlap of 20, a source of 15 and a
// target of 12, the room is 8: the source keeps 7, the target becomes 20 and the answer is false
// although units moved.
bool ItemRecord::MergeStack(ItemRecord& source, ItemRecord& target) {
    if (!source.base || !target.base || source.base->id != target.base->id) return false;
    // Without this, a full source would merely swap counts with a partly filled target.
    if (source.count == source.base->overlap) return false;
    if (source.bind != target.bind) return false;
    const int32_t room = target.base->overlap - target.count;
    // A target already at or past its limit (the server's count) takes nothing; moving a
    // negative room would make units out of nothing.
    if (room <= 0) return false;
    if (source.count <= room) {
        target.count += source.count;
        source.Clear();
        return true;
    }
    source.count -= room;
    target.count = target.base->overlap;
    return false;
}

void ItemRecord::ApplyAttributes(AttributeTotals& totals) { AccumulateAttributes(totals, 1); }

void ItemRecord::RemoveAttributes(AttributeTotals& totals) { AccumulateAttributes(totals, -1); }

void ItemRecord::AccumulateAttributes(AttributeTotals& t, int sign) {
    if (!base) return;
    // This writes to the record, so the raised level stays after the call. appendLevel is not
    // raised: at 0 it gives index -1, and the appends add nothing.
    if (level < 1) level = 1;
    const ItemBase& b = *base;
    const int32_t i = level - 1;
    AddToTotal(t.MaxHP, sign, ValueAt(b.maxHP, i));
    AddToTotal(t.MaxMP, sign, ValueAt(b.maxMP, i));
    AddToTotal(t.AttackA, sign, ValueAt(b.attack, i));
    AddToTotal(t.DefenceA, sign, ValueAt(b.defence, i));
    AddToTotal(t.AddMagicAk, sign, ValueAt(b.magicAk, i));
    AddToTotal(t.AddMagicRec, sign, ValueAt(b.magicRec, i));
    AddToTotal(t.Hit, sign, ValueAt(b.hit, i));
    AddToTotal(t.Miss, sign, ValueAt(b.miss, i));
    AddToTotal(t.FuryAkAdd, sign, ValueAt(b.furyAddAk, i));
    AddToTotal(t.FuryAkRec, sign, ValueAt(b.furyAddRec, i));
    t.PhysicalDamage += sign * ValueAt(b.physicalDamage, i);
    t.MagicDamage += sign * ValueAt(b.magicDamage, i);
    AddToTotal(t.InjureImbibe, sign, ValueAt(b.injureImbibe, i));
    t.AcceptCure += sign * ValueAt(b.acceptCure, i);
    t.Cure += sign * ValueAt(b.cure, i);
    AddToTotal(t.State, sign, ValueAt(b.state, i));
    AddToTotal(t.StateImmunity, sign, ValueAt(b.stateImmunity, i));

    for (const ItemAppend* append : appends) {
        if (!append) continue;
        const float v = sign * ValueAt(append->values, appendLevel - 1);
        if (int32_t* total = IntegerTotal(t, append->kind)) {
            // Passes the value without its sign, since AddToTotal applies the sign itself; using v
            // here would add on removal too.
            AddToTotal(*total, sign, itemtext::TruncateToInt(ValueAt(append->values, appendLevel - 1)));
            continue;
        }
        switch (append->kind) {
            case AttributePhysicalDamage:
                t.PhysicalDamage += v;
                break;
            case AttributeMagicDamage:
                t.MagicDamage += v;
                break;
            case AttributeState:
                t.State = itemtext::TruncateToInt(static_cast<float>(t.State) + v);
                break;
            case AttributeStateImmunity:
                t.StateImmunity = itemtext::TruncateToInt(static_cast<float>(t.StateImmunity) + v);
                break;
            case AttributeAcceptCure:
                t.AcceptCure += std::trunc(v);
                // Truncation goes towards zero for both signs, so 2.7 adds 2 and later takes off
                // 2.
                break;
            case AttributeCure:
                t.Cure += std::trunc(v);
                break;
            default:
                break;
        }
    }
}
