/*
 * Applies the server's movement messages to objects other than the main player. Each handler finds
 * its object through MovingObject, reads the floats at its own message's offsets and gives up the
 * movement if AllFinite finds a bad one. Begin and end go to WalkBegin and WalkEnd, while a step
 * is queued on the object itself.
 */
#include "msg/walk_cases.h"

#include <cmath>
#include <initializer_list>

#include "core/main_module.h"
#include "core/module_switch.h"
#include "msg/log_print.h"
#include "msg/message_reader.h"
#include "platform/net/net_packet.h"
#include "world/game_object.h"
#include "world/monster_markers.h"
#include "world/player.h"
#include "world/walk_path.h"

namespace {

// The other object a movement message names, or null.
CGameObject* MovingObject(const MessageReader& m) {
    // Checked first, so that the scene of the main module is searched only while that module is
    // current.
    if (g_nCurModuleID != MODULE_MAIN) return nullptr;
    const int32_t id = m.I32(4);
    // Messages that name the main player are ignored here, so they don't move the player's own
    // object.
    if (MainPlayer != nullptr && id == MainPlayer->GetID()) return nullptr;
    return GetMainModule().FindObjectByServerId(id);
}

// A position the server got wrong would stick to the object for good: such a message is dropped.
bool AllFinite(const char* name, const MessageReader& m, std::initializer_list<float> values) {
    for (float value : values) {
        // Infinities are refused as well as NaN; one bad value is enough to drop the whole
        // message.
        if (!std::isfinite(value)) {
            LogPrint("%s for ID=%d with a value that is not a number; dropped", name, m.I32(4));
            return false;
        }
    }
    return true;
}

}  // namespace

void OnWalkBegin(const NetPacket& packet) {
    MessageReader m(packet);
    CGameObject* object = MovingObject(m);
    if (object == nullptr) return;
    const float x = m.F32(16), z = m.F32(24), offsetX = m.F32(28), offsetZ = m.F32(36);
    if (!AllFinite("MSG_WALK_BEGIN", m, {x, z, offsetX, offsetZ})) return;
    WalkBegin(object, x, z, offsetX, offsetZ, m.I32(12));
}

void OnWalkEnd(const NetPacket& packet) {
    MessageReader m(packet);
    // No early return here, unlike in the other two handlers: an unknown object or a refused
    // position must still let the marker update below run.
    if (CGameObject* object = MovingObject(m)) {
        const float x = m.F32(16), z = m.F32(24), heading = m.F32(28);
        if (AllFinite("MSG_WALK_END", m, {x, z, heading})) WalkEnd(object, x, z, heading, m.I32(12));
    }
    // The markers follow any monster of the scene, whatever the walk did.
    if (g_nCurModuleID == MODULE_MAIN && ObjectKindOfId(m.U32(4)) == OBJECT_MONSTER)
        MoveMonsterMapMarkers(m.I32(4));
}

void OnWalkStep(const NetPacket& packet) {
    MessageReader m(packet);
    CGameObject* object = MovingObject(m);
    if (object == nullptr) return;
    // A step has its own layout: x and z lie side by side at 12 and 16, and the integer passed on
    // comes last, at 24, not at 12 as in begin and end.
    const float x = m.F32(12), z = m.F32(16), heading = m.F32(20);
    if (!AllFinite("MSG_WALK_STEP", m, {x, z, heading})) return;
    object->QueueMoveStep(x, z, heading, m.I32(24));
}
