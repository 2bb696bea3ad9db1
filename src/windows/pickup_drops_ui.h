#pragma once

#include "windows/window_singleton.h"

class CMonster;

// The loot window of a corpse. Its layout, icons and taking of items come with the window's own
// work; until then it keeps the monster it was filled from and shows while that has drops.
class PickupDropsUI : public WindowSingleton<PickupDropsUI> {
public:
    ~PickupDropsUI() = default;

    void Init() {}
    // Remembers the monster and shows the window exactly when the monster has drops left.
    void Fill(CMonster* monster);
    CMonster* GetMonster() const { return monster_; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }

private:
    friend class WindowSingleton<PickupDropsUI>;
    PickupDropsUI() = default;

    CMonster* monster_ = nullptr;
    bool shown_ = false;
};
