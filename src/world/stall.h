#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// and, for another player's stall, copies of the goods it was seen selling. Offers are addressed
// by page 0 to 2 and slot 0 to 5; any other page or slot is refused.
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
    // The main player's own offer: a bag item the stall window locked for sale.
    bool SetOwnItem(int32_t page, int32_t slot, int32_t bag, int32_t bagSlot, int32_t money, int32_t bijou,
                    const int32_t serial[2]);
    // An offer of another player's stall, built into the viewed record of its place; refused
    // while that record holds an item, which only Clear empties.
    bool SetViewedItem(int32_t page, int32_t slot, int32_t itemId, const int32_t appendIds[5], int32_t level,
                       int32_t appendLevel, int32_t bind, int32_t money, int32_t bijou,
                       const int32_t serial[2]);
    // The seller takes an offer off: its item, which must be on sale, is free again.
    bool RemoveItem(int32_t page, int32_t slot);
    // The prices of the first offer of the same item id and count; the outputs stay as they were
    // when there is none.
    void FindPrice(const ItemRecord& item, int32_t& money, int32_t& bijou) const;
    // The main player sold an offer to `buyer`: the sale notice, the income, and the item leaves
    // the bags. False for a free slot or an item not on sale.
    bool OnSold(int32_t slot, const CPlayer* buyer, int32_t page);
    // The main player bought an offer of this (another player's) stall: the item goes into the
    // buyer's bags, the prices change hands, and the purchase notice. False when the serial
    // differs, the slot is free, the buyer cannot pay or the bags refuse the item.
    bool OnBought(const int32_t serial[2], int32_t slot, CPlayer* buyer, int32_t page);

    std::wstring name;       // the title as shown
    std::string narrowName;  // the same title in the system code page
    ItemRecord viewedItems[kSlots];
    CPlayer* owner = nullptr;
    uint8_t open = 0;
    StallSlot slots[kSlots];

private:
    // The offer at a page and slot; null outside the stall.
    StallSlot* At(int32_t page, int32_t slot);
};

// The stall's title in both forms; a title of kTitleLimit characters or more leaves both empty.
void AssignWideAndNarrow(const std::wstring& title, Stall& stall);
// The same for a title in the system code page, as the server's messages carry it.
void AssignCodePageTitle(std::string_view title, Stall& stall);
