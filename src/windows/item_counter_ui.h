#pragma once

#include "windows/window_singleton.h"

// The item count entry dialog. Its layout, drawing and behaviour come with the window's own work; until then
// it holds only what the game screen calls on it.
class ItemCounterUI : public WindowSingleton<ItemCounterUI> {
public:
    ~ItemCounterUI() = default;

    void Init() {}

private:
    friend class WindowSingleton<ItemCounterUI>;
    ItemCounterUI() = default;
};
