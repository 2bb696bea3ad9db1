/*
 * Builds the main player's guild requests and sends them. Each function first checks that there is
 * a main player, since the id and name are read from it, then fills a fixed-size record and
 * returns what SendRequest answers. None of them changes the local guild.
 */
#include "world/consortia_requests.h"

#include <cstring>

#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/scene_registry.h"
#include "world/player.h"

namespace {

// The field's size is taken from its array type, so the 31, 32 and 33 byte name fields are each
// cut to their own width.
template <size_t N>
void Put(char (&field)[N], std::string_view text) {
    platform::CopyAnsiField(field, N, text);
}

// A view into the player's own name field, valid only while that player exists. Callers must have
// checked MainPlayer for null.
std::string_view OwnName() { return {MainPlayer->name, strnlen(MainPlayer->name, sizeof MainPlayer->name)}; }

}  // namespace

bool SendConsortiaCreate(std::string_view guildName) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgConsortiaCreate>(MSG_CONSORTIA_CREATE);
    request.playerId = MainPlayer->GetID();
    Put(request.guildName, guildName);
    Put(request.playerName, OwnName());
    // The founder as the guild's first member: its chairman.
    ConsortiaMember leader;
    leader.memberId = MainPlayer->GetID();
    leader.duty = ConsortiaMember::kChairman;
    leader.SetName(OwnName());
    leader.level = MainPlayer->level;
    // Any value but -1 means online, so the map id marks the founder as online.
    leader.online = MainPlayer->mapId;
    // The request holds the leader as plain bytes of exactly the record's size; fields not set
    // above go out with their defaults.
    std::memcpy(request.leader, &leader, sizeof leader);
    return SendRequest(request);
}

bool SendConsortiaInvite(std::string_view inviteeName) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgConsortiaInvite>(MSG_CONSORTIA_INVITE);
    request.playerId = MainPlayer->GetID();
    Put(request.inviteeName, inviteeName);
    // Without a guild the name stays zero and the invitation is still sent.
    if (MainPlayer->consortia != nullptr) Put(request.guildName, MainPlayer->consortia->name);
    return SendRequest(request);
}

bool SendConsortiaResponse(std::string_view inviterName, bool refuse) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgConsortiaResponse>(MSG_CONSORTIA_RESPONSE);
    request.playerId = MainPlayer->GetID();
    // This field is 31 bytes, so at most 30 bytes of the name fit before the terminator, one fewer
    // than in the 32 byte fields.
    Put(request.inviterName, inviterName);
    request.refuse = refuse ? 1 : 0;
    return SendRequest(request);
}

bool SendConsortiaText(std::string_view proclamation) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgConsortiaText>(MSG_CONSORTIA_TEXT);
    request.playerId = MainPlayer->GetID();
    // The field takes 127 bytes and a terminator; longer text is cut.
    Put(request.proclamation, proclamation);
    return SendRequest(request);
}

// Leaving and dissolving identify the player by name; these records have no id field.
bool SendConsortiaExit() {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgConsortiaExit>(MSG_CONSORTIA_EXIT);
    Put(request.playerName, OwnName());
    return SendRequest(request);
}

bool SendConsortiaDismiss() {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgConsortiaDismiss>(MSG_CONSORTIA_DISMISS);
    Put(request.playerName, OwnName());
    return SendRequest(request);
}

bool SendConsortiaMemberDel(std::string_view memberName) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgConsortiaMemberDel>(MSG_CONSORTIA_MEMBER_DEL);
    request.playerId = MainPlayer->GetID();
    Put(request.memberName, memberName);
    return SendRequest(request);
}

// The duty is sent as given, without a range check or a look at the player's own duty.
bool SendConsortiaDuty(std::string_view memberName, int8_t duty) {
    if (MainPlayer == nullptr) return false;
    auto request = MakeRequest<MsgConsortiaDuty>(MSG_CONSORTIA_DUTY);
    Put(request.playerName, OwnName());
    Put(request.memberName, memberName);
    request.duty = duty;
    return SendRequest(request);
}
