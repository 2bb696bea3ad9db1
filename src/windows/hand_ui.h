#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "ui/gui_text.h"
#include "windows/game_window_base.h"

struct ItemRecord;

// The cursor item: what the player carries on the mouse from one place to another, its picture
// that follows the mouse and where it came from. Windows put things on it when a drag begins on
// one of their slots; the record stays in its container, the cursor only points at it.
class HandUI : public GameWindowOf<HandUI> {
public:
    // What is held, and where it came from.
    enum SourceKind : int32_t {
        BagItem = 0,
        EquippedItem = 1,
        FirstStorageItem = 3,
        SecondStorageItem = 4,
        BarShortcut = 6,
        WindowSkill = 7,
        GodSkill = 8,
        AutoFightShortcut = 9,
        NpcFunctionItem = 10,
        Nothing = 11,
    };

    // Takes "HandWin" of the base layout and its picture "Hand", both hidden and deaf to the
    // mouse; without the picture the cursor stays invisible.
    bool Init() override;
    // Holds the record (null holds nothing to show) from the source; a record with a base shows
    // its icon on the picture, which the caller then puts over the source slot.
    void PickItem(int32_t sourceSlot, int32_t sourceKind, ItemRecord* item, int32_t sourceIndex);
    // Holds nothing and hides the picture. The source index and slot keep their values: a
    // question about the item dropped reads them after the cursor let go.
    void Clear();
    // Shows or hides the picture; whatever is held stays held.
    void Show(bool show) override;
    // An item, or a shortcut's slot, skill or item id.
    bool IsHolding() const;

    int32_t GetSourceKind() const { return sourceKind_; }
    int32_t GetSourceIndex() const { return sourceIndex_; }
    int32_t GetSourceSlot() const { return sourceSlot_; }
    ItemRecord* GetItem() const { return item_; }
    UI::GUIText* GetPicture() const { return hand_.Get(); }

private:
    friend class GameWindowOf<HandUI>;
    HandUI() { TakeInput(); }

    int32_t shortcutSlot_ = -1;
    int32_t skillId_ = -1;
    int32_t itemId_ = -1;
    int32_t sourceKind_ = Nothing;
    int32_t sourceIndex_ = -1;
    int32_t sourceSlot_ = -1;
    ItemRecord* item_ = nullptr;
    UI::ElementRef<UI::GUIText> hand_;
};
