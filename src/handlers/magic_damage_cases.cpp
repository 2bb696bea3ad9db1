/*
 * Shows skill damage and healing over the targets and changes their HP or MP. Amounts are losses,
 * so a positive one hurts and a negative one heals. Both handlers look up caster and target by
 * server id, show a number only when the main player is one of them, and pass the amount to
 * ApplyHitToPool. The single hit ignores fights between others, while the cluster still applies
 * their amounts without a number.
 */
#include "handlers/magic_damage_cases.h"

#include <limits>

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/player.h"

namespace {

constexpr size_t kClusterEntries = 17;
constexpr size_t kClusterEntrySize = 12;

// What the pool loses; the one amount without a positive counterpart heals as much as it can.
int32_t Negated(int32_t amount) {
    // The lowest 32-bit value, -2147483648, has no positive counterpart and negating it would
    // overflow, so it becomes 2147483647.
    return amount == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -amount;
}

// The number over the target, with the style set once it shows.
void ShowNumber(CGameObject& target, int32_t amount, int32_t style) {
    const int32_t slot = target.AddDamageNumber(amount);
    target.ShowDamageNumber(slot);
    // A style of -1 leaves the number with the look it already has. The slot is checked too, since
    // it indexes the damageStyles array.
    if (style >= 0 && slot >= 0 && slot < CGameObject::kDamageSlots) target.damageStyles[slot] = style;
}

}  // namespace

void ApplyHitToPool(CGameObject& target, uint8_t pool, int32_t amount) {
    // A hit of 30 adds -30 to the pool, and a heal of -30 adds 30. A pool that is neither HP nor
    // MP matches neither line.
    if (pool == kPoolHP) target.AddHP(Negated(amount));
    if (pool == kPoolMP) target.AddMP(Negated(amount));
}

int32_t HealStyle(uint8_t pool, int32_t amount) {
    // An amount of 0 counts as a hit, so it does not get a heal style.
    if (amount >= 0) return -1;
    if (pool == kPoolHP) return CGameObject::kDamageHealHP;
    if (pool == kPoolMP) return CGameObject::kDamageHealMP;
    return -1;
}

void OnMagicDamage(const NetPacket& packet) {
    const MessageReader m(packet);
    LogPrint("MSG_MAGIC_DAMAGE %d", m.I32(4));
    if (g_nCurModuleID != MODULE_MAIN) return;
    CGameObject* caster = GetMainModuleState().FindObjectByServerId(m.I32(4));
    CGameObject* target = GetMainModuleState().FindObjectByServerId(m.I32(8));
    if (caster == nullptr || target == nullptr) return;
    if (caster != MainPlayer && target != MainPlayer) return;
    const uint8_t hitKind = m.U8(12);
    const uint8_t pool = m.U8(14);
    const int32_t amount = m.I32(16);
    // The server's hit kinds 0 to 2 name the styles of the same numbers; another keeps the normal one.
    int32_t style = hitKind <= CGameObject::kDamageMiss ? hitKind : -1;
    // A heal's style replaces the one from the hit kind, so -50 on HP shows as an HP heal whatever
    // the kind says.
    if (const int32_t heal = HealStyle(pool, amount); heal >= 0) style = heal;
    ShowNumber(*target, amount, style);
    ApplyHitToPool(*target, pool, amount);
}

void OnMagicClusterDamage(const NetPacket& packet) {
    const MessageReader m(packet);
    const int32_t casterId = m.I32(4);
    LogPrint("MSG_MAGIC_CLUSTER_DAMAGE ID=%d", casterId);
    CGameObject* caster = GetMainModuleState().FindObjectByServerId(casterId);
    if (caster == nullptr || g_nCurModuleID != MODULE_MAIN) return;
    const uint32_t count = m.U32(8);
    // Whole entries after the 17-byte head are counted: 41 bytes carry (41 - 17) / 12 = 2. The
    // size test comes first because the subtraction is unsigned and would wrap for a shorter
    // message.
    const size_t carried = m.Size() > kClusterEntries ? (m.Size() - kClusterEntries) / kClusterEntrySize : 0;
    if (count > carried) {
        LogPrint("MSG_MAGIC_CLUSTER_DAMAGE ID=%d claims %u entries, carries %zu; dropped", casterId, count,
                 carried);
        return;
    }
    // The test happens before the decrement, so a count of 3 visits 2, 1 and 0, and a count of 0
    // ends at once without the unsigned index being used.
    for (size_t i = count; i-- > 0;) {
        const size_t at = kClusterEntries + i * kClusterEntrySize;
        CGameObject* target = GetMainModuleState().FindObjectByServerId(m.I32(at));
        // Entries with a higher index have already been applied by now and stay so; those with a
        // lower index are not reached.
        if (target == nullptr) return;
        const uint8_t hitKind = m.U8(at + 4);
        const uint8_t pool = m.U8(at + 5);
        const int32_t amount = m.I32(at + 8);
        const bool shown = target == MainPlayer || caster == MainPlayer;
        int32_t slot = -1;
        if (shown) {
            slot = target->AddDamageNumber(amount);
            target->ShowDamageNumber(slot);
        }
        ApplyHitToPool(*target, pool, amount);
        // The pool has already changed at this point, so skipping ahead leaves out only the style.
        if (!shown || slot < 0 || slot >= CGameObject::kDamageSlots) continue;
        // Here the server's second and third hit kinds keep their styles; any other shows as the first.
        int32_t style = hitKind == CGameObject::kDamageNormal || hitKind == CGameObject::kDamageMiss
                            ? hitKind
                            : CGameObject::kDamageCritical;
        if (const int32_t heal = HealStyle(pool, amount); heal >= 0) style = heal;
        target->damageStyles[slot] = style;
    }
}
