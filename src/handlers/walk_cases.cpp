#include "handlers/walk_cases.h"

#include <algorithm>

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/game_object.h"
#include "world/monster_markers.h"
#include "world/player.h"
#include "world/walk_path.h"

namespace {

// The other object a movement message names, or null.
CGameObject* MovingObject(const MessageReader& m) {
    if (g_nCurModuleID != MODULE_MAIN) return nullptr;
    const int32_t id = m.I32(4);
    if (MainPlayer != nullptr && id == MainPlayer->GetID()) return nullptr;
    return GetMainModuleState().FindObjectByServerId(id);
}

// A message with a position or heading the world cannot hold is dropped, with this line.
void LogRefused(const char* name, const MessageReader& m) {
    LogPrint("%s for ID=%d with a value that is not a number or off the world; dropped", name, m.I32(4));
}

// The step count at 12. One the walk cannot mean is taken as the nearest it can: a huge count
// still never ends a segment by itself, a huge start still ends it at once.
int32_t ReadStepCount(const char* name, const MessageReader& m) {
    const int32_t steps = m.I32(12);
    const int32_t kept = std::clamp(steps, -kMaxWalkSteps, kMaxWalkSteps);
    if (kept != steps) LogPrint("%s for ID=%d counts %d steps; taken as %d", name, m.I32(4), steps, kept);
    return kept;
}

}  // namespace

void OnWalkBegin(const NetPacket& packet) {
    MessageReader m(packet);
    CGameObject* object = MovingObject(m);
    if (object == nullptr) return;
    float x, z, offsetX, offsetZ;
    if (!(m.Placement(16, x) && m.Placement(24, z) && m.Placement(28, offsetX) && m.Placement(36, offsetZ))) {
        LogRefused("MSG_WALK_BEGIN", m);
        return;
    }
    WalkBegin(object, x, z, offsetX, offsetZ, ReadStepCount("MSG_WALK_BEGIN", m));
}

void OnWalkEnd(const NetPacket& packet) {
    MessageReader m(packet);
    if (CGameObject* object = MovingObject(m)) {
        float x, z, heading;
        if (m.Placement(16, x) && m.Placement(24, z) && m.Placement(28, heading))
            WalkEnd(object, x, z, heading, ReadStepCount("MSG_WALK_END", m));
        else
            LogRefused("MSG_WALK_END", m);
    }
    // The markers follow any monster of the scene, whatever the walk did.
    if (g_nCurModuleID == MODULE_MAIN && ObjectKindOfId(m.U32(4)) == OBJECT_MONSTER)
        MoveMonsterMapMarkers(m.I32(4));
}

void OnWalkStep(const NetPacket& packet) {
    MessageReader m(packet);
    CGameObject* object = MovingObject(m);
    if (object == nullptr) return;
    float x, z, heading;
    if (!(m.Placement(12, x) && m.Placement(16, z) && m.Placement(20, heading))) {
        LogRefused("MSG_WALK_STEP", m);
        return;
    }
    object->QueueMoveStep(x, z, heading, m.I32(24));
}
