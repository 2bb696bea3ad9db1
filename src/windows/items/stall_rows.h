#pragma once
#include <cstdint>

#include "ui/element_ref.h"

struct ItemRecord;
struct StallSlot;

namespace UI {
class IGUIElement;
}  // namespace UI

// The stall page both windows show.
inline constexpr int32_t kStallPage = 0;

// What both stall windows show of one sale slot: the row, the Money and Bijou markers, the item
// cell (its first child the icon, its text the count) and the price line.
struct StallRow {
    UI::ElementRef<UI::IGUIElement> row;
    UI::ElementRef<UI::IGUIElement> money;
    UI::ElementRef<UI::IGUIElement> bijou;
    UI::ElementRef<UI::IGUIElement> cell;
    UI::ElementRef<UI::IGUIElement> price;
};

// The row emptied, then the slot's goods drawn: a Money price shows the Money marker, otherwise
// the Bijou marker, with "TotalPrice" and the price; a count other than 1; the icon.
void ShowStallRow(StallRow& row, const StallSlot& slot);
// Only the item's icon on the row's cell (an item being priced).
void ShowStallRowIcon(StallRow& row, const ItemRecord& item);
void HideStallRowIcon(StallRow& row);
// The row as the layout leaves it made ready once: no picture behind the row or the price, the
// mouse only on the row and the cell, both markers and the icon hidden. Every element is there.
void PrepareStallRow(StallRow& row);
// The item tooltip of the slot's goods beside the element; false for an empty slot.
bool ShowStallTooltip(const StallSlot& slot, const UI::IGUIElement* element);
void HideStallTooltip();
// A trade notice of a Message.dat key.
void StallNotice(const char* key);
