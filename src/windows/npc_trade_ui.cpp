/*
 * Keeps the NPC's id and page count, not its goods.
 */
#include "windows/npc_trade_ui.h"

#include "world/npc.h"

void NPCTradeUI::Fill(const CNPC& npc) {
    filledNpc_ = npc.GetID();
    filledPages_ = static_cast<int32_t>(npc.goods.size());
    ++fills_;
}
