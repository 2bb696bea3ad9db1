/*
 * Checks, prices and carries out item forging on records that lie in the player's bags. PutItem
 * fills the slots and AddMaterial marks units of a stack; Check, GetSuccessRate and GetCost only
 * read that arrangement, and ApplyResult changes the forged item and uses up materials once the
 * answer arrives. The slots own nothing: what a bag record holds can change beneath its pointer,
 * and the ids stored at placing let Check notice. Marks live on the bag items themselves, and
 * materialCount is only as fresh as the last CountMaterials call, so make that call before
 * GetSuccessRate.
 */
#include "world/equip_forge.h"

#include <algorithm>
#include <vector>

#include "data/constant_tables.h"
#include "data/forge_record.h"
#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/item_record.h"
#include "platform/win/message_box.h"
#include "sbase/log.h"
#include "world/bag.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

// The kinds of a forge stone (its forge record's material type).
constexpr int32_t kStoneUpgrade = 1;
// This kind raises the item's level and the next one its append level; the kind above replaces the
// item by its forge record's nextId.
constexpr int32_t kStoneLevel = 2;
constexpr int32_t kStoneAppendLevel = 3;

// The levels an item can have in the forge.
constexpr int32_t kMaxForgeLevel = 8;
// Check refuses a stone once the item stands at its limit, so the last raises start from level 7
// and append level 9.
constexpr int32_t kMaxForgeAppendLevel = 10;
// A material may ask for at most this many levels fewer than the item it serves.
constexpr int32_t kMaterialLevelSpan = 5;
// A gem combination needs five gems: the count starts from one.
constexpr int32_t kGemTotalNeeded = 6;

// The failure box of a forge answer the window thought certain, in the system code page.
constexpr char kCertainFailureCaption[] = "\xCA\xA7\xB0\xDC";

bool ForgeHasBase(const ItemRecord* item) { return item != nullptr && item->base != nullptr; }

// Accepts null and items without base, so a non-null answer also proves that the item and its base
// exist; callers rely on this before they dereference.
const ForgeRecord* ForgeOf(const ItemRecord* item) {
    return ForgeHasBase(item) ? ItemManager::Instance()->FindForge(item->base->id) : nullptr;
}

// The value of a per-level list at level - 1; 0 beyond the list.
int32_t ForgeValueAtLevel(const std::vector<int32_t>& values, int32_t level) {
    // Levels count from 1 and the list from 0: with eight entries, level 8 reads index 7, while
    // levels 0 and 9 both give 0.
    if (level < 1 || static_cast<size_t>(level) > values.size()) return 0;
    return values[static_cast<size_t>(level - 1)];
}

bool ForgedHasAppend(const ItemRecord& item) {
    return std::any_of(std::begin(item.appends), std::end(item.appends),
                       [](const ItemAppend* append) { return append != nullptr; });
}

bool InForgeLevels(const ItemRecord& item) {
    return item.level >= 1 && item.level <= kMaxForgeLevel && item.appendLevel >= 1 &&
           item.appendLevel <= kMaxForgeAppendLevel;
}

// Rebuilds an item from its own description as changed by `change`; an item id the table lacks
// leaves the item as it was.
template <class Change>
void RebuildForged(ItemRecord& item, Change change) {
    // The change is made on a separate description, so an unknown id can be turned down before the
    // item itself is touched.
    ItemData data = item.ToItemData();
    change(data);
    if (ItemManager::Instance()->FindItemBase(data.itemId) == nullptr) {
        sbase::LogMsg("Forge result %d is not in the item table", data.itemId);
        return;
    }
    // The state is saved before CreateItem and put back after it, so a rebuilt item keeps its
    // forge state until ApplyResult frees it.
    const int32_t state = item.state;
    ItemManager::Instance()->CreateItem(&data, &item);
    item.state = state;
}

}  // namespace

template <class Visit>
void EquipForge::EachBagItem(Visit visit) {
    if (owner == nullptr) return;
    // The clamp keeps a bad bag count from asking for bags beyond the fixed number; a bag that is
    // absent is skipped. Every record of a bag is visited, so visitors must cope with empty ones.
    const int32_t bags = std::clamp(owner->bagCount, 0, CPlayer::kBagCount);
    for (int32_t b = 0; b < bags; ++b)
        if (Bag* bag = owner->GetBag(b))
            for (ItemRecord& item : bag->slots) visit(item);
}

void EquipForge::ClearMarks() {
    EachBagItem([](ItemRecord& item) { item.forgeMarks = 0; });
}

// Only the forge state is lifted; a state set by something else stays. A stack of 3 becomes 2, and
// a stack of 1 is cleared.
void EquipForge::UseUp(ItemRecord& item) {
    if (item.state == ITEM_IN_FORGE) item.state = ITEM_FREE;
    if (--item.count <= 0) item.Clear();
}

// Frees the items before dropping the pointers, since afterwards nothing here could find them. The
// last result and the stored success rate are kept.
void EquipForge::Reset() {
    if (owner != nullptr) owner->MarkBagsChanged();
    for (int32_t index = 0; index < kSlots; ++index) {
        if (slots[index] != nullptr && slots[index]->state == ITEM_IN_FORGE) slots[index]->state = ITEM_FREE;
        slots[index] = nullptr;
        slotIds[index] = 0;
    }
    materialCount = 0;
    materialId = 0;
    ClearMarks();
}

bool EquipForge::PutItem(ItemRecord* item, int32_t index, int32_t value) {
    if (item == nullptr) {
        platform::MessageBoxAnsi("Item Null", "error", platform::MB_OK);
        return false;
    }
    if (item->base == nullptr) {
        platform::MessageBoxAnsi("Item Base Null", "error", platform::MB_OK);
        return false;
    }
    if (item->base->slotType == EquipSlotStylish || index < 0 || index >= kSlots) return false;
    if (owner != nullptr) owner->MarkBagsChanged();
    // The item placed earlier must be freed before its pointer is overwritten, or it would stay in
    // the forge state with no slot leading to it.
    if (slots[index] != nullptr && slots[index]->state == ITEM_IN_FORGE) slots[index]->state = ITEM_FREE;
    slots[index] = item;
    slotIds[index] = item->base->id;
    // A newly placed item begins another request, so the last answer's item is dropped before the
    // window is told.
    result = nullptr;
    WorldEvents().Raise(PutInForge{.index = index, .value = value});
    return true;
}

// Adds one unit per call. With stacks of 20 and 10 of the same item, the first can give 20 and the
// second then only 5, because the total stops at 25.
bool EquipForge::AddMaterial(ItemRecord* item) {
    if (!ForgeHasBase(item)) return false;
    if (materialId == 0) {
        materialId = item->base->id;
    } else if (item->base->id != materialId) {
        // Marks of the former material must go first, since CountMaterials adds up marks without
        // looking at the item id.
        ClearMarks();
        materialId = item->base->id;
    } else if (CountMaterials() >= kMaxMaterialUnits) {
        return false;
    }
    // This limit is per stack: a stack of 4 with 4 marks takes no more. The mark added below
    // reaches materialCount only at the next CountMaterials.
    if (item->forgeMarks >= item->count || item->forgeMarks >= kMaxMaterialUnits) return false;
    ++item->forgeMarks;
    return true;
}

int32_t EquipForge::CountMaterials() {
    int32_t total = 0;
    EachBagItem([&total](const ItemRecord& item) { total += item.forgeMarks; });
    materialCount = total;
    return total;
}

// Common tests on the slots come first, then those of the kind. Past them, each occupied slot is
// known to have a base, which the append roll below relies on.
int32_t EquipForge::Check(int32_t kind) const {
    for (const ItemRecord* item : slots)
        if (item != nullptr && item->state != ITEM_FREE && item->state != ITEM_IN_FORGE) return kItemLocked;
    for (int32_t index = 0; index < kSlots; ++index) {
        const ItemRecord* item = slots[index];
        if (item != nullptr && (item->base == nullptr || item->base->id != slotIds[index]))
            return kItemChanged;
    }
    const ItemRecord* forged = slots[0];
    switch (kind) {
        case kCheckEquipment: {
            if (!ForgeHasBase(forged) || !ForgeHasBase(slots[1])) return kItemChanged;
            if (!forged->base->equip) return kItemLocked;
            const ForgeRecord* item = ForgeOf(forged);
            if (item == nullptr) return kNoForgeRecord;
            const ForgeRecord* stone = ForgeOf(slots[1]);
            if (stone == nullptr) return kItemChanged;
            // An upgrade needs a following item, so a nextId of 0 or less ends the chain.
            if (stone->materialType == kStoneUpgrade && item->nextId <= 0) return kCannotGoFurther;
            if ((stone->materialType == kStoneLevel && forged->level >= kMaxForgeLevel) ||
                (stone->materialType == kStoneAppendLevel && forged->appendLevel >= kMaxForgeAppendLevel))
                return kCannotGoFurther;
            if (stone->materialType == kStoneAppendLevel && !ForgedHasAppend(*forged)) return kNoAppends;
            // Without an owner the money counts as 0, so only a request that costs nothing passes.
            const int32_t money = owner != nullptr ? owner->money : 0;
            return money < GetCost() ? kMoneyShort : kCheckPassed;
        }
        case kCheckGems: {
            // The first occupied slot sets the id that all the other gems must share; empty slots
            // are passed over.
            int32_t keyId = 0;
            for (const ItemRecord* gem : slots)
                if (gem != nullptr) {
                    keyId = ForgeHasBase(gem) ? gem->base->id : 0;
                    break;
                }
            // Stacks count with all their units: 3 and 2 give 1 + 3 + 2 = 6 and pass, 3 and 1 give
            // 5 and fail. The wide type keeps large stacks from overflowing the sum.
            int64_t total = 1;
            for (const ItemRecord* gem : slots) {
                if (gem == nullptr) continue;
                if (!ForgeHasBase(gem) || ForgeOf(gem) == nullptr || gem->base->id != keyId) return kBadGems;
                total += gem->count;
            }
            return total < kGemTotalNeeded ? kBadGems : kCheckPassed;
        }
        case kCheckAppendRoll: {
            if (forged == nullptr || slots[3] == nullptr || slots[4] == nullptr || slots[5] == nullptr)
                return kSlotEmpty;
            // For an item of play level 60 the bound is 55: a material of 55 passes and one of 54
            // is refused.
            for (int32_t index = 1; index < kSlots; ++index) {
                const ItemRecord* material = slots[index];
                if (material != nullptr &&
                    material->base->playLevel < forged->base->playLevel - kMaterialLevelSpan)
                    return kMaterialTooLow;
            }
            return kCheckPassed;
        }
        default:
            return kCheckPassed;
    }
}

// Adds the materials' rates to the item's own chance for the stone's kind. One placed item without
// a forge record makes the whole chance 0.
int32_t EquipForge::GetSuccessRate() const {
    const ItemRecord* forged = slots[0];
    if (!ForgeHasBase(forged) || !ForgeHasBase(slots[1])) return 0;
    const ForgeRecord* item = ForgeOf(forged);
    if (item == nullptr) return 0;
    int64_t rate = 0;
    for (int32_t index = 0; index < kSlots; ++index) {
        if (slots[index] == nullptr) continue;
        const ForgeRecord* record = ForgeOf(slots[index]);
        if (record == nullptr) return 0;
        // The item's own material rate does not count; the unit material counts per unit.
        if (index == 0) continue;
        rate += static_cast<int64_t>(record->materialRate) * (index == kUnitSlot ? materialCount : 1);
    }
    // The loop above has returned already if slot 1 has no forge record, so this lookup can be
    // dereferenced.
    switch (ForgeOf(slots[1])->materialType) {
        case kStoneUpgrade:
            rate += item->probability;
            break;
        case kStoneLevel:
            rate += ForgeValueAtLevel(item->baseRates, forged->level);
            break;
        case kStoneAppendLevel:
            rate += ForgeValueAtLevel(item->appendRates, forged->appendLevel);
            break;
        default:
            break;
    }
    // A stone rate of 10, 20 units at 3 each and an item rate of 40 add up to 110, which is shown
    // as 100.
    return static_cast<int32_t>(std::clamp<int64_t>(rate, 0, 100));
}

// A price list that is empty or too short for the level gives 0, which Check takes as a free
// request.
int32_t EquipForge::GetCost() const {
    const ItemRecord* forged = slots[0];
    const ForgeRecord* item = ForgeOf(forged);
    const ForgeRecord* stone = ForgeOf(slots[1]);
    if (item == nullptr || stone == nullptr) return 0;
    switch (stone->materialType) {
        case kStoneUpgrade:
            return item->costA.empty() ? 0 : item->costA.front();
        case kStoneLevel:
            return ForgeValueAtLevel(item->costB, forged->level);
        case kStoneAppendLevel:
            return ForgeValueAtLevel(item->costC, forged->appendLevel);
        default:
            return 0;
    }
}

// Trusts the server for success and levels but tests the slots again, as they may have changed
// since the request; if they do not fit, it returns with item and money untouched. appendIds is
// read for the append roll only and must then hold five values.
void EquipForge::ApplyResult(int32_t kind, bool success, const int32_t appendIds[5], int32_t level,
                             int32_t appendLevel) {
    // A box a server answer would raise stops the one thread; the line keeps its text.
    if (successRate >= 100 && !success) sbase::LogMsg("%s: 200", kCertainFailureCaption);
    // The forge's slots hold bag items since they were put in.
    if (owner != nullptr) owner->MarkBagsChanged();
    // These kinds are numbered one above those of Check: the equipment forge is 0 there and 1
    // here.
    switch (kind) {
        case kResultEquipment: {
            ItemRecord* forged = slots[0];
            const ForgeRecord* item = ForgeOf(forged);
            const ForgeRecord* stone = ForgeOf(slots[1]);
            // The forge record is tested before the levels, because a non-null record is what
            // proves that slot 0 holds an item to dereference.
            if (!ForgeHasBase(slots[1]) || item == nullptr || stone == nullptr || !InForgeLevels(*forged))
                return;
            // The price is read before the level rises, so going from level 3 to 4 costs the entry
            // for 3. It is taken on failure too.
            int32_t cost = 0;
            switch (stone->materialType) {
                case kStoneUpgrade:
                    cost = item->costA.empty() ? 0 : item->costA.front();
                    if (success)
                        RebuildForged(*forged, [item](ItemData& data) { data.itemId = item->nextId; });
                    break;
                case kStoneLevel:
                    cost = ForgeValueAtLevel(item->costB, forged->level);
                    if (success) forged->level = std::min(forged->level + 1, kMaxForgeLevel);
                    break;
                case kStoneAppendLevel:
                    cost = ForgeValueAtLevel(item->costC, forged->appendLevel);
                    if (success) ++forged->appendLevel;
                    break;
                default:
                    break;
            }
            if (owner != nullptr) owner->money -= cost;
            // One bound ingredient binds the forged item, but only on success. This must run
            // before the materials are used up, since that can clear their records.
            if (success)
                for (int32_t index : {0, 1, kUnitSlot})
                    if (ForgeHasBase(slots[index]) && slots[index]->bind != 0) forged->bind = 1;
            if (forged->state == ITEM_IN_FORGE) forged->state = ITEM_FREE;
            result = forged;
            for (int32_t index = 1; index <= 4; ++index) {
                if (slots[index] != nullptr) UseUp(*slots[index]);
                slots[index] = nullptr;
            }
            // Unit material is paid through its marks, which may spread over several stacks: 10
            // units with 4 marks leave 6. Slot 5 is therefore left out of the loop above.
            EachBagItem([&](ItemRecord& marked) {
                if (marked.forgeMarks <= 0) return;
                if (success && marked.base != nullptr && marked.bind != 0) forged->bind = 1;
                marked.count -= marked.forgeMarks;
                marked.forgeMarks = 0;
                if (marked.count < 1) marked.Clear();
            });
            return;
        }
        case kResultGems: {
            // An empty slot has no forge record either, so all six must be filled; the loops below
            // can then dereference each gem.
            for (const ItemRecord* gem : slots)
                if (ForgeOf(gem) == nullptr) return;
            combined_ = *slots[0];
            combined_.bind = 0;
            for (const ItemRecord* gem : slots)
                if (gem->bind != 0) combined_.bind = 1;
            const int32_t nextId = ForgeOf(slots[0])->nextId;
            RebuildForged(combined_, [nextId](ItemData& data) {
                data.itemId = nextId;
                data.count = 1;
                if (data.level == 0) data.level = 1;
            });
            combined_.state = ITEM_FREE;
            combined_.forgeMarks = 0;
            if (owner != nullptr && !owner->AddItemToBags(combined_))
                sbase::LogMsg("The combined gem %d found no room in the bags", nextId);
            // The result points at the member kept here, not at a bag record, so it outlasts the
            // gems but is overwritten by the next combination.
            result = &combined_;
            for (ItemRecord*& gem : slots) {
                if (gem != nullptr) UseUp(*gem);
                gem = nullptr;
            }
            return;
        }
        case kResultAppendRoll: {
            ItemRecord* forged = slots[0];
            // Slots 1 and 2 may stay empty for this kind; the item and the materials in 3 to 5 are
            // required.
            for (int32_t index : {0, 3, 4, 5})
                if (!ForgeHasBase(slots[index]) || !InForgeLevels(*slots[index])) return;
            RebuildForged(*forged, [&](ItemData& data) {
                data.level = static_cast<int8_t>(level);
                data.appendLevel = static_cast<int8_t>(appendLevel);
                std::copy(appendIds, appendIds + 5, data.appendIds);
            });
            // Read before the loop below uses up the materials, because a cleared record could no
            // longer tell whether it was bound.
            for (int32_t index : {3, 4, 5})
                if (slots[index]->bind != 0) forged->bind = 1;
            if (forged->state == ITEM_IN_FORGE) forged->state = ITEM_FREE;
            result = forged;
            for (int32_t index = 1; index < kSlots; ++index) {
                if (slots[index] != nullptr) UseUp(*slots[index]);
                slots[index] = nullptr;
            }
            return;
        }
        default:
            return;
    }
}
