/*
 * Builds a reference from an object's current id and generation.
 */
#include "world/object_ref.h"

#include "world/game_object.h"

ObjectRef ObjectRef::Of(const CGameObject* object) {
    if (object == nullptr) return {};
    return {object->GetID(), object->Generation()};
}
