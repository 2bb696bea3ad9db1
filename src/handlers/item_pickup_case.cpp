/*
 * Handles a drop taken from a monster's corpse. For the main player the item goes through
 * PickUpItem; for any other picker the drop is removed from the corpse and, when that player is in
 * the scene, the team is told. DropTaken tells listeners that the corpse has changed.
 */
#include "handlers/item_pickup_case.h"

#include <string>

#include "data/text_table.h"
#include "handlers/item_case_support.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "world/item_notice_text.h"
#include "world/monster.h"
#include "world/object_ref.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

void TellDropTaken(const CMonster& monster) {
    WorldEvents().Raise(DropTaken{.monster = ObjectRef::Of(&monster)});
}

// The team hears who took what: the picker's name, "ObtainItem" and the drop's link.
void TellTeamOfPickup(const CPlayer& picker, const ItemRecord& drop) {
    if (drop.base == nullptr) return;
    // The size of the name field is passed along as the limit for reading it.
    std::wstring text = NoticePlayerName(picker.name, sizeof picker.name);
    text += TextTable::Instance()->GetMessage("ObtainItem");
    text += ItemLinkText(drop, drop.count);
    WorldEvents().Raise(PlayerNotice{.channel = PERSONAL_MSG_TEAM, .text = text.c_str()});
}

}  // namespace

void OnPickupDrops(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t pickerId = m.I32(4);
    const int32_t index = m.I32(12);
    LogPrint("MSG_PICKUP_DROPS ID=%d INDEX=%d", pickerId, index);
    if (g_nCurModuleID != MODULE_MAIN) return;
    // This check must come before the drop is used, since the index goes straight into the
    // monster's drops array below.
    if (index < 0 || index >= CMonster::kDropSlots) {
        sbase::LogMsg("MSG_PICKUP_DROPS names drop %d; a corpse holds 0 to %d; dropped", index,
                      CMonster::kDropSlots - 1);
        return;
    }
    CMonster* monster = FindListedMonster(m.I32(8));
    if (monster == nullptr) return;
    CPlayer* picker = FindItemCasePlayer(pickerId);
    if (picker != nullptr && picker == MainPlayer) {
        // DropTaken follows only a successful pick-up, but BagsChanged is raised either way.
        if (picker->PickUpItem(monster, index)) TellDropTaken(*monster);
        WorldEvents().Raise(BagsChanged{});
        return;
    }
    // The team is told before RemoveDrop, while the slot still holds the item. An unknown picker
    // skips the notice, yet the drop still leaves the corpse.
    if (picker != nullptr) TellTeamOfPickup(*picker, monster->drops[index]);
    monster->RemoveDrop(index);
    TellDropTaken(*monster);
}
