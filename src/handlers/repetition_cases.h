#pragma once

class NetPacket;

// The server's messages about the dungeon queue and the main player's dungeon team. Each acts in
// the game screen only, except where said; those that need a dungeon state or the stored dungeon
// do nothing otherwise.

// _MSG_REPETITION_CODE: the answer to a queue request, told once the chat window is ready.
void OnRepetitionCode(const NetPacket& packet);
// _MSG_REPETITION_NOTICE: the dungeon is ready to enter; 30 seconds to answer.
void OnRepetitionNotice(const NetPacket& packet);
// _MSG_REPETITION_QUE_INFO: the players waiting in the queue, while queued.
void OnRepetitionQueInfo(const NetPacket& packet);
// _MSG_REPETITION_INVITE_OK: an invitation into a dungeon team; 30 seconds to answer.
void OnRepetitionInviteOk(const NetPacket& packet);
// _MSG_REPETITION_SEPARATE: the dungeon team broke up.
void OnRepetitionSeparate(const NetPacket& packet);
// _MSG_REPETITION_REFLASH: the dungeon team's members.
void OnRepetitionReflash(const NetPacket& packet);
// _MSG_REPETITION_MEMBER: a name joins the invitees.
void OnRepetitionMember(const NetPacket& packet);
// _MSG_REPETITION_PLAYER_RETURN: an invited player's answer.
void OnRepetitionPlayerReturn(const NetPacket& packet);
// _MSG_REPETITION_REPLACELEADER: the main player leads the dungeon team; the name is checked in
// any module.
void OnRepetitionReplaceLeader(const NetPacket& packet);
// _MSG_REPETITION_RESULT: the fight's result, in a dungeon team, for the stored dungeon.
void OnRepetitionResult(const NetPacket& packet);
// _MSG_REPETITION_FIGHT_INFO: the fight's time and counts, in a dungeon team.
void OnRepetitionFightInfo(const NetPacket& packet);
// _MSG_REPETITION_REWARD: the dungeon's reward while its reset runs.
void OnRepetitionReward(const NetPacket& packet);
// _MSG_REPETITION_RESET: the dungeon's reset countdown, or (0 seconds) its end.
void OnRepetitionReset(const NetPacket& packet);
// _MSG_REPETITION_SYN: the dungeon-team data after a reconnection.
void OnRepetitionSyn(const NetPacket& packet);
