#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class NetPacket;

// The main player's skills: the lists, what it learnt and the points it has. Each acts only in
// game (MSG_LEARN excepted) and ends at an id no player in the scene has.

// MSG_ACTIVESKILL_INFO (8-byte records from 12) and MSG_PASSIVESKILL_INFO (12-byte records from
// 12), the counts at 8: a list claiming more records than it carries is dropped whole.
void OnActiveSkillInfo(const NetPacket& packet);
void OnPassiveSkillInfo(const NetPacket& packet);
// MSG_LEARN: the notice of a learnt level is built and traced, and shown nowhere yet.
void OnLearn(const NetPacket& packet);
// MSG_SKILL_UPGRADE: a skill's new level, cost and the points left.
void OnSkillUpgrade(const NetPacket& packet);
// MSG_SKILLPOINT_UPGRADE: new skill points; the skill experience starts again from 0.
void OnSkillPointUpgrade(const NetPacket& packet);

// The text of a learnt level: kind 0 an effect, 1 magic, other an action; with `learned` the
// kind's "learned" text followed by the level, else its plain text with the level put in place
// of its "%d". Cut on a whole character to at most 31 bytes.
std::string LearnText(uint8_t level, uint8_t kind, bool learned);
