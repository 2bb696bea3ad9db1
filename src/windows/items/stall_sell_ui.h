#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/items/stall_rows.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

struct ItemRecord;

namespace UI {
class GUIListBox;
}  // namespace UI

// The player's own stall: its name, six priced sale slots of page 0, and the start and end of
// selling. Every change is a request; the stall record changes with the server's answers, except
// the lock of the item being priced.
class StallSellUI : public GameWindowOf<StallSellUI> {
public:
    static constexpr int32_t kWindowId = 320000;
    static constexpr int32_t kNameBox = 320001;
    static constexpr int32_t kList = 320002;
    static constexpr int32_t kRemoveButton = 320003;
    static constexpr int32_t kStartButton = 320004;
    static constexpr int32_t kEndButton = 320005;
    static constexpr int32_t kFirstRow = 320010;
    static constexpr int32_t kFirstMoneyMarker = 320020;
    static constexpr int32_t kFirstBijouMarker = 320030;
    static constexpr int32_t kFirstCell = 320040;
    static constexpr int32_t kFirstPrice = 320050;
    static constexpr int32_t kRows = 6;
    // A stall name must be shorter than this to be sent.
    static constexpr size_t kNameLimit = 32;

    bool Init() override;
    // Empties the name box; hiding also hides the price pad. Shown, the window comes to the front.
    void Show(bool show) override;
    // Redraws page 0 of the main player's stall.
    void Refresh();
    int32_t GetRefreshCount() const { return refreshes_; }
    // No list selection and no item being priced.
    void ClearSelection();
    // Gives the item being priced back to its bag slot.
    void CancelPick();
    // While the stall is closed, the start and remove buttons follow `enable`.
    void SetButtons(bool enable);
    // Takes the list's active row off the stall.
    void RemoveItem();
    // The cursor's bag item goes to the row and the price pad opens; false when the cursor holds
    // something that cannot be sold.
    bool PutItem(int32_t row);
    // The item being priced goes on the stall with its prices; a negative or no price gives it back.
    void SendAddItem(int32_t money, int32_t bijou);
    void Start();
    void End();
    bool HasPick() const { return picked_ != nullptr; }

    // The sale slot of the item being priced; -1 for none.
    int32_t selectedSlot = -1;

private:
    friend class GameWindowOf<StallSellUI>;
    StallSellUI() = default;
    // A stall closed: the own stall's selection goes and the window closes.
    void OnStallClosed();

    bool OnRowHovered(int32_t row, UI::IGUIElement* caller);
    int32_t ActiveRow() const;
    void HidePad();

    UI::ElementRef<UI::IGUIElement> nameBox_;
    UI::ElementRef<UI::GUIListBox> list_;
    UI::ElementRef<UI::IGUIElement> removeButton_;
    UI::ElementRef<UI::IGUIElement> startButton_;
    UI::ElementRef<UI::IGUIElement> endButton_;
    StallRow rows_[kRows];
    ItemRecord* picked_ = nullptr;
    int32_t pickedBag_ = -1;
    int32_t pickedBagSlot_ = -1;
    int32_t refreshes_ = 0;
    // Each change of a stall redraws the own one.
    Subscription opened_ = WorldEvents().Subscribe<StallOpened>([this](const StallOpened&) { Refresh(); });
    Subscription closed_ =
        WorldEvents().Subscribe<StallClosed>([this](const StallClosed&) { OnStallClosed(); });
    Subscription itemSet_ =
        WorldEvents().Subscribe<OwnStallItemSet>([this](const OwnStallItemSet&) { Refresh(); });
    Subscription itemRemoved_ =
        WorldEvents().Subscribe<OwnStallItemRemoved>([this](const OwnStallItemRemoved&) {
            Refresh();
            ClearSelection();
        });
    Subscription sold_ = WorldEvents().Subscribe<StallItemSold>([this](const StallItemSold&) { Refresh(); });
};
