#pragma once

#include "core/object_removal.h"
#include "windows/game_window_base.h"
#include "world/object_ref.h"

class CGameObject;
class CMonster;

// The loot window of a corpse. Its layout, icons and taking of items come with the window's own
// work; until then it keeps the monster it was filled from and shows while that has drops.
class PickupDropsUI : public GameWindowOf<PickupDropsUI> {
public:
    // Remembers the monster and shows the window, and the monster's loot marker, exactly when
    // the monster has drops left.
    void Fill(CMonster* monster);
    // Null once the monster has left the scene or been handed to another.
    CMonster* GetMonster() const;
    // Whether the window was filled from this object, as the object is now.
    bool ShowsDropsOf(const CGameObject* object) const;
    // Forgets the monster and its drops.
    void Clear() { monster_ = {}; }

private:
    friend class GameWindowOf<PickupDropsUI>;
    PickupDropsUI() = default;
    // The monster leaving the scene takes its drops and their tooltip with it.
    void OnObjectRemoved(const ObjectRef& removed);

    ObjectRef monster_;
    ObjectRemovalSubscription removals_{[this](const ObjectRef& removed) { OnObjectRemoved(removed); }};
};
