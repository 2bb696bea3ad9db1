#include "world/monster_markers.h"

#include "state/main_module_state.h"
#include "world/game_object.h"
#include "world/world_events.h"

void MoveMonsterMapMarkers(int32_t id) {
    const CGameObject* monster = GetMainModuleState().registry.FindMonsterById(id);
    if (monster == nullptr) return;
    // The maps exist while the game screen runs; before it, there is no marker to move.
    WorldEvents().Raise(ObjectChanged{.what = ObjectChanged::What::MonsterMoved, .object = monster});
}
