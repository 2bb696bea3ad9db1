/*
 * Carries a prize round through the player's bags. Start builds the prize records and puts the
 * dial item into a bag slot as a placeholder; PutItem fixes the winner; TakeBackItem then
 * overwrites the placeholder with that prize. ReturnItem ends the round the other way, with the
 * fixed return prize. RecordBox supplies the slots that ReturnItem frees and the box that
 * SendClaim names.
 */
#include "windows/dial_ui.h"

#include "core/scene_registry.h"
#include "data/item_manager.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "sbase/log.h"
#include "windows/item_bags_ui.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

void RefreshBags() {
    if (ItemBagsUI::HasInstance()) ItemBagsUI::GetInstance()->Refresh();
}

}  // namespace

// Slots are numbered through all bags in a row: if a bag held 24, flat slot 50 would be slot 2 of
// bag 2.
ItemRecord* CDialUI::BagRecord(int32_t flatSlot) {
    if (MainPlayer == nullptr || flatSlot < 0 || flatSlot >= kBagSlots) return nullptr;
    return MainPlayer->GetBagItem(flatSlot / Bag::kSlots, flatSlot % Bag::kSlots);
}

void CDialUI::PlaceDialItem() {
    ItemRecord dialItem;
    CreateItemRecord(kDialItemId, -1, -1, -1, -1, -1, 1, 1, 1, &dialItem);
    if (dialItem.base == nullptr) return;
    dialItem.state = ITEM_ON_DIAL;
    if (ItemRecord* slot = BagRecord(dialSlot_)) *slot = dialItem;
}

void CDialUI::RecordBox(int32_t itemId, int32_t kind, uint8_t boxSlot, uint8_t keySlot) {
    boxItemId_ = itemId;
    boxKind_ = kind;
    boxSlot_ = boxSlot;
    keySlot_ = keySlot;
}

void CDialUI::Start(int32_t addItemId, const std::array<ItemData, kPrizes>& prizes, uint8_t dialSlot) {
    const ItemManager* items = ItemManager::Instance();
    for (size_t i = 0; i < prizes.size(); ++i) {
        // Resetting first keeps a record of the previous round from showing through when no item
        // is created.
        prizes_[i] = ItemRecord();
        if (items != nullptr) items->CreateItem(&prizes[i], &prizes_[i]);
    }
    addItemId_ = addItemId;
    addsLeft_ = addItemId != 0 ? 2 : 0;
    dialSlot_ = dialSlot;
    PlaceDialItem();
    RefreshBags();
    // The pointer refers into prizes_, which now holds new records, so an old win must not
    // survive.
    wonPrize_ = nullptr;
    running_ = false;
    Show(true);
}

bool CDialUI::PutItem(int32_t winningSlot, uint8_t dialSlot) {
    if (winningSlot < 0 || winningSlot >= kRingSlots) {
        sbase::LogMsg("The dial's winning slot %d lies outside its %d prizes; refused", winningSlot,
                      kRingSlots);
        return false;
    }
    // A slot given by Start stays in force and the argument is ignored; only without one is the
    // dial item placed now.
    if (dialSlot_ == kNoSlot) {
        dialSlot_ = dialSlot;
        PlaceDialItem();
    }
    winningSlot_ = winningSlot;
    wonPrize_ = &prizes_[static_cast<size_t>(winningSlot)];
    running_ = true;
    return true;
}

void CDialUI::TakeBackItem() {
    if (dialSlot_ >= kBagSlots) return;
    ItemRecord* slot = BagRecord(dialSlot_);
    if (slot != nullptr && wonPrize_ != nullptr) *slot = *wonPrize_;
    wonPrize_ = nullptr;
    RefreshBags();
    dialSlot_ = kNoSlot;
}

void CDialUI::ReturnItem() {
    ItemRecord* box = BagRecord(boxSlot_);
    ItemRecord* key = BagRecord(keySlot_);
    // Box and key are freed together or not at all.
    if (box != nullptr && key != nullptr) {
        box->state = ITEM_FREE;
        key->state = ITEM_FREE;
    }
    if (ItemRecord* slot = BagRecord(dialSlot_)) *slot = prizes_[kReturnPrize];
    RefreshBags();
    boxSlot_ = kNoSlot;
    keySlot_ = kNoSlot;
    dialSlot_ = kNoSlot;
}

bool CDialUI::ConsumeBagItem(int32_t bag, int32_t slot, int32_t count) {
    ItemRecord* item = MainPlayer != nullptr ? MainPlayer->GetBagItem(bag, slot) : nullptr;
    // A count below 1 is refused, since subtracting a negative one would enlarge the stack.
    if (item == nullptr || item->base == nullptr || count < 1 || item->count < count) return false;
    if (item->state != ITEM_FREE && item->state != ITEM_ON_DIAL) return false;
    item->count -= count;
    // Taking 5 of 5 clears the record; taking 2 of 5 leaves 3 and makes the item free again.
    if (item->count == 0) {
        item->Clear();
    } else {
        item->state = ITEM_FREE;
    }
    return true;
}

bool CDialUI::SendClaim() {
    MsgGoldBox claim = MakeRequest<MsgGoldBox>(MSG_GOLD_BOX);
    claim.operation = GOLD_BOX_CLAIM;
    claim.boxItemId = boxItemId_;
    claim.boxSlot = boxSlot_;
    // Stored before sending, so ResendLastClaim can repeat the claim even if this send fails.
    lastClaim_ = claim;
    running_ = false;
    return SendRequest(claim);
}

bool CDialUI::ResendLastClaim() { return lastClaim_.has_value() && SendRequest(*lastClaim_); }
