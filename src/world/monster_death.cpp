#include "windows/map_markers.h"
#include "windows/marker_maps.h"
#include "world/monster.h"

bool CMonster::Die() {
    // Every camp's container is asked: the main player's camp decides which one holds the
    // marker, and it may have changed since the marker was made.
    for (MapMarkers* map : MarkerMaps()) {
        map->RemoveMonsterMarker(this);
        map->RemoveSameCampMonsterMarker(this);
        map->RemoveOtherCampMonsterMarker(this);
    }
    return CGameObject::Die();
}
