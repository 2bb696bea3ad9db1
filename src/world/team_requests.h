#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"

// The party requests, all one 136-byte record: an id and two 64-byte names. Every sender acts for
// the main player and sends nothing while its condition is unmet (see each); none reports a
// refused send.
#pragma pack(push, 1)
struct MsgTeamRequest {
    static constexpr size_t kTextSize = 64;

    MessageHeader header;
    int32_t id;
    char first[kTextSize];
    char second[kTextSize];
};
#pragma pack(pop)
static_assert(sizeof(MsgTeamRequest) == 136 && offsetof(MsgTeamRequest, id) == 4 &&
              offsetof(MsgTeamRequest, first) == 8 && offsetof(MsgTeamRequest, second) == 72);

// The main player asks the pending requester into its party (MSG_TEAM): own id, own name, the
// pending inviter's name. Only while the main player is in the scene.
void SendTeamMsg();
// The answers to a pending invitation (MSG_TEAM_ACCEPT, MSG_TEAM_REFUSE): the pending inviter's
// id, `text` (the inviter's name the box kept), own name. Only while the main player is in the
// scene; the acceptance also needs a text.
void SendTeamAccept(const char* text);
void SendTeamRefuse(const char* text);
// The leader's member menu (MSG_TEAM_DELETE, MSG_TEAM_APPOINT): own id, own name, the member's
// name; MSG_TEAM_DISBAND with no second name. Only the party's leader sends them.
void SendTeamDelete(const char* memberName);
void SendTeamAppoint(const char* memberName);
void SendTeamDisband();
// Leaving the party (MSG_TEAM_LEAVE): own id, own name; always sent.
void SendTeamLeave();
// The windows' invitation of another player (MSG_TEAM): own id, own name, the invited name.
void SendTeamRequest(const char* invitedName);
