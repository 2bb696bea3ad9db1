/*
 * Builds and sends the main player's requests about someone named by the caller: team info, trade
 * and target info. Each send function returns false without sending while there is no MainPlayer;
 * otherwise it fills a request made by MakeRequest and returns what SendRequest says. Both trade
 * functions go through MakeTradeRequest, so the two sides' ids and names are filled in one place.
 */
#include "msg/target_requests.h"

#include <cstring>

#include "core/scene_registry.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "platform/win/code_page.h"
#include "world/player.h"

namespace {

// The length is bounded by the field, because a name that fills it entirely has no terminator. The
// view points into the player and must not outlive it.
std::string_view TargetOwnName(const CPlayer& player) {
    return std::string_view(player.name, strnlen(player.name, sizeof player.name));
}

MsgTradeRequest MakeTradeRequest(const CPlayer& player, uint32_t partnerId, std::string_view partnerName,
                                 uint32_t operation) {
    auto request = MakeRequest<MsgTradeRequest>(MSG_TRADE);
    request.ownId = static_cast<uint32_t>(player.GetID());
    request.targetId = partnerId;
    request.operation = operation;
    platform::CopyAnsiField(request.ownName, sizeof request.ownName, TargetOwnName(player));
    platform::CopyAnsiField(request.targetName, sizeof request.targetName, partnerName);
    return request;
}

}  // namespace

bool SendTeamInfoQuery(std::string_view name, uint8_t asker) {
    // Nothing of the player goes into this query, but it is still held back until there is one.
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgTeamInfoQuery>(MSG_TEAMINFO);
    request.query = asker;
    platform::CopyAnsiField(request.name, sizeof request.name, name);
    return SendRequest(request);
}

bool SendTradeAsk(uint32_t targetId, std::string_view targetName) {
    if (MainPlayer == nullptr) return false;
    // Asking is operation 1 with partnerState set to 1 as well; SendTradeOperation leaves
    // partnerState as MakeRequest made it.
    MsgTradeRequest request = MakeTradeRequest(*MainPlayer, targetId, targetName, 1);
    request.partnerState = 1;
    return SendRequest(request);
}

bool SendTradeOperation(uint32_t partnerId, std::string_view partnerName, uint32_t operation) {
    if (MainPlayer == nullptr) return false;
    return SendRequest(MakeTradeRequest(*MainPlayer, partnerId, partnerName, operation));
}

bool SendTargetInfoRequest(std::string_view name) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgTargetInfoRequest>(MSG_TARGETINFO);
    request.ownId = static_cast<uint32_t>(MainPlayer->GetID());
    platform::CopyAnsiField(request.name, sizeof request.name, name);
    return SendRequest(request);
}
