/*
 * Applies an attack message from the server to the objects of the main module. The target and
 * attacker are looked up by their server ids, then the damage number is shown if the main player
 * is involved, and the target's HP changes. An attack by the main player ends with the skill
 * practice update, while one by another player or a monster is passed on to MainPlayerAttack with
 * the target's position.
 */
#include "handlers/attack_case.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/combat.h"
#include "world/player.h"

namespace {

constexpr int32_t kMissed = -1;
// The server's hit kinds.
constexpr uint8_t kHitNormal = 0;
constexpr uint8_t kHitEvaded = 2;

int32_t DamageStyle(int32_t damage, uint8_t hitKind) {
    if (damage == kMissed || hitKind == kHitEvaded) return CGameObject::kDamageMiss;
    return hitKind == kHitNormal ? CGameObject::kDamageCritical : CGameObject::kDamageNormal;
}

}  // namespace

void OnAttack(const NetPacket& packet) {
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    MainModuleState& module = GetMainModuleState();
    CGameObject* target = module.FindObjectByServerId(m.I32(20));
    CGameObject* attacker = module.FindObjectByServerId(m.I32(4));
    // Both objects must be known and the attacker not dead, or the whole message is dropped. As
    // neither is null from here on, a null MainPlayer matches neither of them.
    if (!target || !attacker || attacker->state == STATE_DEAD) return;
    const int32_t damage = m.I32(24);
    const uint8_t hitKind = m.U8(29);

    if (attacker == MainPlayer || target == MainPlayer) {
        const int32_t slot = target->AddDamageNumber(damage);
        target->ShowDamageNumber(slot);
        // The slot is checked because it indexes damageStyles directly.
        if (slot >= 0 && slot < CGameObject::kDamageSlots)
            target->damageStyles[slot] = DamageStyle(damage, hitKind);
    }
    // A miss takes nothing; the negated damage is taken in 64 bits so that no value overflows.
    if (damage != kMissed)
        target->AddHP(static_cast<int32_t>(std::clamp<int64_t>(-static_cast<int64_t>(damage),
                                                               std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max())));

    if (attacker == MainPlayer) {
        MainPlayer->UpdateSkillPractice(m.U8(28), hitKind);
        return;
    }
    if (attacker->kind == OBJECT_PLAYER || attacker->kind == OBJECT_MONSTER) {
        const v3d::Vector3& at = target->GetPosition();
        MainPlayerAttack(attacker, target, at.x, at.z);
    }
}
