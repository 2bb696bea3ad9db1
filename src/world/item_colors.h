#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ui/color.h"

// The name prefix and colour of one item level, from the item colours file.
struct BaseColorEntry {
    int32_t BaseLv = 0;
    std::wstring BaseName;
    Color BaseColor;
};

// The star text and colours of one append level, from the item colours file.
struct AppendColorEntry {
    int32_t AppendLv = 0;
    std::wstring AppendStar;
    Color AppendColor;
    Color AppAttributeColor;
};

// The item colour tables, by level: the tooltip reads them in at its set-up and they go with it;
// the tooltip, the windows that list items and the notices that print item names look them up.
struct ItemColors {
    std::map<int32_t, BaseColorEntry> base;
    std::map<int32_t, AppendColorEntry> append;

    // Null for a level without an entry.
    const BaseColorEntry* Base(int32_t level) const;
    const AppendColorEntry* Append(int32_t level) const;
    void Clear();
};

// The game's item colours.
ItemColors& GameItemColors();
