/*
 * Sells one item of an NPC's goods to the main player. The page and index are checked first, then
 * the record itself, and only then do the bags take it and the sale go out as an event.
 */
#include "data/item_base.h"
#include "sbase/log.h"
#include "state/scene_registry.h"
#include "world/npc.h"
#include "world/player.h"
#include "world/world_events.h"

bool BuyFromNPC(const CNPC& npc, int32_t page, int32_t index) {
    // The tests run left to right, so page is known to be in range before it indexes goods. With
    // three pages, page 3 fails.
    if (page < 0 || static_cast<size_t>(page) >= npc.goods.size() || index < 0 ||
        static_cast<size_t>(index) >= npc.goods[static_cast<size_t>(page)].size()) {
        sbase::LogMsg("NPC %d sells nothing at page %d, index %d", npc.GetID(), page, index);
        return false;
    }
    if (MainPlayer == nullptr) return false;
    const ItemRecord& goods = npc.goods[static_cast<size_t>(page)][static_cast<size_t>(index)];
    if (goods.base == nullptr || goods.count < 1) {
        sbase::LogMsg("NPC %d: goods at page %d, index %d are no item to buy", npc.GetID(), page, index);
        return false;
    }
    const bool added = MainPlayer->AddItemToBags(goods);
    if (!added)
        sbase::LogMsg("NPC %d: the bought item %d found no room in the bags", npc.GetID(),
                      goods.base != nullptr ? goods.base->id : 0);
    // The shop that shows the goods charges for them.
    WorldEvents().Raise(BoughtFromNpc{.npcId = npc.GetID(), .page = page, .index = index});
    return added;
}
