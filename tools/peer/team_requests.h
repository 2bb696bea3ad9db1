#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The client's party and master/apprentice requests, read strictly: size, size field, type,
// every name terminated inside its field and zero after its end.
namespace peer {

// A party request: MSG_TEAM, MSG_TEAM_ACCEPT, MSG_TEAM_REFUSE, MSG_TEAM_DELETE, MSG_TEAM_APPOINT,
// MSG_TEAM_DISBAND or MSG_TEAM_LEAVE, all 136 bytes: an id at 4 and two 64-byte names at 8 and
// 72 (the disband and the leave carry no second name: those bytes are zero).
struct TeamRequest {
    uint16_t type = 0;
    int32_t id = 0;
    std::string first;
    std::string second;
};
// The request as a party request of `type`, or null with `fault` saying why.
std::optional<TeamRequest> ReadTeamRequest(const ByteReader& request, uint16_t type, std::string* fault);

// MSG_PRENTICE, 72 bytes: the operation at 4 (0, 2, 3, 5, 6 or 7) and two 32-byte names at 8 and
// 40.
struct PrenticeRequest {
    int32_t operation = 0;
    std::string first;
    std::string second;
};
std::optional<PrenticeRequest> ReadPrenticeRequest(const ByteReader& request, std::string* fault);

}  // namespace peer
