#pragma once

#include "windows/window_singleton.h"

// The item tooltip window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it.
class ItemViewUI : public WindowSingleton<ItemViewUI> {
public:
    ~ItemViewUI() = default;

    void Init() {}
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }

private:
    friend class WindowSingleton<ItemViewUI>;
    ItemViewUI() = default;

    bool shown_ = false;
};
