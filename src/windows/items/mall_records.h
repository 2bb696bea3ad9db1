#pragma once
#include <cstddef>
#include <cstdint>

// The records the server sends for the item mall and the association mall.
#pragma pack(push, 1)
// One good of a mall page: the item, its label, up to three prices, the discount and its tags.
struct MallItemRecord {
    int32_t itemId;
    int32_t appendIds[5];  // -1 for none
    uint8_t appendLevel;
    uint8_t level;
    uint8_t bind;
    uint8_t count;
    uint8_t label;  // decimal key of the page's title
    uint8_t priceKinds[3];
    int32_t prices[3];
    uint8_t priceCount;  // at most 3; a larger value takes none
    uint8_t reserved1[3];
    int32_t discount;  // percent of the price to pay
    uint8_t isNew;
    uint8_t isHot;
    uint8_t reserved2[2];
};
// One association discount: a key and two values.
struct AssociationDiscount {
    uint8_t key;
    uint8_t reserved[3];
    int32_t first;
    int32_t second;
};
#pragma pack(pop)
static_assert(sizeof(MallItemRecord) == 56 && offsetof(MallItemRecord, appendLevel) == 24 &&
              offsetof(MallItemRecord, label) == 28 && offsetof(MallItemRecord, prices) == 32 &&
              offsetof(MallItemRecord, priceCount) == 44 && offsetof(MallItemRecord, discount) == 48 &&
              offsetof(MallItemRecord, isNew) == 52);
static_assert(sizeof(AssociationDiscount) == 12 && offsetof(AssociationDiscount, first) == 4 &&
              offsetof(AssociationDiscount, second) == 8);
