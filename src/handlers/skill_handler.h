#pragma once
#include <cstdint>

class NetPacket;

// The third stage of the message dispatcher: skill casts and hits, the skill lists and points,
// the periodic data synchronisation, the objects' states, and the team and master/apprentice
// messages. It claims every type that the message table gives to the skill stage (answering 1,
// also when it then ignores the message) and answers 0 for every other type without touching
// it. A claimed message shorter than its type's minimum is logged and dropped.
int HandleSkillMessage(NetPacket* packet);

// Puts HandleSkillMessage in the skill stage of the pump's dispatcher; called at start-up.
void InstallSkillHandler();

// One case of the stage: the handler of one message type, given a message at least as long as
// that type's minimum. Each case (or small group) lives in a file of its own; adding one is its
// line in the stage's case table (skill_handler.cpp).
using SkillCase = void (*)(const NetPacket& packet);

// The case installed for a type; null when the stage claims the type but has no case for it
// (the team and master/apprentice messages wait for the team data they change).
SkillCase FindSkillCase(uint16_t type);
