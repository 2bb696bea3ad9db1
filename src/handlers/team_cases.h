#pragma once

class NetPacket;

// The party's messages, in any module, on the main player. MSG_TEAM: an invitation addressed to
// the main player keeps the inviter and queues a pending request (4) asking with the inviter's
// name and "TeamMsg"; one addressed to anybody else is ignored.
void OnTeam(const NetPacket& packet);
// MSG_TEAM_REQUEST: somebody asks to join; the requester is kept and a pending request (5) asks
// with the name and "TeamRequest".
void OnTeamRequest(const NetPacket& packet);
// MSG_TEAMINFO: another player's party state for the target window (asker 1) or the guild window
// (asker 2): 1 when byte 69 is 0, else 0 when byte 70 is set, else 2.
void OnTeamInfo(const NetPacket& packet);
// MSG_TEAM_REFLASH: the main player's party from the five records.
void OnTeamReflash(const NetPacket& packet);
// MSG_TEAM_DELETE and MSG_TEAM_DESTROY: the main player's party ends.
void OnTeamDelete(const NetPacket& packet);
void OnTeamDestroy(const NetPacket& packet);
// MSG_TEAM_TIP: the notice (kind 6) of the first UTF-16 text followed by the second.
void OnTeamTip(const NetPacket& packet);
