/*
 * Replaces an object's state list and attribute block with those of a message, then restarts its
 * status effects and stops its movement if it has just become held. The whole message is refused
 * before anything changes when its count is out of range.
 */
#include "handlers/status_cases.h"

#include <cstdint>

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "windows/status/target_info.h"
#include "world/combat.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kStateIds = 12;
constexpr size_t kStateTimes = 92;
// With room for 20 states, the ids fill 12 to 91, the 16-bit times 92 to 131, and the attributes
// start at 132.
constexpr size_t kAttributeBlock = 132;

}  // namespace

void OnStatus(const NetPacket& packet) {
    const MessageReader m(packet);
    const int32_t id = m.I32(4);
    LogPrint("MSG_STATUS ID=%d", id);
    if (g_nCurModuleID != MODULE_MAIN) return;
    CGameObject* object = GetMainModuleState().FindObjectByServerId(id);
    if (object == nullptr) return;
    const int32_t count = m.I32(8);
    if (count < 0 || static_cast<size_t>(count) > ObjectStatus::kMaxStates) {
        LogPrint("MSG_STATUS ID=%d lists %d states, at most %zu fit; dropped", id, count,
                 ObjectStatus::kMaxStates);
        return;
    }
    int32_t ids[ObjectStatus::kMaxStates];
    uint16_t seconds[ObjectStatus::kMaxStates];
    for (int32_t i = 0; i < count; ++i) {
        ids[i] = m.I32(kStateIds + 4 * i);
        seconds[i] = m.U16(kStateTimes + 2 * i);
    }
    // Must be read before the attribute block is overwritten below, or the change could not be
    // detected.
    const float oldHold = object->status.HoldValue();
    // The event points at local arrays, so a listener must copy whatever it keeps.
    if (object == MainPlayer)
        WorldEvents().Raise(StatesListed{.count = count, .ids = ids, .seconds = seconds});
    object->status.stateIds.assign(ids, ids + count);
    m.Bytes(kAttributeBlock, ObjectStatus::kAttributeBlockSize, object->status.attributes.data());
    // The old effect is stopped first; the loop after it starts one for each new state.
    object->StopStatusEffect();
    for (int32_t i = 0; i < count; ++i) ShowStatusEffect(object, ids[i]);
    const float hold = object->status.HoldValue();
    // Going from another value to 1 clears the path; a repeated 1 does not.
    if (hold != oldHold && hold == 1.0f) object->ClearMovePath();
}

void OnTargetInfo(const NetPacket&) {
    LogPrint("MSG_TARGETINFO");
    if (TargetInfo* targetInfo = TargetInfo::Find()) targetInfo->UpdateStateIcons();
}
