#pragma once

#include "windows/window_singleton.h"

class CPlayer;

// The status bars of the main player. Their layout, values and drawing come with the window's
// own work; until then the window keeps the player it was set up with.
class CStatusUI : public WindowSingleton<CStatusUI> {
public:
    ~CStatusUI() = default;

    void Init() {}
    // Fills the bars and texts from the player and remembers it.
    void Setup(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }
    void Update() {}

private:
    friend class WindowSingleton<CStatusUI>;
    CStatusUI() = default;

    CPlayer* player_ = nullptr;
};
