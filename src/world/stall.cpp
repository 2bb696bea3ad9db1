#include "world/stall.h"

#include "platform/win/code_page.h"

namespace {

// The item state of a bag item while it is on the stall.
constexpr int32_t kOnStall = 6;

}  // namespace

void Stall::Clear() {
    for (StallSlot& slot : slots) {
        if (slot.item != nullptr && slot.item->state == kOnStall) slot.item->state = 0;
        slot = StallSlot{};
    }
    for (ItemRecord& record : viewedItems) record.Clear();
}

void AssignWideAndNarrow(const std::wstring& title, Stall& stall) {
    if (title.size() >= Stall::kTitleLimit) {
        stall.name.clear();
        stall.narrowName.clear();
        return;
    }
    stall.name = title;
    stall.narrowName = platform::WideToAnsiText(title);
}
