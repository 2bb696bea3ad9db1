#pragma once
#include <cstdint>
#include <string>

#include "ui/element_ref.h"
#include "ui/gui_text.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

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

    // Answers the box that asks before a bag item let go on the ground is destroyed.
    ~HandUI() override;

    // Takes "HandWin" of the base layout and its picture "Hand", both hidden and deaf to the
    // mouse; without the picture the cursor stays invisible.
    bool Init() override;
    // Holds the record (null holds nothing to show) from the source; a record with a base shows
    // its icon on the picture, which the caller then puts over the source slot.
    void PickItem(int32_t sourceSlot, int32_t sourceKind, ItemRecord* item, int32_t sourceIndex);
    // Holds a shortcut: from the skill bar's slot, or (slot -1) a skill of the skill window. The
    // picture is the icon of the first free bag stack of the item, else the skill's icon.
    void PickShortcut(int32_t itemId, int32_t shortcutSlot, int32_t skillId);
    // The same for a slot of automatic fighting.
    void PickAutoFightSlot(int32_t itemId, int32_t shortcutSlot, int32_t skillId);
    // The same for the god-skill bar's one slot; the shortcut slot stays as it was.
    void PickGodSkill(int32_t itemId, int32_t skillId);
    // Holds nothing and hides the picture. The source index and slot keep their values: a
    // question about the item dropped reads them after the cursor let go.
    void Clear();
    // The picture shows exactly while something is held: what the player cannot see is not on
    // the cursor. So hiding it lets go of what is held, and showing it with nothing held shows
    // nothing.
    void Show(bool show) override;
    // An item, or a shortcut's slot, skill or item id.
    bool IsHolding() const;
    // While something is held the picture hangs just up and left of the mouse, over every
    // window: the game screen hands it every mouse move, also those a window took.
    void Follow(int32_t mouseX, int32_t mouseY);
    // The right button or Esc: what is held goes back where it came from (it never left its
    // container), wherever the mouse is. False when nothing was held.
    bool PutBack();

    // Offered the mouse events no window took: the picture follows the mouse and the left
    // button drops what is held on the world by its source (a bag item asks before it is
    // destroyed). True when the click was taken.
    bool OnEvent(UI::GUIEvent* event) override;

    int32_t GetSourceKind() const { return sourceKind_; }
    int32_t GetSourceIndex() const { return sourceIndex_; }
    int32_t GetSourceSlot() const { return sourceSlot_; }
    // The item on the cursor, a record of the bags, the equipment or the storage: whoever takes
    // it may change it, so the main player's bags count as changed.
    ItemRecord* GetItem() const;
    int32_t GetShortcutSlot() const { return shortcutSlot_; }
    int32_t GetSkillId() const { return skillId_; }
    int32_t GetItemId() const { return itemId_; }
    UI::GUIText* GetPicture() const { return hand_.Get(); }

private:
    friend class GameWindowOf<HandUI>;
    HandUI();

    // Holds a shortcut of the kind and shows its picture.
    void HoldShortcut(int32_t kind, int32_t itemId, int32_t skillId);
    // Shows the picture over everything, with its icon cell on the sheet or on the item's own
    // texture (empty: the sheet).
    void ShowPicture(float cellX, float cellY, const std::string& texture);
    // A bag item let go on the world: asks whether to destroy it, naming it.
    bool DropBagItem();

    int32_t shortcutSlot_ = -1;
    int32_t skillId_ = -1;
    int32_t itemId_ = -1;
    int32_t sourceKind_ = Nothing;
    int32_t sourceIndex_ = -1;
    int32_t sourceSlot_ = -1;
    ItemRecord* item_ = nullptr;
    UI::ElementRef<UI::GUIText> hand_;
    // The icon sheet the layout gives the picture, put back after an item's own texture.
    std::string sheet_;
    // What the cursor held was used, moved or changed where it lies: it lets go of it.
    Subscription itemHandled_ = WorldEvents().Subscribe<ItemHandled>([this](const ItemHandled&) { Clear(); });
    Subscription aspectChanged_ =
        WorldEvents().Subscribe<AspectChanged>([this](const AspectChanged&) { Clear(); });
};
