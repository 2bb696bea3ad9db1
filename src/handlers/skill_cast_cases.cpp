/*
 * Turns the server's cast messages into PerformSkill and InterruptCast calls on the objects of the
 * scene. The two cast handlers trace the ids first, then check the module, then the coordinates,
 * and look the caster up last, so a dropped message has changed nothing. Objects are found by
 * server id for each message and no pointer is kept between messages.
 */
#include "handlers/skill_cast_cases.h"

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

// Skills from this id on are the god skills of the special slot.
constexpr int32_t kFirstGodSkill = 5000;
// OnMagicPerform passes this fixed stage, where OnSkill passes the one its message carries.
constexpr int32_t kPerformStage = 1;

// The caster a cast message names, when it is found and alive.
CGameObject* LivingCaster(int32_t id) {
    // A dead caster is answered like an unknown one, so callers need a single null check.
    CGameObject* caster = GetMainModuleState().FindObjectByServerId(id);
    return caster != nullptr && caster->state != STATE_DEAD ? caster : nullptr;
}

// The ground point at (offsetX, offsetZ), false when either is not a place in the world.
bool ReadGroundPoint(const MessageReader& m, size_t offsetX, size_t offsetZ, v3d::Vector3& point) {
    // Both values go into locals first, so a refused point leaves the caller's vector untouched.
    // The height is always 0.
    float x, z;
    if (!m.Placement(offsetX, x) || !m.Placement(offsetZ, z)) return false;
    point = v3d::Vector3(x, 0.0f, z);
    return true;
}

}  // namespace

void OnSkill(const NetPacket& packet) {
    const MessageReader m(packet);
    const int32_t casterId = m.I32(4);
    const int32_t targetId = m.I32(16);
    LogPrint("MSG_SKILL ID=%d, TargetID=%d", casterId, targetId);
    if (g_nCurModuleID != MODULE_MAIN) return;
    float casterX, casterZ;
    v3d::Vector3 ground;
    // Both of the message's points must hold, the one at 24 and 28 and the one at 32 and 36; the
    // second is the one handed to the cast.
    if (!m.Placement(24, casterX) || !m.Placement(28, casterZ) || !ReadGroundPoint(m, 32, 36, ground)) {
        LogPrint("MSG_SKILL for ID=%d with a coordinate that is not a number or off the world; dropped",
                 casterId);
        return;
    }
    CGameObject* caster = LivingCaster(casterId);
    if (caster == nullptr) return;
    // May be null for an unknown id; the cast still goes ahead with the ground point.
    CGameObject* target = GetMainModuleState().FindObjectByServerId(targetId);
    caster->PerformSkill(target, ground, m.U8(12), m.I32(8));
}

void OnMagicPerform(const NetPacket& packet) {
    const MessageReader m(packet);
    const int32_t casterId = m.I32(4);
    const int32_t targetId = m.I32(8);
    LogPrint("MSG_MAGIC_PERFORM ID=%d, TargetID=%d", casterId, targetId);
    if (g_nCurModuleID != MODULE_MAIN) return;
    v3d::Vector3 ground;
    // Checked before the target is looked up, so a bad ground point drops the message even when
    // the target is known.
    if (!ReadGroundPoint(m, 16, 20, ground)) {
        LogPrint(
            "MSG_MAGIC_PERFORM for ID=%d with a ground point that is not a number or off the world; dropped",
            casterId);
        return;
    }
    CGameObject* caster = LivingCaster(casterId);
    if (caster == nullptr) return;
    const int32_t skillId = m.I32(12);
    if (CGameObject* target = GetMainModuleState().FindObjectByServerId(targetId)) {
        // A known target is hit where it stands in this client's scene, not at the message's
        // ground point.
        caster->PerformSkill(target, target->GetPosition(), kPerformStage, skillId);
        // The main player's skill 5000 at a known target raises this; skill 4999, or a cast at the
        // ground, does not.
        if (skillId >= kFirstGodSkill && caster == MainPlayer) WorldEvents().Raise(GodSkillPerformed{});
    } else {
        caster->PerformSkill(nullptr, ground, kPerformStage, skillId);
    }
    WorldEvents().Raise(BagsChanged{});
}

void OnSkillInterrupt(const NetPacket& packet) {
    const MessageReader m(packet);
    LogPrint("MSG_SKILL_INTERRUPT ID=%d", m.I32(4));
    if (g_nCurModuleID != MODULE_MAIN) return;
    // Unlike the casts, this does not ask whether the object is alive; an unknown id is passed
    // over.
    if (CGameObject* object = GetMainModuleState().FindObjectByServerId(m.I32(4)))
        object->InterruptCast(true);
}

void OnEffect(const NetPacket& packet) { LogPrint("MSG_EFFECT ID=%d", MessageReader(packet).I32(4)); }
