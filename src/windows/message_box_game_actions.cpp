#include "windows/message_box_game_actions.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/scene_registry.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "msg/request.h"
#include "windows/hand_ui.h"
#include "windows/item_bags_ui.h"
#include "windows/message_box_actions.h"
#include "windows/message_box_ui.h"
#include "windows/quest_info_ui.h"
#include "windows/stall_buy_ui.h"
#include "world/player.h"

namespace {

// The bag item a question was asked about, as long as it is still the same item in the same
// slot: the box holds its id, bag and slot, and by the press the item may have gone.
ItemRecord* AskedBagItem(const MessageBoxUI& box) {
    CPlayer* player = MainPlayer;
    ItemRecord* item = player ? player->GetBagItem(box.p2, box.p3) : nullptr;
    return item && item->base && item->base->id == box.p1 ? item : nullptr;
}

bool LetGoOfCursor(MessageBoxUI&) {
    if (HandUI* hand = HandUI::Find(); hand && hand->IsHolding()) hand->Clear();
    return false;
}

bool UseBindingItem(MessageBoxUI& box) {
    ItemBagsUI* bags = ItemBagsUI::Find();
    if (ItemRecord* item = AskedBagItem(box); item && bags) bags->UseItem(item, box.p2, box.p3);
    return false;
}

bool EquipBindingItem(MessageBoxUI& box) {
    ItemBagsUI* bags = ItemBagsUI::Find();
    if (ItemRecord* item = AskedBagItem(box); item && bags) bags->MoveItem(item, box.p4, box.p2, box.p3);
    return false;
}

bool SellItem(MessageBoxUI& box) {
    ItemBagsUI* bags = ItemBagsUI::Find();
    if (ItemRecord* item = AskedBagItem(box); item && bags) bags->SellItem(item, box.p2, box.p3);
    return false;
}

bool CancelQuest(MessageBoxUI&) {
    if (QuestInfoUI* log = QuestInfoUI::Find()) log->SendCancel();
    return false;
}

// The purchase goes once: a later box with the code and nothing prepared sends nothing.
bool BuyStallSlot(MessageBoxUI&) {
    StallBuyUI* window = StallBuyUI::Find();
    if (window && window->pendingPurchase) SendRequest(*std::exchange(window->pendingPurchase, std::nullopt));
    return false;
}

bool KeepStallOpen(MessageBoxUI&) {
    StallBuyUI* window = StallBuyUI::Find();
    if (!window) return false;
    window->pendingPurchase.reset();
    if (!window->IsShown()) window->Show(true);
    return false;
}

struct GameAction {
    int32_t code;
    MessageBoxActions::Handler ok;
    MessageBoxActions::Handler cancel;
};

const GameAction kGameActions[] = {
    {MSGBOX_USE_BINDING_ITEM, &UseBindingItem, &LetGoOfCursor},
    {MSGBOX_EQUIP_BINDING_ITEM, &EquipBindingItem, &LetGoOfCursor},
    {MSGBOX_SELL_ITEM, &SellItem, nullptr},
    {MSGBOX_QUEST_CANCEL, &CancelQuest, nullptr},
    {MSGBOX_STALL_BIJOU_PURCHASE, &BuyStallSlot, &KeepStallOpen},
};

}  // namespace

void RegisterGameBoxActions() {
    for (const GameAction& action : kGameActions)
        MessageBoxActions::Register(action.code, action.ok, action.cancel);
}

void UnregisterGameBoxActions() {
    for (const GameAction& action : kGameActions) MessageBoxActions::Unregister(action.code);
}
