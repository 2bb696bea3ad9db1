#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"
#include "peer/skill_messages.h"

// The requests a client sends in a fight, read strictly: an attack, a skill, a cast it stops,
// and its answer to the server's echo test. Each reader answers null, with `fault` saying why,
// for a request that breaks its layout.
namespace peer {

struct AttackRequest {
    uint32_t attacker = 0;
    float x = 0, y = 0, z = 0;
    uint32_t target = 0;
};
// MSG_ATTACK, 32 bytes: attacker 4, its x, y and z at 8, 12 and 16 (numbers), target 20, and
// zeros from 24.
std::optional<AttackRequest> ReadAttackRequest(const ByteReader& request, std::string* fault);

// MSG_SKILL, 40 bytes: caster 4, skill 8, stage 0 at 12 with zeros to 15, target 16 (-1 a point
// on the ground), zeros 20 to 23, the caster's x and z at 24 and 28 and the point's at 32 and 36
// (numbers).
std::optional<SkillCast> ReadSkillRequest(const ByteReader& request, std::string* fault);

// MSG_SKILL_INTERRUPT, 8 bytes: the caster at 4.
std::optional<uint32_t> ReadSkillInterruptRequest(const ByteReader& request, std::string* fault);

struct EchoTestReply {
    uint8_t seed = 0;
    std::string name;
    uint32_t roleId = 0;
};
// MSG_TEST's echo, 72 bytes: bytes 4 to 35 as the test of the seed they begin with carried them
// (EchoTest), a name at 36 terminated and zero-padded inside its 32 bytes, the role id at 68.
std::optional<EchoTestReply> ReadEchoTestReply(const ByteReader& request, std::string* fault);

}  // namespace peer
