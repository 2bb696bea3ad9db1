#pragma once

#include "windows/window_singleton.h"

// The chat window. Its layout, channels, log and commands come with the window's own work;
// until then it holds only what the game screen calls on it.
class CChatUI : public WindowSingleton<CChatUI> {
public:
    ~CChatUI() = default;

    void Init() {}
    void Update() {}
    // Enter pressed in the world: sends or focuses the edit line.
    void HandleEditKey() {}
    // Closes the two pop-up menus while they are shown.
    void HidePopupMenus() {}

private:
    friend class WindowSingleton<CChatUI>;
    CChatUI() = default;
};
