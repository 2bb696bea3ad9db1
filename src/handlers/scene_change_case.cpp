#include "handlers/scene_change_case.h"

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "state/module_request.h"
#include "world/player.h"
#include "world/world_events.h"

void OnSceneChange(const NetPacket& packet) {
    MessageReader m(packet);
    const uint16_t map = m.U16(22);
    LogPrint("MSG_SCENE_CHANGE MapID=%d", map);
    CPlayer* player = MainPlayer;
    if (g_nCurModuleID != MODULE_MAIN || !player) return;
    if (m.I32(4) != player->GetID()) {
        LogPrint("MSG_SCENE_CHANGE for player %d, not the main player: ignored", m.I32(4));
        return;
    }
    float x, y, z;
    // A scene that cannot be entered is not left either: the player stays on its map.
    if (!(m.Placement(8, x) && m.Placement(12, y) && m.Placement(16, z))) {
        LogPrint("MSG_SCENE_CHANGE with a position that is not a number or off the world; dropped");
        return;
    }

    // The windows of the place close first: a trade is called off while its partner, whom the
    // emptied scene forgets, can still be named to the server.
    WorldEvents().Raise(SceneLeft{});
    player->ClearTarget();
    player->ClearMovePath();

    MainModuleState& module = GetMainModuleState();
    g_nMapIndex = map;
    module.ClearScene();
    player->mapId = map;
    module.entryPosition = v3d::Vector3(x, y, z);
    g_bSkipModuleEnter = true;
    player->SetPosition(x, z);
    player->StopCastEffect();
    // A half-step begun on the old map would otherwise end, after the load, one step from where
    // the player stood there, while the server holds it at the entry point.
    player->DropPendingStep();

    RequestModule(MODULE_LOADING);

    const v3d::Vector3& at = player->GetPosition();
    LogPrint("MSG_SCENE_CHANGE x=%f, z=%f, begin_x=%f, begin_z=%f", at.x, at.z, module.entryPosition.x,
             module.entryPosition.z);
}
