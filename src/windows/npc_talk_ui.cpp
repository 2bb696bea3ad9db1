/*
 * Records which NPC's options were last built, and how often.
 */
#include "windows/npc_talk_ui.h"

#include "world/npc.h"

void NPCTalkUI::SetOptions(const CNPC& npc) {
    optionsNpc_ = npc.GetID();
    ++optionsBuilt_;
}
