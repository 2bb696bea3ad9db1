/*
 * Finds item colour entries by level in a single shared instance, made on first use; a returned
 * pointer is good until Clear empties the tables.
 */
#include "world/item_colors.h"

const BaseColorEntry* ItemColors::Base(int32_t level) const {
    auto found = base.find(level);
    return found == base.end() ? nullptr : &found->second;
}

const AppendColorEntry* ItemColors::Append(int32_t level) const {
    auto found = append.find(level);
    return found == append.end() ? nullptr : &found->second;
}

void ItemColors::Clear() {
    base.clear();
    append.clear();
}

ItemColors& GameItemColors() {
    static ItemColors colours;
    return colours;
}
