#pragma once

#include "windows/game_window_base.h"

class CPlayer;

// The relation window: friends, enemies, guild and apprentices. Its layout, lists and drawing
// come with the window's own work; until then it keeps the player whose relations it shows.
class CRelationUI : public GameWindowOf<CRelationUI> {
public:
    void SetPlayer(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }

private:
    friend class GameWindowOf<CRelationUI>;
    CRelationUI() = default;

    CPlayer* player_ = nullptr;
};
