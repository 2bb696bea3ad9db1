#pragma once

#include "windows/game_window_base.h"

class CMonster;

// The loot window of a corpse. Its layout, icons and taking of items come with the window's own
// work; until then it keeps the monster it was filled from and shows while that has drops.
class PickupDropsUI : public GameWindowOf<PickupDropsUI> {
public:
    // Remembers the monster and shows the window exactly when the monster has drops left.
    void Fill(CMonster* monster);
    CMonster* GetMonster() const { return monster_; }

private:
    friend class GameWindowOf<PickupDropsUI>;
    PickupDropsUI() = default;

    CMonster* monster_ = nullptr;
};
