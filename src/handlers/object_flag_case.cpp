/*
 * Copies the byte at offset 12 into the flag of the object whose server id is at offset 4, unless
 * that is the main player.
 */
#include "handlers/object_flag_case.h"

#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/player.h"

void OnObjectFlag(const NetPacket& packet) {
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    CGameObject* object = GetMainModuleState().FindObjectByServerId(m.I32(4));
    if (!object || object == MainPlayer) return;
    object->objectFlag = m.U8(12);
    if (object->objectFlag == 0) object->ClearTarget();
}
