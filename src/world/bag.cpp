#include "world/bag.h"

#include "data/item_base.h"

const char kBagUnsafeUnlockLog[] = "Bag Line 350 \xB7\xC7\xB0\xB2\xC8\xAB\xBD\xE2\xCB\xF8";
const char kPlayerItemUnlockLog[] = "PlayerItem Line 437 \xBD\xE2\xCB\xF8";
const char kPlayItemSafeUnlockLog[] = "PlayItem Line 780 \xB0\xB2\xC8\xAB\xBD\xE2\xCB\xF8";

Bag::Bag() = default;
