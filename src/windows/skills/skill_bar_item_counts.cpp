#include <string>

#include "state/scene_registry.h"
#include "windows/skills/new_skill_ui.h"
#include "world/player.h"

namespace {

// The count of an item over the main player's bags; 0 without a main player.
int32_t CountInBags(int32_t itemId) { return MainPlayer ? MainPlayer->CountItemById(itemId) : 0; }

}  // namespace

void NewSkillUI::UpdateItemCounts() {
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        if (slotItems[slot] == -1) {
            SetSlotText(slot, L"");
            continue;
        }
        const int32_t count = CountInBags(slotItems[slot]);
        if (count > 0)
            SetSlotText(slot, std::to_wstring(count));
        else
            ClearSlot(slot);
    }
}
