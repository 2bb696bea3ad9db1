#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ui/color.h"
#include "windows/game_window_base.h"

// One entry of the item colour table: the word written before the name of an item of that base
// level, and the colour of the name.
struct BaseColorEntry {
    std::wstring baseName;
    Color baseColor;
};

// The item tooltip window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class ItemViewUI : public GameWindowOf<ItemViewUI> {
public:
    // The colour table's entry of a base level, or null when the table has none. The table is
    // read with the window's own work; until then it is empty and every item goes without its
    // level name.
    const BaseColorEntry* GetBaseColor(int32_t level) const;

private:
    friend class GameWindowOf<ItemViewUI>;
    ItemViewUI() = default;

    std::map<int32_t, BaseColorEntry> baseColors_;
};
