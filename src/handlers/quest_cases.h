#pragma once

class NetPacket;

// The server's quest traffic: which NPC offers or takes back which quest, the quest dialogue,
// accepting, cancelling, failing, completing and rewarding, progress and exploration, and the
// player's quest list at entry. Quest ids run 0 to 1999: a message naming any other, a count
// beyond its message or the list it fills, a chosen reward outside -1 to 3, or progress for a
// quest the player does not hold is logged and dropped with nothing changed. Notices are quest
// notices; an NPC not in the scene only skips its marks.

// MSG_NPC_QUEST (in game): one quest's availability.
void OnNpcQuest(const NetPacket& packet);
// MSG_NPC_NEXTQUEST (in game): the next quest of a chain offered, shown in the quest dialogue.
void OnNpcNextQuest(const NetPacket& packet);
// MSG_NPC_QUESTS (in game): the quests an NPC offers, at most 20.
void OnNpcQuests(const NetPacket& packet);
// MSG_NPC_QUESTSAVAILABLE and MSG_NPC_QUESTSUNAVAILABLE (in game): up to 80 NPC and quest pairs.
void OnNpcQuestsAvailable(const NetPacket& packet);
void OnNpcQuestsUnavailable(const NetPacket& packet);
// MSG_NPC_QUESTREWARD (in game): the quests an NPC takes back, at most 20.
void OnNpcQuestReward(const NetPacket& packet);
// MSG_NPC_QUESTVIEW: a quest's data, shown in the quest dialogue.
void OnNpcQuestView(const NetPacket& packet);
// MSG_NPC_ACCEPTQUEST: a quest accepted into the player's list.
void OnNpcAcceptQuest(const NetPacket& packet);
// MSG_NPCCANCELQUEST: a held quest given up.
void OnNpcCancelQuest(const NetPacket& packet);
// MSG_NPC_COMPLETEQUEST: a held quest complete, with the completion sound when sound is on.
void OnNpcCompleteQuest(const NetPacket& packet);
// MSG_NPC_QUESTFAILD: a held quest failed.
void OnNpcQuestFailed(const NetPacket& packet);
// MSG_NPCREWARDQUEST: a held quest rewarded and gone from the list.
void OnNpcRewardQuest(const NetPacket& packet);
// MSG_NPC_QUESTKILLORCAST: a kill or an item for a held quest, told in the chat's system list.
void OnNpcQuestKillOrCast(const NetPacket& packet);
// MSG_PLAYER_ACCEPTQUESTS: the player's quests at entry, 248 bytes each.
void OnPlayerAcceptQuests(const NetPacket& packet);
// MSG_FindQuestResult (in game): the quests a search found.
void OnFindQuestResult(const NetPacket& packet);
// MSG_NPC_QUESTEXPLORERRESULT: a place of a held quest reached.
void OnNpcQuestExplorerResult(const NetPacket& packet);
