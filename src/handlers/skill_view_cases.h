#pragma once

class NetPacket;

// MSG_LEARN_SUCCEED, in game: the skill window marks the learnt skill.
void OnLearnSucceed(const NetPacket& packet);
// MSG_SKILL_BACKUP: traced, nothing else.
void OnSkillBackup(const NetPacket& packet);
