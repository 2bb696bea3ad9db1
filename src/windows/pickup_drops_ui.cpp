/*
 * Ties the loot window to one corpse through an ObjectRef, which is resolved through the registry
 * on each request instead of keeping a raw pointer. Filling sets the window and the corpse's
 * marker from one flag.
 */
#include "windows/pickup_drops_ui.h"

#include "core/main_module.h"
#include "windows/item_view_ui.h"
#include "world/monster.h"

void PickupDropsUI::Fill(CMonster* monster) {
    monster_ = ObjectRef::Of(monster);
    const bool left = monster && monster->dropCount > 0;
    Show(left);
    // The corpse marks the loot exactly while the window would show some.
    if (monster) monster->ShowLootMarker(left);
}

CMonster* PickupDropsUI::GetMonster() const { return GetMainModule().registry.ResolveMonster(monster_); }

bool PickupDropsUI::ShowsDropsOf(const CGameObject* object) const {
    return object != nullptr && ObjectRef::Of(object) == monster_;
}

void PickupDropsUI::OnObjectRemoved(const ObjectRef& removed) {
    // Removals of other objects arrive here too.
    if (removed != monster_) return;
    Clear();
    Show(false);
    if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
}
