#include "msg/target_requests.h"

#include <cstring>

#include "core/scene_registry.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "platform/win/code_page.h"
#include "world/player.h"

namespace {

std::string_view TargetOwnName(const CPlayer& player) {
    return std::string_view(player.name, strnlen(player.name, sizeof player.name));
}

}  // namespace

bool SendTeamInfoQuery(std::string_view name, uint8_t asker) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgTeamInfoQuery>(MSG_TEAMINFO);
    request.query = asker;
    platform::CopyAnsiField(request.name, sizeof request.name, name);
    return SendRequest(request);
}

bool SendTradeAsk(uint32_t targetId, std::string_view targetName) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgTradeRequest>(MSG_TRADE);
    request.ownId = static_cast<uint32_t>(MainPlayer->GetID());
    request.targetId = targetId;
    request.operation = 1;
    request.one = 1;
    platform::CopyAnsiField(request.ownName, sizeof request.ownName, TargetOwnName(*MainPlayer));
    platform::CopyAnsiField(request.targetName, sizeof request.targetName, targetName);
    return SendRequest(request);
}

bool SendTargetInfoRequest(std::string_view name) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgTargetInfoRequest>(MSG_TARGETINFO);
    request.ownId = static_cast<uint32_t>(MainPlayer->GetID());
    platform::CopyAnsiField(request.name, sizeof request.name, name);
    return SendRequest(request);
}
