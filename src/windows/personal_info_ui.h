#pragma once

#include "windows/window_singleton.h"

// The character sheet. Its layout, values and drawing come with the window's own work; until
// then it holds only what the game screen and the handlers call on it.
class CPersonalInfoUI : public WindowSingleton<CPersonalInfoUI> {
public:
    ~CPersonalInfoUI() = default;

    void Init() {}
    // Shows the main player's current values.
    void Refresh() {}
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }

private:
    friend class WindowSingleton<CPersonalInfoUI>;
    CPersonalInfoUI() = default;

    bool shown_ = false;
};
