/*
 * Builds the party requests and sends them. Each public sender chooses an id and two names, and
 * Send packs them into one record. Answers to an invitation read the pending inviter from the
 * player and need that player in the scene registry, the member menu needs leadership, and leaving
 * or inviting needs only a main player.
 */
#include "world/team_requests.h"

#include <string>

#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/main_module_state.h"
#include "world/player.h"

namespace {

// The main player, while the scene registry holds it.
CPlayer* PlayerInScene() {
    if (!MainPlayer) return nullptr;
    // The lookup must give back the very same object: an id that now finds nothing, or another
    // object, counts as out of the scene.
    return GetMainModuleState().registry.FindObjectByServerId(MainPlayer->GetID()) == MainPlayer ? MainPlayer
                                                                                                 : nullptr;
}

void Send(uint16_t type, int32_t id, const std::string& first, const char* second) {
    MsgTeamRequest request = MakeRequest<MsgTeamRequest>(type);
    request.id = id;
    platform::CopyAnsiField(request.first, sizeof request.first, first);
    // A null second name, as in disbanding and leaving, skips the copy and leaves the field as
    // MakeRequest made it.
    if (second) platform::CopyAnsiField(request.second, sizeof request.second, second);
    SendRequest(request);
}

// Own id, own name and a second name: the leader's member menu.
void SendAsLeader(uint16_t type, const char* second) {
    if (MainPlayer && MainPlayer->IsTeamLeader())
        Send(type, MainPlayer->GetID(), MainPlayer->GetName(), second);
}

}  // namespace

void SendTeamMsg() {
    if (CPlayer* player = PlayerInScene())
        Send(MSG_TEAM, player->GetID(), player->GetName(), player->teamInviterName.c_str());
}

void SendTeamAccept(const char* text) {
    if (!text) return;
    // The id is the inviter's and the names are swapped against SendTeamMsg: the inviter's first,
    // the own name second.
    if (CPlayer* player = PlayerInScene())
        Send(MSG_TEAM_ACCEPT, player->teamInviterId, text, player->GetName().c_str());
}

void SendTeamRefuse(const char* text) {
    // Unlike an acceptance, a refusal goes out even without a text, with an empty first name.
    if (CPlayer* player = PlayerInScene())
        Send(MSG_TEAM_REFUSE, player->teamInviterId, text ? text : "", player->GetName().c_str());
}

void SendTeamDelete(const char* memberName) { SendAsLeader(MSG_TEAM_DELETE, memberName); }

void SendTeamAppoint(const char* memberName) { SendAsLeader(MSG_TEAM_APPOINT, memberName); }

void SendTeamDisband() { SendAsLeader(MSG_TEAM_DISBAND, nullptr); }

void SendTeamLeave() {
    if (MainPlayer) Send(MSG_TEAM_LEAVE, MainPlayer->GetID(), MainPlayer->GetName(), nullptr);
}

void SendTeamRequest(const char* invitedName) {
    if (MainPlayer)
        Send(MSG_TEAM, MainPlayer->GetID(), MainPlayer->GetName(), invitedName ? invitedName : "");
}
