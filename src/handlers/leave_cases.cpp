/*
 * Takes objects out of the scene when the server says they have left. A single leave also hides
 * the attack mark and stops the object's state effects before removing it; a group leave only
 * removes each id in turn.
 */
#include "handlers/leave_cases.h"

#include <cstddef>
#include <cstdint>

#include "data/state_effect_manager.h"
#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/animation_state.h"

namespace {

constexpr size_t kColonyIds = 8;
constexpr size_t kIdSize = 4;

}  // namespace

void OnLeave(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t id = m.I32(4);
    LogPrint("MSG_LEAVE  ID=%d", id);
    if (g_nCurModuleID != MODULE_MAIN) return;
    MainModuleState& module = GetMainModuleState();
    // An id the scene does not list ends here, so the attack mark stays as it is.
    if (module.FindObjectByServerId(id) == nullptr) return;
    HideAttackMark();
    if (CStateEffectManager* effects = CStateEffectManager::GetSingleton()) effects->StopStateEffect(id);
    module.RemoveObjectById(static_cast<uint32_t>(id));
}

void OnColonyLeave(const NetPacket& packet) {
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    // The claimed count is cut to the ids that fit: a message of 20 bytes has room for (20 - 8) /
    // 4 = 3, so a claim of 5 removes 3 objects and is logged.
    const size_t count = m.BoundCount(m.U16(4), kColonyIds, kIdSize, SIZE_MAX);
    if (count < m.U16(4))
        LogPrint("MSG_COLONY_LEAVE: %u ids claimed, %zu in %zu bytes", m.U16(4), count, m.Size());
    MainModuleState& module = GetMainModuleState();
    for (size_t i = 0; i < count; ++i) {
        const int32_t id = m.I32(kColonyIds + i * kIdSize);
        LogPrint("MSG_COLONY_LEAVE ID=%d", id);
        module.RemoveObjectById(static_cast<uint32_t>(id));
    }
}
