#pragma once
#include <cstdint>
#include <string>

#include "ui/color.h"
#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/item_colors.h"
#include "world/world_events.h"

struct ItemRecord;

namespace UI {
class GUIText;
}  // namespace UI

// The one item tooltip of the game screen: every window that shows items builds it for one
// record and places it beside the mouse. It owns the item colour tables, which the windows and
// notices that print item names look up by level. It takes no events itself; its window and
// texts come from a layout loaded before it (the bags').
class ItemViewUI : public GameWindowOf<ItemViewUI> {
public:
    static constexpr int32_t kWindowId = 112000;
    static constexpr int32_t kNameTextId = 112001;
    static constexpr int32_t kDescTextId = 112002;
    static constexpr int32_t kGroupTextId = 112003;
    static constexpr int32_t kSideTextId = 112004;
    static constexpr int32_t kAttrTextId = 112005;
    // How far the tooltip stands off the hovered slot's corner.
    static constexpr int32_t kOffset = 42;
    // The longest level prefix or star text the tables keep.
    static constexpr size_t kMaxColorText = 127;

    // Reads the colours file, then takes the window and its five texts; false when the window
    // is missing (the colours are read either way, since item names use them).
    bool Init() override;
    // The colours it read go with it.
    ~ItemViewUI() override;

    // Reads the item colours file at `path`; false when it has no "ItemColor" root whose first
    // child is "Equip" (the tables are left as they were).
    bool LoadItemColor(const std::string& path);
    const BaseColorEntry* GetBaseColor(int32_t level) const;
    const AppendColorEntry* GetAppendColor(int32_t level) const;

    // Price modes: the base's NPC prices, the record's price list, and the list with the mall's
    // stone discount (mode 2 keeps one blank before the discounted price of a consumable).
    enum PriceMode : int32_t { BasePrices = 0, ListPrices = 1, DiscountPrices = 2, DiscountPricesWide = 3 };
    // Fills the texts for the record, stacks them, shows the window in front. Nothing for a
    // null record or an empty slot.
    void BuildTooltip(const ItemRecord* item, bool sellPrices, int32_t priceMode);
    // Places the tooltip by the point (a hovered slot's left and top) on the side facing the
    // screen's centre.
    void ShowAt(int32_t x, int32_t y);
    // The item's tooltip built and placed by the element's top left corner, as a hovered slot
    // shows it; nothing for an item without a base.
    void ShowBeside(const ItemRecord* item, bool sellPrices, int32_t priceMode,
                    const UI::IGUIElement& element);
    // The next tooltip of a stack tells how to split it, once.
    void RequestSplitHint() { splitHint_ = 1; }
    bool HasSplitHint() const { return splitHint_ != 0; }

    // "|c" and the colour's alpha, red, green and blue, each as "%2x" (a blank below 16).
    static std::wstring FormatColor(const Color& colour);

private:
    friend class GameWindowOf<ItemViewUI>;
    ItemViewUI() = default;

    std::wstring NameLine(const ItemRecord& item) const;
    std::wstring AttributeText(const ItemRecord& item, bool sellPrices, int32_t priceMode);

    UI::ElementRef<UI::GUIText> nameText_;
    UI::ElementRef<UI::GUIText> descText_;
    UI::ElementRef<UI::GUIText> groupText_;
    UI::ElementRef<UI::GUIText> sideText_;
    UI::ElementRef<UI::GUIText> attrText_;
    uint8_t splitHint_ = 0;
    // An item used, moved, sold or changed under the mouse is not the item the tooltip describes.
    Subscription itemHandled_ =
        WorldEvents().Subscribe<ItemHandled>([this](const ItemHandled&) { Show(false); });
    Subscription itemSold_ = WorldEvents().Subscribe<ItemSold>([this](const ItemSold&) { Show(false); });
    Subscription aspectChanged_ =
        WorldEvents().Subscribe<AspectChanged>([this](const AspectChanged&) { Show(false); });
};

// Hides the item tooltip if it was made: what every window does as the mouse leaves an item.
void HideItemTooltip();
