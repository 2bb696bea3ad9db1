#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The requests a client sends from its target, revive and title windows, read strictly: the type
// and the exact size, every name terminated and zero-padded inside its field, every byte the
// layout leaves unused zero. Each reader answers null, with `fault` saying why, for a request
// that breaks its layout.
namespace peer {

inline constexpr uint16_t kMsgRevive = 10023;

// Who asks after a player's team: the target window or the guild window.
inline constexpr uint8_t kTargetWindowAsks = 1;
inline constexpr uint8_t kGuildWindowAsks = 2;
struct TeamInfoQuery {
    uint8_t asker = 0;
    std::string name;
};
// MSG_TEAMINFO as a query, 72 bytes: the asker at 4 (1 or 2), the asked player's name at 5 (64
// bytes), which must not be empty, zeros 69 to 71.
std::optional<TeamInfoQuery> ReadTeamInfoQuery(const ByteReader& request, std::string* fault);

struct TradeRequest {
    int32_t ownId = 0;
    int32_t targetId = 0;
    int32_t operation = 0;
    std::string ownName;
    std::string targetName;
};
// MSG_TRADE, 148 bytes: the own id at 4, the other's at 8, the operation at 12 (1 ask, 2 lock,
// 4 cancel), 1 at 16, the own name at 20 and the other's at 84 (64 bytes each).
std::optional<TradeRequest> ReadTradeRequest(const ByteReader& request, std::string* fault);

struct TargetInfoRequest {
    int32_t ownId = 0;
    std::string targetName;
};
// MSG_TARGETINFO, 72 bytes: the own id at 4, the asked player's name at 8 (64 bytes), which
// must not be empty.
std::optional<TargetInfoRequest> ReadTargetInfoRequest(const ByteReader& request, std::string* fault);

struct ReviveRequest {
    int32_t playerId = 0;
    int32_t choice = 0;
};
// MSG_REVIVE, 12 bytes: the player at 4, the revive type at 8.
std::optional<ReviveRequest> ReadReviveRequest(const ByteReader& request, std::string* fault);

// _MSG_CHANGE_DESIG, 8 bytes: the title id at 4, 0 to hide the title, never negative.
std::optional<int32_t> ReadChangeDesigRequest(const ByteReader& request, std::string* fault);

}  // namespace peer
