/*
 * Raises the death as a world event before the base's death runs, while the object is still whole.
 */
#include "world/monster.h"
#include "world/world_events.h"

bool CMonster::Die() {
    WorldEvents().Raise(ObjectChanged{.what = ObjectChanged::What::MonsterDied, .object = this});
    return CGameObject::Die();
}
