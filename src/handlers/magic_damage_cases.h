#pragma once
#include <cstdint>

class CGameObject;
class NetPacket;

// Skill hits. Each acts only in game.

// MSG_MAGIC_DAMAGE: one hit or heal between a caster and a target, one of them the main
// player: a number over the target, then its HP or MP.
void OnMagicDamage(const NetPacket& packet);
// MSG_MAGIC_CLUSTER_DAMAGE: one skill's hits on several targets, from the last entry to the
// first, ending at the first unknown target; numbers only where the main player takes part. A
// count beyond the entries the message carries drops the message.
void OnMagicClusterDamage(const NetPacket& packet);

// The server's pools of a hit.
constexpr uint8_t kPoolHP = 0;
constexpr uint8_t kPoolMP = 1;

// A hit of `amount` (negative heals) on the pool: HP or MP lose the amount; other pools keep
// theirs.
void ApplyHitToPool(CGameObject& target, uint8_t pool, int32_t amount);
// The damage style of a shown heal: HP or MP restored; -1 for a hit or another pool.
int32_t HealStyle(uint8_t pool, int32_t amount);
