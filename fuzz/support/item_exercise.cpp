/*
 * Drives an ItemManager's look-ups and the item records it builds. The results are mostly
 * discarded, since running the code is the point; only the forge rows are checked against a bound,
 * the size of the input.
 */
#include "support/item_exercise.h"

#include "data/item_attribute_totals.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/item_record.h"

namespace fuzzsupport {

void ExerciseItems(const ItemManager& manager) {
    // Append ids are small numbers in every table written so far.
    int32_t firstAppend = -1;
    for (const ItemBase& base : manager.GetItemBases()) {
        for (int8_t level : {int8_t{-1}, int8_t{0}, int8_t{1}, int8_t{5}, int8_t{16}, int8_t{127}}) {
            ItemData data;
            data.itemId = base.id;
            data.level = level;
            data.appendLevel = level;
            for (size_t slot = 0; slot < ItemRecord::kAppendSlots; ++slot)
                data.appendIds[slot] = firstAppend + static_cast<int32_t>(slot);
            // The first id runs from -1 to 16 and then starts over, moving on with every record
            // rather than every item. With six levels per item, three items pass through all 18
            // starting ids, and level -1 meets -1, 5 and 11.
            firstAppend = firstAppend < 16 ? firstAppend + 1 : -1;
            ItemRecord record;
            manager.CreateItem(&data, &record);
            record.GetNameColor();
            record.HasClass(1);
            record.GetSkillFlag();
            record.ToItemData();
            AttributeTotals totals;
            record.ApplyAttributes(totals);
            record.RemoveAttributes(totals);
        }
    }
    for (int32_t id : {-1, 0, 1}) {
        manager.FindItemAppend(id);
        manager.FindForge(id);
        manager.GetItemBaseId(id);
    }
}

void CheckForgeRows(const ItemManager& manager, size_t inputSize) {
    for (int32_t id = -1; id < 64; ++id) {
        if (const ForgeRecord* row = manager.FindForge(id)) {
            // The five lists are summed because they share one input; an id without a row is
            // skipped.
            if (row->baseRates.size() + row->appendRates.size() + row->costA.size() + row->costB.size() +
                    row->costC.size() >
                inputSize)
                __builtin_trap();
        }
    }
}

}  // namespace fuzzsupport
