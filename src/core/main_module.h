#pragma once
#include <cstdint>

#include "core/manage_base.h"
#include "core/scene_registry.h"
#include "v3d/core/vector3.h"

// How far the camera stands from the main player, right, up and back.
extern float g_fCameraDistance;

// The game itself. Its world, input and windows come with the game's own work; until then it
// is a module with the base behaviour and the scene's objects, so that the handlers, the switch
// and the shutdown have them in place.
class CMainModule : public IManageBase {
public:
    CGameObject* FindObjectByServerId(int32_t id) const { return registry.FindObjectByServerId(id); }
    int32_t RemoveObjectById(uint32_t id) { return registry.RemoveObjectById(id); }
    // The registry's ClearScene, then the per-scene state of the module: nothing hovered,
    // automatic fighting and the combat mode off, the main player standing, not ready.
    void ClearScene();
    // Deletes the scene's objects.
    void Release() override;

    // Where the server put the main player on entering the game or the map; the scene entry
    // places it there.
    v3d::Vector3 entryPosition;
    // Automatic fighting and the combat mode.
    bool m_bIsRobot = false;
    bool m_bAutoAttack = false;

    SceneRegistry registry;
};

// The one main module object, home of the scene registry.
CMainModule& GetMainModule();
