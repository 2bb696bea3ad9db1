#pragma once

#include "windows/game_window_base.h"

class CPlayer;

// The title window. Its layout, lists and drawing come with the window's own work; until then
// it keeps the player whose titles it shows.
class DesignateUI : public GameWindowOf<DesignateUI> {
public:
    using GameWindowBase::Init;
    void Init(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }

private:
    friend class GameWindowOf<DesignateUI>;
    DesignateUI() = default;

    CPlayer* player_ = nullptr;
};
