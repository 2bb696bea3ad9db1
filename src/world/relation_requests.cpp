/*
 * Fills the friend and enemy requests and sends them, answering what SendRequest answers, or false
 * when a check stops the request first; changes and responses share SendNamed and differ in
 * message type and in the empty-name check.
 */
#include "world/relation_requests.h"

#include <cstring>

#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/scene_registry.h"
#include "world/player.h"

namespace {

bool SendNamed(uint16_t type, std::string_view name, uint8_t flag) {
    auto request = MakeRequest<MsgRelationName>(type);
    platform::CopyAnsiField(request.name, sizeof request.name, name);
    request.flag = flag;
    return SendRequest(request);
}

}  // namespace

bool SendRelationRequest(std::string_view targetName, uint8_t flag) {
    if (MainPlayer == nullptr) return false;
    // strnlen bounds the view because the name may fill its field without a terminator. The
    // comparison below is exact, so letter case counts.
    const std::string_view ownName(MainPlayer->name, strnlen(MainPlayer->name, sizeof MainPlayer->name));
    if (targetName == ownName) return false;
    auto request = MakeRequest<MsgRelationRequest>(MSG_RELATION_REQUEST);
    platform::CopyAnsiField(request.ownName, sizeof request.ownName, ownName);
    platform::CopyAnsiField(request.targetName, sizeof request.targetName, targetName);
    request.flag = flag;
    return SendRequest(request);
}

bool SendRelationChange(std::string_view name, uint8_t flag) {
    if (name.empty()) return false;
    return SendNamed(MSG_RELATION_CHANGE, name, flag);
}

bool SendRelationResponse(std::string_view name, uint8_t flag) {
    return SendNamed(MSG_RELATION_RESPONSE, name, flag);
}
