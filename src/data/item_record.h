#pragma once
#include <cstdint>

#include "data/item_attribute_totals.h"
#include "data/item_data.h"
#include "ui/color.h"

struct ItemAppend;
struct ItemBase;

// When a timed item expires, in the fields of the C library's broken-down time; all zero for
// an item without a time limit.
struct ItemExpiryTime {
    int32_t second = 0;
    int32_t minute = 0;
    int32_t hour = 0;
    int32_t monthDay = 0;
    int32_t month = 0;  // 0 to 11
    int32_t year = 0;   // years since 1900
    int32_t weekDay = 0;
    int32_t yearDay = 0;
    int32_t daylightSaving = 0;

    friend bool operator==(const ItemExpiryTime&, const ItemExpiryTime&) = default;
};

// One item instance as every item slot holds it. It points at the read-only description and
// bonus attributes owned by ItemManager and adds what belongs to this instance. A record
// without a base is an empty slot.
struct ItemRecord {
    static constexpr int kAppendSlots = 5;

    int32_t count = 1;
    uint8_t bind = 0;
    int32_t state = 0;  // ItemState: 0 free, anything else locked
    int32_t level = 1;
    int32_t appendLevel = 1;
    // Only an NPC's goods use the shop fields: the key of the shop tab's title, and up to
    // three prices with their currencies (1 binding gold, 2 money, 3 bijou).
    uint8_t shopPageKey = 0;
    uint8_t shopPriceKinds[3] = {};
    int32_t shopPrices[3] = {};
    uint8_t shopPriceCount = 0;
    // The mall's discount: the percent of a stone price to pay.
    int32_t shopDiscount = 100;
    int32_t forgeMarks = 0;  // units marked as forge material (never more than count)
    ItemExpiryTime expiry;
    const ItemAppend* appends[kAppendSlots] = {};
    const ItemBase* base = nullptr;

    // Empties the slot; the shop fields and the expiry time stay.
    friend bool operator==(const ItemRecord&, const ItemRecord&) = default;

    void Clear();
    ItemData ToItemData() const;
    // True when the item suits every class or lists this one. Needs a base.
    bool HasClass(int32_t classValue) const;
    int32_t GetSkillFlag() const;
    // Consumables by level, other items by append level. Needs a base.
    Color GetNameColor() const;
    // Moves units of `source` onto `target`; true when the source was emptied and cleared.
    static bool MergeStack(ItemRecord& source, ItemRecord& target);
    // Add or subtract this item's attributes. A level below 1 is raised to 1 first; a level or
    // append level beyond the item's data contributes nothing.
    void ApplyAttributes(AttributeTotals& totals);
    void RemoveAttributes(AttributeTotals& totals);

private:
    void AccumulateAttributes(AttributeTotals& totals, int sign);
};
