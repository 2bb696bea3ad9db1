#include "world/monster_markers.h"

#include "core/main_module_state.h"
#include "windows/map_markers.h"
#include "windows/marker_maps.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

// The faction of monsters that belong to no camp.
constexpr uint8_t kNoCamp = 2;

void MoveOn(MapMarkers& markers, const CGameObject& monster) {
    if (MainPlayer != nullptr && monster.faction == MainPlayer->faction)
        markers.MoveSameCampMonsterMarker(&monster);
    else if (monster.faction == kNoCamp)
        markers.MoveMonsterMarker(&monster);
    else
        markers.MoveOtherCampMonsterMarker(&monster);
}

}  // namespace

void MoveMonsterMapMarkers(int32_t id) {
    const CGameObject* monster = GetMainModuleState().registry.FindMonsterById(id);
    if (monster == nullptr) return;
    // The maps exist while the game screen runs; before it, there is no marker to move.
    for (MapMarkers* map : MarkerMaps()) MoveOn(*map, *monster);
}
