// The bags window's use of an item and the scripts' potions.
#include <cstdint>

#include "core/scene_registry.h"
#include "data/item_base.h"
#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "msg/use_item_request.h"
#include "windows/hand_ui.h"
#include "windows/item_bags_ui.h"
#include "windows/item_counter_ui.h"
#include "windows/npc_trade_ui.h"
#include "windows/special_msg_ui.h"
#include "windows/stall_sell_ui.h"
#include "windows/storage_ui.h"
#include "windows/trade_ui.h"
#include "world/player.h"

namespace {

template <class Window>
bool IsOpen() {
    // HasInstance comes first, so GetInstance is called only for a window that already exists.
    return Window::HasInstance() && Window::GetInstance()->IsShown();
}

// A use waits while the player deals with items in another window.
bool ItemWindowOpen() {
    return IsOpen<StorageUI>() || IsOpen<NPCTradeUI>() || IsOpen<TradeUI>() || IsOpen<StallSellUI>() ||
           IsOpen<ItemCounterUI>();
}

// Holds no state and looks the window up on every call, so scripts may keep the piece while the
// window comes and goes.
class BagsPiece : public UI::IScriptBags {
public:
    int32_t FindItemByType(int32_t lower, int32_t upper) override {
        return ItemBagsUI::HasInstance() ? ItemBagsUI::GetInstance()->FindItemInIdRange(lower, upper) : -1;
    }
    void UseRemedy(int32_t slot) override {
        if (ItemBagsUI::HasInstance()) ItemBagsUI::GetInstance()->UseRemedy(slot);
    }
};

}  // namespace

// Every refusal returns before the item is locked or a request is sent, so the record stays free
// for another try.
bool ItemBagsUI::UseItem(ItemRecord* item, int32_t bag, int32_t slot) {
    CPlayer* player = MainPlayer;
    if (player == nullptr || item == nullptr || item->base == nullptr || item->state != ITEM_FREE)
        return false;
    if ((bag == -1 && slot == -1) || player->state == STATE_CAST || ItemWindowOpen()) return false;
    if (!player->UseItem(item)) return false;
    const bool skillUse = item->base->use && item->base->skill != -1;
    SpellManager* spells = SpellManager::Existing();
    // Without a spell manager the one-second wait is not applied.
    if (skillUse && spells != nullptr && !spells->IsSecondElapsed()) {
        if (CSpecialMsgUI::HasInstance())
            CSpecialMsgUI::GetInstance()->AddMessage(PERSONAL_MSG_OTHER,
                                                     TextTable::Instance()->GetMessage("Skill06"));
        return false;
    }
    // The lock goes on before the request, so a second call for the same record fails the
    // ITEM_FREE test above instead of sending twice.
    item->state = ITEM_USE_WAITING;
    MsgUseOrEquipItem request = MakeRequest<MsgUseOrEquipItem>(MSG_USEOREQUIP_ITEM);
    request.bag = static_cast<int16_t>(bag);
    request.slot = static_cast<int16_t>(slot);
    SendRequest(request);
    if (HandUI::HasInstance()) HandUI::GetInstance()->Clear();
    Refresh();
    // The wait restarts only once a request went out; a refused attempt does not lengthen it.
    if (skillUse && spells != nullptr) spells->MarkTick();
    return true;
}

int32_t ItemBagsUI::FindItemInIdRange(int32_t lower, int32_t upper) const {
    const CPlayer* player = MainPlayer;
    if (player == nullptr) return -1;
    for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag) {
        const Bag& owned = player->bags[bag];
        // Bags that are not enabled are skipped but still count in the index: bag 2 starts at 48
        // even when bag 1 is not owned.
        if (owned.enabled == 0) continue;
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) {
            const ItemBase* base = owned.slots[slot].base;
            // The upper bound is excluded: a search from 100 to 110 does not take id 110. A hit in
            // bag 1, slot 3 returns 1 * 24 + 3 = 27, the same flat index UseRemedy accepts.
            if (base != nullptr && base->id >= lower && base->id < upper) return bag * Bag::kSlots + slot;
        }
    }
    return -1;
}

void ItemBagsUI::UseRemedy(int32_t index) {
    CPlayer* player = MainPlayer;
    // The range check must precede the split, since a negative index would yield a negative bag or
    // slot.
    if (player == nullptr || index < 0 || index >= static_cast<int32_t>(kSlotCount)) return;
    const int32_t bag = index / Bag::kSlots;
    const int32_t slot = index % Bag::kSlots;
    ItemRecord* item = player->GetBagItem(bag, slot);
    if (item == nullptr || item->base == nullptr || item->base->skill == -1) return;
    SpellManager* spells = SpellManager::Existing();
    if (spells != nullptr && !spells->IsCoolDownOver(item->base->skill)) return;
    // UseItem still applies its own refusals, and its result is dropped, so the script is not told
    // whether the potion was used.
    UseItem(item, bag, slot);
}

UI::IScriptBags* BagsScriptPiece() {
    // One shared instance, created at the first call and kept until the program ends; callers must
    // not delete it.
    static BagsPiece piece;
    return &piece;
}
