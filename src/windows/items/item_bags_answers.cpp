// The bags' use and wear requests waiting for the server: the server answers a request it grants
// and leaves one it refuses unanswered, so an item whose answer does not come in time is unlocked
// again instead of staying locked for the session.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "data/text_table.h"
#include "platform/win/clock.h"
#include "state/scene_registry.h"
#include "windows/items/item_bags_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

void ItemBagsUI::AwaitUseAnswer(ItemRecord& item, int32_t bag, int32_t slot) {
    item.state = ITEM_USE_WAITING;
    if (bag < 0 || bag >= CPlayer::kBagCount || slot < 0 || slot >= Bag::kSlots) return;
    useAskedAt_[static_cast<size_t>(bag * Bag::kSlots + slot)] = platform::timeGetTime();
}

void ItemBagsUI::ReleaseUnansweredUses() {
    CPlayer* player = MainPlayer;
    if (player == nullptr) return;
    const uint32_t now = platform::timeGetTime();
    bool released = false;
    for (size_t index = 0; index < kSlotCount; ++index) {
        std::optional<uint32_t>& askedAt = useAskedAt_[index];
        if (!askedAt) continue;
        const int32_t bag = static_cast<int32_t>(index) / Bag::kSlots;
        const int32_t slot = static_cast<int32_t>(index) % Bag::kSlots;
        const ItemRecord* waiting = std::as_const(*player).GetBagItem(bag, slot);
        // Answered: the answer's handler unlocked the item or took it away.
        if (waiting == nullptr || waiting->base == nullptr || waiting->state != ITEM_USE_WAITING) {
            askedAt.reset();
            continue;
        }
        if (now - *askedAt < kUseAnswerTimeoutMs) continue;
        askedAt.reset();
        player->GetBagItem(bag, slot)->state = ITEM_FREE;
        released = true;
    }
    if (!released) return;
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_OTHER, TextTable::Instance()->GetMessage("ItemUseNoAnswer"));
    Refresh();
}
