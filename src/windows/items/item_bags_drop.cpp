// What a click, a drop or a right click on the bags window's slots asks of the server.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/forge_record.h"
#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "protocol/break_item_request.h"
#include "protocol/message_id.h"
#include "protocol/move_item_request.h"
#include "protocol/request.h"
#include "protocol/storage_item_request.h"
#include "protocol/trade_add_item_request.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "windows/items/dial_ui.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

// Counts a window that was never made the same as a hidden one, so the checks below can ask about
// a window without first making sure it exists.
template <class Window>
bool IsBagsDropWindowShown() {
    const Window* window = Window::Find();
    return window && window->IsShown();
}

// Without a player nothing counts as blocked, so callers check the player themselves.
bool BagsItemsBlocked() { return MainPlayer && MainPlayer->status.BlocksItems(); }

}  // namespace

// Puts one question to the player and returns false without asking when the box already shows one,
// which keeps that question's code and place from being overwritten. An empty record is refused
// too, since the id comes from its base.
bool ItemBagsUI::AskAbout(int32_t code, const wchar_t* text, ItemRecord* item, int32_t bag, int32_t slot,
                          int32_t position) {
    MessageBoxUI* box = MessageBoxUI::Find();
    if (!box || box->IsShown() || !item || !item->base) return false;
    box->code = code;
    box->SetButtons(MSGBOX_OK_CANCEL);
    box->SetModalArea(GetRect());
    box->SetText(text);
    // The box keeps the item by id and place: by the answer it may have moved or changed.
    box->p1 = item->base->id;
    box->p2 = bag;
    box->p3 = slot;
    box->p4 = position;
    // The question takes over from the cursor, which lets go: an item held unseen behind the
    // box would stay on the cursor after the answer.
    if (HandUI* hand = HandUI::Find()) hand->Clear();
    box->Show(true);
    return true;
}

// Returns whether the element is one of this window's slots, not whether anything was sent: a
// refused drop on a slot still gives true. False tells the drop handler that the element is no
// slot of the bags, and it may then offer the drop to other windows.
bool ItemBagsUI::DropOnBag(int32_t elementId, bool shift) {
    CPlayer* player = MainPlayer;
    HandUI* hand = HandUI::Find();
    const int32_t position = elementId - kFirstEquipSlot;
    if (position >= 0 && position < kEquipSlots) {
        if (player && hand && !BagsItemsBlocked()) DropOnEquipSlot(position);
        return true;
    }
    const int32_t index = elementId - kFirstBagSlot;
    if (index < 0 || index >= static_cast<int32_t>(kSlotCount)) return false;
    // Slot ids run on from bag to bag, so index Bag::kSlots + 2 is slot 2 of bag 1.
    const int32_t bag = index / Bag::kSlots;
    const int32_t slot = index % Bag::kSlots;
    ItemRecord* target = player ? player->GetBagItem(bag, slot) : nullptr;
    if (!target || !hand) return true;
    // The kind decides how the source index is read later: a bag for a bag item, a position for a
    // worn one, a storage slot for a stored one. Other kinds are left in the hand.
    switch (hand->GetSourceKind()) {
        case HandUI::BagItem:
            DropBagItemOnSlot(target, bag, slot, shift);
            break;
        case HandUI::EquippedItem:
            DropEquippedOnSlot(target, bag, slot);
            break;
        case HandUI::FirstStorageItem:
            DropStoredOnSlot(target, bag, slot, 0);
            break;
        case HandUI::SecondStorageItem:
            DropStoredOnSlot(target, bag, slot, 1);
            break;
        default:
            break;
    }
    return true;
}

// Wears the held bag item at the position. The hand is used without a null check because DropOnBag
// calls this only after finding one. The highlight goes first, so it is cleared even when the item
// is then refused.
void ItemBagsUI::DropOnEquipSlot(int32_t position) {
    ResetEquipButtons();
    HandUI* hand = HandUI::Find();
    ItemRecord* item = hand->GetItem();
    if (hand->GetSourceKind() != HandUI::BagItem || !item || !item->base || !item->base->equip ||
        item->state != ITEM_FREE || !CanEquipItem(item, MainPlayer, position))
        return;
    const int32_t bag = hand->GetSourceIndex();
    const int32_t slot = hand->GetSourceSlot();
    // A bind value of 0 puts the binding question first, and the position travels in the box as
    // p4. Other items are moved at once.
    if (item->bind == 0)
        AskAbout(MSGBOX_EQUIP_BINDING_ITEM, TextTable::Instance()->GetMessage("BindingItem"), item, bag, slot,
                 position);
    else
        MoveItem(item, position, bag, slot);
}

// Splits a stack or moves the held item, swap or not, onto the slot. Both records must be free, so
// a slot still waiting for an earlier request takes no part in a second one. Dropping an item on
// its own slot changes nothing and leaves it in the hand.
void ItemBagsUI::DropBagItemOnSlot(ItemRecord* target, int32_t bag, int32_t slot, bool shift) {
    HandUI* hand = HandUI::Find();
    ItemRecord* item = hand->GetItem();
    const int32_t sourceBag = hand->GetSourceIndex();
    const int32_t sourceSlot = hand->GetSourceSlot();
    if (!item || !item->base || target->state != ITEM_FREE || item->state != ITEM_FREE || target == item)
        return;
    ResetEquipButtons();
    // A split needs all four conditions. A stack of 5 dropped with shift on an empty slot opens
    // the pad; the same stack dropped on a filled slot, or a single item, goes on as a plain move.
    if (item->count > 1 && shift && !target->base && !IsBagsDropWindowShown<ItemCounterUI>()) {
        // The split pad takes the count; the source waits locked until the pad sends the split
        // or gives it up.
        item->state = ITEM_MOVE_WAITING;
        if (ItemCounterUI* pad = ItemCounterUI::Find()) pad->Open(sourceBag, sourceSlot, bag, slot);
        // This request names the source only; the target slot was handed to the pad.
        SendBreakItem(BREAK_ITEM_OPENED, sourceBag, sourceSlot);
        hand->Clear();
        Refresh();
        return;
    }
    // Both ends are locked before the refresh, which then draws the lock mark over a waiting item.
    // Until they are free again, the state check above turns further drops on them away.
    target->state = ITEM_MOVE_WAITING;
    item->state = ITEM_MOVE_WAITING;
    SendMoveItem(sourceBag, sourceSlot, bag, slot);
    hand->Clear();
    Refresh();
    CloseForge();
}

// Takes a worn item off into an empty slot, or exchanges it for the wearable item in a filled one.
// For a worn item the hand's source index is its equipment position.
void ItemBagsUI::DropEquippedOnSlot(ItemRecord* target, int32_t bag, int32_t slot) {
    HandUI* hand = HandUI::Find();
    const int32_t position = hand->GetSourceIndex();
    if (target->state != ITEM_FREE) return;
    if (target->base) {
        // Taking the worn item off onto a filled slot wears the slot's item instead.
        if (!CanEquipItem(target, MainPlayer, position)) return;
        // Here the slot's item is the one being put on, so its own binding decides whether to ask,
        // and the worn item's does not matter.
        if (target->bind == 0)
            AskAbout(MSGBOX_EQUIP_BINDING_ITEM, TextTable::Instance()->GetMessage("BindingItem"), target, bag,
                     slot, position);
        else
            MoveItem(target, position, bag, slot);
        // AskAbout clears the hand only when it could open the box, so the hand is cleared here
        // for every outcome of this branch.
        hand->Clear();
        return;
    }
    // The position stands in the source bag's place with -1 for the source slot: position 3
    // dropped on slot 5 of bag 1 is sent as 3, -1, 1, 5.
    SendMoveItem(position, -1, bag, slot);
    hand->Clear();
    CloseForge();
}

// Fetches a stored item into an empty, free slot; there is no exchange with a filled one. The
// storage number is 0 for the first storage and 1 for the second, as DropOnBag passes it.
void ItemBagsUI::DropStoredOnSlot(ItemRecord* target, int32_t bag, int32_t slot, int32_t storage) {
    if (target->base || target->state != ITEM_FREE) return;
    HandUI* hand = HandUI::Find();
    MsgStorageItem request = MakeRequest<MsgStorageItem>(MSG_STORAGE_ITEM);
    request.storageSlot = static_cast<int16_t>(hand->GetSourceIndex());
    request.bag = static_cast<int16_t>(bag);
    request.slot = static_cast<int16_t>(slot);
    request.intoStorage = 0;
    request.storage = static_cast<int16_t>(storage);
    SendRequest(request);
    // The empty slot is reserved until its state changes, so another drop on it is refused. It
    // shows no lock mark, because RebuildView draws marks only over slots with an item.
    target->state = ITEM_STORAGE_WAITING;
    hand->Clear();
    Refresh();
}

// The first shown window in the order shop, forge, storage, trade gets the item, and only with
// none of them shown is it used. With shop and storage both shown, the click therefore asks about
// selling. False is returned only when there is no player or no such slot.
bool ItemBagsUI::RightClickSlot(int32_t index) {
    CPlayer* player = MainPlayer;
    if (!player || index < 0 || index >= static_cast<int32_t>(kSlotCount)) return false;
    const int32_t bag = index / Bag::kSlots;
    const int32_t slot = index % Bag::kSlots;
    ItemRecord* item = player->GetBagItem(bag, slot);
    if (!item) return false;
    if (BagsItemsBlocked() || !item->base || item->state != ITEM_FREE) return true;
    const ItemBase& base = *item->base;
    if (IsBagsDropWindowShown<NPCTradeUI>()) {
        // Only what the shop pays for is offered.
        if (base.money == 0 && base.bijou == 0) return true;
        std::wstring text = TextTable::Instance()->GetMessage("SellItem");
        text += L' ';
        text += TextTable::Instance()->GetEquipName(base.nameKey.c_str());
        text += L' ';
        AskAbout(MSGBOX_SELL_ITEM, text.c_str(), item, bag, slot, 0);
        return true;
    }
    // The open forge takes the item: as the item to forge when it can be worn, and as a material
    // when the forge table rates it. Nothing else happens to the item meanwhile.
    if (IsBagsDropWindowShown<EquipForgeUI>()) {
        EquipForgeUI* forge = EquipForgeUI::Find();
        // The two checks do not exclude each other: a wearable item that the forge table also
        // rates is passed to both calls.
        if (base.equip) {
            forge->PutEquip(item, bag, slot);
            Refresh();
        }
        const ForgeRecord* record = ItemManager::Instance()->FindForge(base.id);
        if (record != nullptr && record->probability > 0) {
            forge->PutMaterial(item, bag, slot);
            Refresh();
        }
        return true;
    }
    if (IsBagsDropWindowShown<StorageUI>()) {
        MsgStorageItem request = MakeRequest<MsgStorageItem>(MSG_STORAGE_ITEM);
        // A right click picks no storage slot, so -1 goes in its place.
        request.storageSlot = -1;
        request.bag = static_cast<int16_t>(bag);
        request.slot = static_cast<int16_t>(slot);
        request.intoStorage = 1;
        SendRequest(request);
        return true;
    }
    if (TradeUI* trade = TradeUI::Find(); trade && trade->IsShown()) {
        const int32_t tradeSlot = player->trade.FirstFreeSlot();
        // The trade must take the item before the server hears of it; when PutItem refuses, no
        // request is sent.
        if (!player->trade.PutItem(item, tradeSlot)) return true;
        MsgTradeAddItem request = MakeRequest<MsgTradeAddItem>(MSG_TRADE_ADDITEM);
        request.playerId = player->serverId;
        request.tradeSlot = tradeSlot;
        request.bag = bag;
        request.slot = slot;
        // Copies at most one byte less than the field holds, so a longer name is cut and the
        // field's last byte is never written.
        std::memcpy(request.name, player->name, strnlen(player->name, sizeof request.name - 1));
        SendRequest(request);
        trade->Refresh();
        HandUI* hand = HandUI::Find();
        const UI::IGUIElement* picture = hand ? hand->GetPicture() : nullptr;
        // The hand is emptied only when it visibly holds the very item just offered. An item from
        // another slot stays on the cursor.
        if (hand && hand->GetSourceKind() == HandUI::BagItem && hand->GetSourceIndex() == bag &&
            hand->GetSourceSlot() == slot && picture && picture->visible)
            hand->Clear();
        return true;
    }
    UseFromRightClick(item, bag, slot);
    return true;
}

// The box is opened through the dial window, and a refusal is turned into a personal message. The
// kind serves only to choose that message's text; without a notice window the refusal passes
// silently.
void ItemBagsUI::OpenPrizeBox(int32_t kind, int32_t bag, int32_t slot) {
    const CDialUI::BoxOpening opening = CDialUI::GetInstance()->OpenBox(bag, slot);
    if (opening == CDialUI::BoxOpening::Opened) {
        Refresh();
        return;
    }
    const char* refusal = CDialUI::RefusalKey(opening, kind);
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_OTHER, TextTable::Instance()->GetMessage(refusal));
}

// Relies on RightClickSlot having checked that the item has a base and is free. Items that are not
// consumables are used, after the binding question where needed; consumables are sorted by prize
// box first, then quest, then skill.
void ItemBagsUI::UseFromRightClick(ItemRecord* item, int32_t bag, int32_t slot) {
    const ItemBase& base = *item->base;
    if (base.slotType != EquipSlotConsumeItem) {
        if (item->bind == 0)
            AskAbout(MSGBOX_USE_BINDING_ITEM, TextTable::Instance()->GetMessage("BindingItem"), item, bag,
                     slot, 0);
        else
            UseItem(item, bag, slot);
        return;
    }
    // Only -1 means no prize box, so index 0 is a box like the others.
    if (base.goldBoxIdx != -1) {
        OpenPrizeBox(base.goldBoxIdx, bag, slot);
        return;
    }
    // A consumable without a skill is used only when it belongs to a quest; with neither, the
    // click does nothing.
    if (base.skill == -1) {
        if (base.quest != -1) UseItem(item, bag, slot);
        return;
    }
    const SpellManager* spells = SpellManager::Existing();
    // The cooldown can hold the item back only when a spell manager exists; without one the item
    // is used at once.
    if (!spells || spells->IsCoolDownOver(base.skill)) UseItem(item, bag, slot);
}
