#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/item_record.h"

class CPlayer;

// One offer of a stall: the item (a bag record of the main player, or one of the stall's viewed
// records; null when free), its two prices and the server's serial of the offered item.
struct StallSlot {
    ItemRecord* item = nullptr;
    int32_t money = 0;
    int32_t bijou = 0;
    int32_t unused = 0;
    int32_t serial[2] = {};
};

// A player's street stall: its title as shown over the player, whether it is open, the offers
// and, for another player's stall, copies of the goods it was seen selling.
class Stall {
public:
    static constexpr int kPages = 3;
    static constexpr int kSlotsPerPage = 6;
    static constexpr int kSlots = kPages * kSlotsPerPage;
    // A title this long or longer is not taken.
    static constexpr size_t kTitleLimit = 120;

    // Every offer freed (a bag item on sale back to free) and every viewed record emptied. The
    // open flag and the title stay.
    void Clear();

    std::wstring name;       // the title as shown
    std::string narrowName;  // the same title in the system code page
    ItemRecord viewedItems[kSlots];
    CPlayer* owner = nullptr;
    uint8_t open = 0;
    StallSlot slots[kSlots];
};

// The stall's title in both forms; a title of kTitleLimit characters or more leaves both empty.
void AssignWideAndNarrow(const std::wstring& title, Stall& stall);
