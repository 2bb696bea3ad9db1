/*
 * Looks up an item level's colour entry, giving null for an unknown level.
 */
#include "windows/item_view_ui.h"

const BaseColorEntry* ItemViewUI::GetBaseColor(int32_t level) const {
    auto found = baseColors_.find(level);
    return found == baseColors_.end() ? nullptr : &found->second;
}
