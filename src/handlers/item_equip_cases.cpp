/*
 * Applies the server's answers to using, wearing and moving items, for the main player and for
 * others in the scene. The main player's items are moved between its own bags and equipment, while
 * another player's are rebuilt from the description in the message, because the answer carries the
 * item itself. Both handlers find the player first, change the equipment or bags, and renew the
 * weapon and equipment effects last, so that the effects match what is worn by then.
 */
#include "handlers/item_equip_cases.h"

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "handlers/item_case_support.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/scene_registry.h"
#include "world/object_avatar.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kUseHairId = 12;
constexpr size_t kUseUsedFlag = 42;
constexpr size_t kItemTimeBlock = 44;
constexpr int32_t kEmptiedPosition = -1;

// Positions run from 0 to kEquipPositions - 1. OnMoveItem asks this before using a source as an
// equipment position.
bool IsEquipPosition(int32_t position) { return position >= 0 && position < kEquipPositions; }

void RefreshPersonalInfo() { WorldEvents().Raise(ValuesChanged{}); }

// The record another player's answer describes, put on in place of what the position held.
void EquipDescribedItem(CPlayer& player, const MessageReader& m) {
    const ItemData data = WornItemData(m);
    ItemRecord record;
    // Without an item manager the record stays as constructed and is still passed to EquipItem.
    if (const ItemManager* items = ItemManager::Instance()) items->CreateItem(&data, &record);
    player.EquipItem(record);
}

// An item that sets the hair: the hair goes on and one unit of the item is used up.
void PutOnHair(CPlayer& player, uint8_t hairId, ItemRecord* item) {
    player.hair = hairId;
    AvatarHair(&player, player.hair);
    // The hair is already on at this point, so a player whose bag item is not found still gets the
    // new look.
    if (item == nullptr || item->base == nullptr) return;
    item->state = ITEM_FREE;
    // A stack of 3 becomes 2 and stays; a single unit reaches 0 and the slot is cleared.
    if (--item->count <= 0) item->Clear();
}

// Another player's equipment position emptied: the effect kind the caller renews.
int32_t EmptyEquipment(CPlayer& player, int32_t position) {
    ItemRecord* worn = player.GetEquipment(position);
    if (worn == nullptr || worn->base == nullptr) return 0;
    // Stays 0 for a position that holds neither weapon, armour nor cloth. The kind must be read
    // before Clear, while the record still has its base.
    int32_t refresh = 0;
    if (worn->base->slotType == EquipSlotWeapon) {
        refresh = CPlayer::kRefreshWeapon;
    } else if (worn->base->slotType == EquipSlotArmor || worn->base->slotType == EquipSlotCloth) {
        refresh = CPlayer::kRefreshArmour;
    }
    // The item's attributes come off the player before the record is cleared, since the record is
    // what tells how much to take back. The appearance and weapon prefix follow, once the position
    // is empty.
    worn->RemoveAttributes(player.attributes);
    worn->Clear();
    player.ApplyEquipAppearance(position);
    player.UpdateWeaponPrefix();
    return refresh;
}

}  // namespace

void OnUseOrEquipItem(const NetPacket& packet) {
    MessageReader m(packet);
    const int16_t bag = m.I16(8);
    const int16_t slot = m.I16(10);
    LogPrint("MSG_USEOREQUIP_ITEM INDEX=%d NUM=%d", bag, slot);
    CPlayer* player = FindItemCasePlayer(m.I32(4));
    if (player == nullptr) return;
    ItemRecord* item = player->GetBagItem(bag, slot);
    // The expiry is written while the item is still in its bag slot, before EquipFromBag can take
    // it from there.
    CopyTimeBlockIfSet(m, kItemTimeBlock, item);
    const uint32_t hairId = m.U32(kUseHairId);
    // A hair id wins over the other cases. After it, the main player's used flag only ends the
    // wait on the item, and without that flag the item is put on; any other player wears what the
    // message describes.
    if (hairId != 0) {
        PutOnHair(*player, static_cast<uint8_t>(hairId), item);
    } else if (player == MainPlayer && m.U8(kUseUsedFlag) != 0) {
        // Only an item still waiting for this answer is released; one in another state keeps it.
        if (item != nullptr && item->state == ITEM_USE_WAITING) item->state = ITEM_FREE;
    } else if (player == MainPlayer) {
        player->EquipFromBag(bag, slot);
        RefreshPersonalInfo();
    } else {
        EquipDescribedItem(*player, m);
    }
    player->UpdateWeaponPrefix();
    player->UpdateWeaponEffect(CPlayer::kGlowApply);
    player->UpdateEquipEffect(CPlayer::kGlowApply);
    WorldEvents().Raise(ItemHandled{});
}

void OnMoveItem(const NetPacket& packet) {
    MessageReader m(packet);
    const int16_t source = m.I16(8);
    const int16_t sourceSlot = m.I16(10);
    const int16_t targetBag = m.I16(12);
    const int16_t targetSlot = m.I16(14);
    LogPrint("MSG_MOVE_ITEM INDEX=%d NUM=%d INDEX=%d NUM=%d", source, sourceSlot, targetBag, targetSlot);
    CPlayer* player = FindItemCasePlayer(m.I32(4));
    if (player == nullptr) return;
    int32_t refresh = 0;
    if (player == MainPlayer) {
        // A negative source slot means the source is an equipment position, not a bag: source 4
        // with slot -1 is position 4, while source 1 with slot 4 is slot 4 of bag 1.
        if (sourceSlot < 0 && !IsEquipPosition(source)) {
            sbase::LogMsg("MSG_MOVE_ITEM names equipment position %d; a player wears 0 to %d", source,
                          kEquipPositions - 1);
        } else if (sourceSlot < 0) {
            // With bag and slot both negative there is no target, so the item is taken off without
            // going into a bag.
            if (targetBag < 0 && targetSlot < 0) {
                player->RemoveEquipment(source);
            } else {
                player->UnequipToBag(targetBag, targetSlot, source, &refresh);
            }
            RefreshPersonalInfo();
        } else {
            player->MoveBagItem(source, sourceSlot, targetBag, targetSlot);
        }
        WorldEvents().Raise(ItemHandled{});
    } else if (m.I32(16) == kEmptiedPosition) {
        // Only this branch and UnequipToBag can set refresh; on the other paths the effect updates
        // at the end receive 0.
        if (IsEquipPosition(source)) refresh = EmptyEquipment(*player, source);
    } else {
        EquipDescribedItem(*player, m);
    }
    // The block describes the item that ends at the target: taken before the move, a move into
    // an empty slot or a merge would lose it.
    CopyTimeBlockIfSet(m, kItemTimeBlock, player->GetBagItem(targetBag, targetSlot));
    player->UpdateWeaponEffect(refresh);
    player->UpdateEquipEffect(refresh);
}
