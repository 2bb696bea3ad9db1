#pragma once
#include <cstdint>

#include "data/item_record.h"

class CPlayer;

// The main player's forge work area: the forge window places bag items into its six slots and
// marks units of a stack as material, checks and prices the request, and the server's answer
// changes the item, takes the money and uses up the materials. Slot 0 holds the item to forge,
// slot 1 the forge stone (or the first gem), slots 2 to 4 further materials and slot 5 the
// material counted in units. A placed item is in the forge state (7) while it lies here.
class EquipForge {
public:
    static constexpr int32_t kSlots = 6;
    static constexpr int32_t kUnitSlot = 5;
    // The most units of the unit material marked over the bags.
    static constexpr int32_t kMaxMaterialUnits = 25;

    // The forge kinds of Check and of the server's answer.
    static constexpr int32_t kCheckEquipment = 0;
    static constexpr int32_t kCheckGems = 1;
    static constexpr int32_t kCheckAppendRoll = 2;
    static constexpr int32_t kResultEquipment = 1;
    static constexpr int32_t kResultGems = 2;
    static constexpr int32_t kResultAppendRoll = 3;

    // What Check answers; the window shows its own text for each.
    static constexpr int32_t kCheckPassed = 0;
    static constexpr int32_t kItemChanged = 1;      // missing, without base, or not the item placed
    static constexpr int32_t kNoAppends = 2;        // an append raise for an item without appends
    static constexpr int32_t kItemLocked = 3;       // locked by something else, or cannot be worn
    static constexpr int32_t kNoForgeRecord = 4;    // the item to forge has none
    static constexpr int32_t kCannotGoFurther = 5;  // no next item, level 8, append level 10
    static constexpr int32_t kBadGems = 7;
    static constexpr int32_t kSlotEmpty = 8;
    static constexpr int32_t kMaterialTooLow = 9;  // a material's level requirement too far below
    static constexpr int32_t kMoneyShort = 10;

    // Placed items back to free, every slot and the material empty, every forge mark cleared.
    void Reset();
    // Places a bag item into slot 0 to 5 (the item there before, if in the forge, is free again)
    // and tells the window `value`, the element showing it. A null item or one without base is
    // reported in a box; a stylish item is refused quietly.
    bool PutItem(ItemRecord* item, int32_t index, int32_t value);
    // Marks one more unit of a stack as the unit material; another item than the material
    // chosen clears every mark and becomes the material. At most kMaxMaterialUnits in all and
    // never more than the stack holds.
    bool AddMaterial(ItemRecord* item);
    // The marked units over the bags, also kept as the material count.
    int32_t CountMaterials();
    // Whether the request of a forge kind may be sent (kCheckPassed) or why not.
    int32_t Check(int32_t kind) const;
    // The chance of the equipment forge, in percent 0 to 100.
    int32_t GetSuccessRate() const;
    // The money the equipment forge costs by the stone's kind.
    int32_t GetCost() const;
    // The server's answer to a forge request of a result kind: the item changed, money and
    // materials used up, the changed item kept as the result.
    void ApplyResult(int32_t kind, bool success, const int32_t appendIds[5], int32_t level,
                     int32_t appendLevel);

    ItemRecord* result = nullptr;  // the item the last answer changed
    ItemRecord* slots[kSlots] = {};
    int32_t slotIds[kSlots] = {};  // the item id of each slot's item when it was placed
    int32_t materialCount = 0;
    int32_t materialId = 0;   // the unit material's item id, 0 for none
    int32_t successRate = 0;  // stored by the window when it sends the request
    CPlayer* owner = nullptr;

private:
    // Clears the forge mark of every item in the owner's bags.
    void ClearMarks();
    // The owner's bag items, one by one.
    template <class Visit>
    void EachBagItem(Visit visit);
    // An item's last use in a forge: out of the forge state, one unit fewer (emptied at none).
    static void UseUp(ItemRecord& item);

    // The gem a combination made, as it went into the bags.
    ItemRecord combined_;
};
