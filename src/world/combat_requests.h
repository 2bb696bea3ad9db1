#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The requests of a fight, as the server reads them.
#pragma pack(push, 1)
// The main player's attack on its target, with where it stands.
struct MsgAttack {
    MessageHeader header;
    int32_t attackerId;
    float x;
    float y;
    float z;
    int32_t targetId;
    uint8_t unused[8];
};
// A skill request: at a target object, or at a ground point (target -1).
struct MsgSkill {
    MessageHeader header;
    int32_t casterId;
    int32_t skillId;
    uint8_t stage;
    uint8_t padding[3];
    int32_t targetId;
    int32_t reserved;
    float casterX;
    float casterZ;
    float targetX;
    float targetZ;
};
// The caster asks for its cast to end.
struct MsgSkillInterrupt {
    MessageHeader header;
    int32_t casterId;
};
#pragma pack(pop)
static_assert(sizeof(MsgAttack) == 32 && offsetof(MsgAttack, attackerId) == 4 &&
              offsetof(MsgAttack, x) == 8 && offsetof(MsgAttack, z) == 16 &&
              offsetof(MsgAttack, targetId) == 20);
static_assert(sizeof(MsgSkill) == 40 && offsetof(MsgSkill, skillId) == 8 && offsetof(MsgSkill, stage) == 12 &&
              offsetof(MsgSkill, targetId) == 16 && offsetof(MsgSkill, reserved) == 20 &&
              offsetof(MsgSkill, casterX) == 24 && offsetof(MsgSkill, casterZ) == 28 &&
              offsetof(MsgSkill, targetX) == 32 && offsetof(MsgSkill, targetZ) == 36);
static_assert(sizeof(MsgSkillInterrupt) == 8 && offsetof(MsgSkillInterrupt, casterId) == 4);
