#pragma once
#include <cstdint>
#include <string>

#include "ui/color.h"
#include "windows/game_window_base.h"

// An entry of the item colour table: the level's name, written before an item's name in
// notices and item links, and its colour.
struct ItemBaseColor {
    std::wstring name;
    Color color;
};

// The item tooltip window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class ItemViewUI : public GameWindowOf<ItemViewUI> {
public:
    // The colour-table entry of an item level. The table is read with the item colours file,
    // which comes with that window; until then no level has an entry and callers skip the name.
    const ItemBaseColor* GetBaseColor(int32_t) const { return nullptr; }

private:
    friend class GameWindowOf<ItemViewUI>;
    ItemViewUI() = default;
};
