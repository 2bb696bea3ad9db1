/*
 * Fills in the main player's ID and name where a request record needs them and passes it to the
 * protocol's senders. Without a main player each function returns false before anything is sent.
 */
#include "world/target_request_senders.h"

#include <cstring>

#include "protocol/target_requests.h"
#include "state/scene_registry.h"
#include "world/player.h"

namespace {

std::string_view OwnName(const CPlayer& player) {
    // The length is bounded because a name filling the whole array has no terminator. The view
    // points into the player, so it must not outlive it.
    return std::string_view(player.name, strnlen(player.name, sizeof player.name));
}

}  // namespace

bool SendTeamInfoQuery(std::string_view name, uint8_t asker) {
    if (MainPlayer == nullptr) return false;
    return SendTeamInfoQueryRecord(name, asker);
}

bool SendTradeAsk(uint32_t targetId, std::string_view targetName) {
    if (MainPlayer == nullptr) return false;
    return SendTradeRecord(static_cast<uint32_t>(MainPlayer->GetID()), OwnName(*MainPlayer), targetId,
                           targetName, 1, 1);
}

bool SendTradeOperation(uint32_t partnerId, std::string_view partnerName, uint32_t operation) {
    if (MainPlayer == nullptr) return false;
    return SendTradeRecord(static_cast<uint32_t>(MainPlayer->GetID()), OwnName(*MainPlayer), partnerId,
                           partnerName, operation, 0);
}

bool SendTargetInfoRequest(std::string_view name) {
    if (MainPlayer == nullptr) return false;
    return SendTargetInfoRecord(static_cast<uint32_t>(MainPlayer->GetID()), name);
}
