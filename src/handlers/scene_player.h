#pragma once
#include <cstdint>

#include "state/main_module_state.h"
#include "world/game_object.h"
#include "world/player.h"

// The player of the scene with this server id; null when the id is missing or names another kind.
inline CPlayer* FindScenePlayer(int32_t id) {
    CGameObject* object = GetMainModuleState().FindObjectByServerId(id);
    return object != nullptr && object->kind == OBJECT_PLAYER ? static_cast<CPlayer*>(object) : nullptr;
}
