#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The skill window's learning request, read strictly.
namespace peer {

// MSG_SKILL_UPGRADE, 24 bytes: the owner the passive list named at 4, the node at 8, its level
// as the client knows it at 12, zeros at 16 and the client's skill points at 20.
struct SkillUpgradeRequest {
    uint32_t owner = 0;
    int32_t node = 0;
    int32_t level = 0;
    int32_t points = 0;
};
std::optional<SkillUpgradeRequest> ReadSkillUpgradeRequest(const ByteReader& request, std::string* fault);

}  // namespace peer
