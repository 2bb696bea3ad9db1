/*
 * Does the bags window's bookkeeping around the main player: the appearance flag sent to the
 * server, the number of enabled tabs and a by-value copy of the bag slots. Each method also copes
 * with there being no main player.
 */
#include "windows/item_bags_ui.h"

#include "core/scene_registry.h"
#include "msg/appearance_show_request.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "world/player.h"

void ItemBagsUI::SendAppearanceFlag() {
    // Without a worn appearance item there is nothing to hide, whatever the check box says.
    const ItemRecord* worn = MainPlayer ? MainPlayer->GetEquipment(EQUIP_STYLISH) : nullptr;
    const bool wearing = worn && worn->base;
    MsgAppearanceShow request = MakeRequest<MsgAppearanceShow>(MSG_APPEARANCE_SHOW);
    request.show = wearing && appearanceHidden_ ? 0 : 1;
    SendRequest(request);
}

void ItemBagsUI::EnableBags() { enabledBags_ = MainPlayer ? MainPlayer->bagCount : 0; }

void ItemBagsUI::TakeSnapshot() {
    for (size_t index = 0; index < kSlotCount; ++index) {
        ItemRecord& copy = snapshot_[index];
        // The flat index splits into bag and slot: with 24 slots to a bag, 50 is bag 2, slot 2.
        const ItemRecord* live = MainPlayer
                                     ? MainPlayer->GetBagItem(static_cast<int32_t>(index) / Bag::kSlots,
                                                              static_cast<int32_t>(index) % Bag::kSlots)
                                     : nullptr;
        // A slot without a base is cleared rather than skipped, so no record from an earlier
        // snapshot survives.
        if (live != nullptr && live->base != nullptr)
            copy = *live;
        else
            copy.Clear();
    }
    syncPending_ = true;
}
