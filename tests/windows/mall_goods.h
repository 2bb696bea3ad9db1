#pragma once
#include <cstdint>
#include <cstring>

#include "windows/items/mall.h"

namespace worldtest {

// A good as the server lists it in a mall: `count` units of an item of level 1 without appends,
// priced once in `kind` at `price` a unit with `discount` percent to pay, under category label
// `label`, tagged hot and new as asked.
inline MallItemRecord MallGood(int32_t itemId, uint8_t count, uint8_t kind, int32_t price,
                               int32_t discount = CMall::kNoDiscount, uint8_t label = 0, uint8_t isHot = 0,
                               uint8_t isNew = 0) {
    MallItemRecord record;
    std::memset(&record, 0, sizeof record);
    record.itemId = itemId;
    for (int32_t& append : record.appendIds) append = -1;
    record.level = 1;
    record.appendLevel = 1;
    record.count = count;
    record.label = label;
    record.priceKinds[0] = kind;
    record.prices[0] = price;
    record.priceCount = 1;
    record.discount = discount;
    record.isHot = isHot;
    record.isNew = isNew;
    return record;
}

}  // namespace worldtest
