#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "windows/items/mall.h"

// The i-th of a benchmark's mall goods: sword and town scroll in turn, in stacks of one to five,
// sold for bijou, every third hot and every fourth new. Prices and discounts are the caller's.
inline MallItemRecord BenchMallGood(size_t i) {
    MallItemRecord good;
    std::memset(&good, 0, sizeof good);
    good.itemId = i % 2 == 0 ? 1001 : 4101;
    for (int32_t& append : good.appendIds) append = -1;
    good.level = 1;
    good.appendLevel = 1;
    good.count = static_cast<uint8_t>(1 + i % 5);
    good.priceKinds[0] = CMall::kBijou;
    good.priceCount = 1;
    good.isHot = static_cast<uint8_t>(i % 3 == 0);
    good.isNew = static_cast<uint8_t>(i % 4 == 0);
    return good;
}
