#pragma once
#include <cstdint>
#include <vector>

#include "data/constant_tables.h"

// One bonus attribute that can sit in an item's append slots; read-only once loaded.
struct ItemAppend {
    static constexpr int kNameKeyBytes = 128;

    int32_t id = 0;
    AttributeKind kind = AttributeNone;
    // Key of the attribute's name in the item description texts.
    char nameKey[kNameKeyBytes] = {};
    // One value per append level (value level - 1), in the order the file lists them.
    std::vector<float> values;
    std::vector<int32_t> distribution;
    // 1: the value is shown as a percentage; anything else: as a whole number.
    int32_t flag = 2;
};
