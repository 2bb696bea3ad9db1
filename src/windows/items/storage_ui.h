#pragma once
#include <array>
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "windows/services/npc_dialogue_bond.h"
#include "world/world_events.h"

namespace UI {
class GUITabBar;
}
class Storage;
struct ItemRecord;

// The warehouse an NPC opens: the main player's two storages on two tabs and the stored money.
// Items come in from the bags and go back by the cursor item and the right button; money goes
// through the money pad. Every move is a request: the window changes nothing in the storages
// itself, only locks the bag item on its way in, and redraws once the server's answer arrived.
class StorageUI : public GameWindowOf<StorageUI> {
public:
    static constexpr int32_t kWindow = 300000;
    static constexpr int32_t kSaveButton = 300001;
    static constexpr int32_t kTakeButton = 300002;
    static constexpr int32_t kMoneyText = 300003;
    static constexpr int32_t kFirstGrid = 300010;
    static constexpr int32_t kSecondGrid = 300050;
    static constexpr int32_t kGridSlots = 40;

    bool Init() override;

    // Redraws the money and the shown storage from the main player's storages.
    void Refresh();
    int32_t GetRefreshCount() const { return refreshes_; }
    // The usable slots of the first and the second storage, as the storage pages give them; the
    // grid shows that many cells (at most its forty) and hides the rest.
    void SetBag1Size(int32_t slots);
    void SetBag2Size(int32_t slots);
    int32_t GetBag1Size() const { return bag1Size_; }
    int32_t GetBag2Size() const { return bag2Size_; }
    // Stores the bag item on the cursor into the first storage's slot: sent and locked when the
    // item is free; a locked item stays on the cursor and nothing goes out.
    void StoreFromBag(int32_t slot);
    // 0 the first storage, 1 the second.
    int32_t GetShownStorage() const { return shownStorage_; }
    // The NPC whose warehouse is open; none: whichever NPC the player targets.
    void SetNpc(const ObjectRef& npc) { bond_.Bind(npc); }

private:
    friend class GameWindowOf<StorageUI>;
    StorageUI();

    // The slot of the grid the element is, or -1.
    static int32_t FirstGridSlot(const UI::IGUIElement* element);
    static int32_t SecondGridSlot(const UI::IGUIElement* element);
    // The storage's item in a usable slot, or null.
    static const ItemRecord* StoredItem(Storage& storage, int32_t slot);

    // Only notifications: hovers, clicks, drags, drops and right clicks on the slots, the money
    // buttons and the tab bar (the window's moves keep it on the screen).
    void AnswerNotices();
    void AnswerSecondGrid();
    void GiveWayToStall();
    bool OnPressedFirst(int32_t slot);
    bool OnDroppedFirst(int32_t slot);
    void ShowTooltip(const UI::IGUIElement* element, const ItemRecord* item) const;
    void OpenMoneyPad(int32_t mode, const char* captionKey);
    void ShowGridSize(std::array<UI::ElementRef<UI::IGUIElement>, kGridSlots>& grid, int32_t slots);
    // The cursor picks the stored item of the slot, its picture over the slot.
    void Pick(int32_t kind, int32_t slot, UI::IGUIElement* element);

    UI::ElementRef<UI::IGUIElement> moneyText_;
    UI::ElementRef<UI::GUITabBar> tabs_;
    std::array<UI::ElementRef<UI::IGUIElement>, kGridSlots> firstGrid_;
    std::array<UI::ElementRef<UI::IGUIElement>, kGridSlots> secondGrid_;
    int32_t refreshes_ = 0;
    int32_t bag1Size_ = 0;
    int32_t bag2Size_ = 0;
    int32_t shownStorage_ = 0;
    // The NPC whose warehouse it is, whose leaving or distance closes it.
    NpcDialogueBond bond_;
    // The warehouse's changes, as the handlers tell them.
    Subscription storageChanged_ =
        WorldEvents().Subscribe<StorageChanged>([this](const StorageChanged&) { Refresh(); });
    Subscription storageResized_ =
        WorldEvents().Subscribe<StorageResized>([this](const StorageResized& resized) {
            if (resized.second)
                SetBag2Size(resized.slots);
            else
                SetBag1Size(resized.slots);
        });
};
