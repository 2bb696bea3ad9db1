// Keeping the server's picture of the bags: every slot whose item changed since the server was
// last told is reported once.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "data/item_base.h"
#include "data/item_data.h"
#include "protocol/kitbag_sync_request.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/storage_ui.h"
#include "world/player.h"

namespace {

// The live slots as the snapshot keeps them: an empty slot or one of a bag not owned is an
// empty record. Whole bags are copied at once: a message that touches the bags takes this copy,
// and a burst of them should not pay a look-up per slot.
void CopyBagsLiveSlots(std::array<ItemRecord, ItemBagsUI::kSlotCount>& into) {
    ItemRecord empty;
    empty.Clear();
    for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag) {
        auto first = into.begin() + static_cast<ptrdiff_t>(bag) * Bag::kSlots;
        const Bag* live = MainPlayer ? std::as_const(*MainPlayer).GetBag(bag) : nullptr;
        if (live == nullptr || live->enabled == 0) {
            std::fill(first, first + Bag::kSlots, empty);
            continue;
        }
        std::copy(std::begin(live->slots), std::end(live->slots), first);
        for (auto slot = first; slot != first + Bag::kSlots; ++slot)
            if (slot->base == nullptr) *slot = empty;
    }
}

// Everything the server knows of an item: its id as well as its fields, so that an item that
// became another with equal fields is still reported.
bool SameBagsItemForServer(const ItemRecord& a, const ItemRecord& b) {
    const ItemData left = a.ToItemData();
    const ItemData right = b.ToItemData();
    return std::memcmp(&left, &right, sizeof left) == 0;
}

void SendBagsSlotSync(const ItemRecord& item, int32_t bag, int32_t slot) {
    MsgKitbagSync request = MakeRequest<MsgKitbagSync>(MSG_KITBAG_SYNC);
    request.bag = bag;
    request.slot = slot;
    if (item.base == nullptr) {
        request.itemId = MsgKitbagSync::kEmptySlot;
        SendRequest(request);
        return;
    }
    const ItemData data = item.ToItemData();
    request.itemId = item.base->id;
    request.level = item.level;
    request.appendLevel = item.appendLevel;
    request.count = item.count;
    request.bind = item.bind != 0 ? 1 : 0;
    for (int append = 0; append < ItemRecord::kAppendSlots; ++append)
        request.appendIds[append] = data.appendIds[append];
    SendRequest(request);
}

}  // namespace

void ItemBagsUI::TakeSnapshot() {
    // The copy already held is the copy of bags unchanged since it was taken: a frame's
    // comparison changes it only where the bags changed. Stamps are unique across players (a
    // pooled player given again takes a new one), so an equal stamp names the same bags.
    const uint64_t stamp = MainPlayer ? MainPlayer->GetBagsStamp() : 0;
    if (!snapshotTaken_ || snapshotStamp_ != stamp) {
        CopyBagsLiveSlots(snapshot_);
        snapshotTaken_ = true;
        snapshotStamp_ = stamp;
    }
    syncPending_ = true;
}

void ItemBagsUI::UpdatePerFrame() {
    CPlayer* player = MainPlayer;
    // Shown by another way than Show (a script), the window still shows the bags as they are.
    if (UI::IGUIElement* window = GetFrame(); viewStale_ && window && window->visible && player)
        RebuildView(*window, *player);
    ReleaseUnansweredUses();
    if (!syncPending_ || player == nullptr) return;
    const ItemRecord* stylish = player->GetEquipment(EQUIP_STYLISH);
    if (stylish && stylish->base && appearanceHidden_ && player->armourGlow > 0)
        player->UpdateEquipEffect(CPlayer::kGlowRemoveArmour);
    if (player->state == STATE_CAST)
        if (StorageUI* storage = StorageUI::Find()) storage->Show(false);
    CopyBagsLiveSlots(current_);
    for (size_t index = 0; index < kSlotCount; ++index) {
        if (SameBagsItemForServer(snapshot_[index], current_[index])) continue;
        SendBagsSlotSync(current_[index], static_cast<int32_t>(index) / Bag::kSlots,
                         static_cast<int32_t>(index) % Bag::kSlots);
        if (current_[index].base != nullptr) {
            snapshot_[index] = current_[index];
        } else {
            snapshot_[index] = ItemRecord{};
            snapshot_[index].Clear();
        }
    }
}
