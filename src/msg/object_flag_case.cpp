/*
 * Takes over another object's flag byte while the main module runs; a flag of 0 also clears that
 * object's target.
 */
#include "msg/object_flag_case.h"

#include "core/main_module_state.h"
#include "core/module_request.h"
#include "msg/message_reader.h"
#include "world/player.h"

void OnObjectFlag(const NetPacket& packet) {
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    CGameObject* object = GetMainModuleState().FindObjectByServerId(m.I32(4));
    // The main player's own flag is not set from here.
    if (!object || object == MainPlayer) return;
    object->objectFlag = m.U8(12);
    if (object->objectFlag == 0) object->ClearTarget();
}
