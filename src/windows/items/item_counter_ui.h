#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"

struct ItemRecord;

// The split pad: how many items to take off a stack onto an empty bag slot. A Shift drop opens
// it (and has already told the server and locked the source); every way out tells the server
// whether the split goes ahead.
class ItemCounterUI : public GameWindowOf<ItemCounterUI> {
public:
    static constexpr int32_t kWindowId = 330100;
    static constexpr int32_t kMaxButton = 330101;
    static constexpr int32_t kBackButton = 330102;
    static constexpr int32_t kOkButton = 330103;
    static constexpr int32_t kCancelButton = 330104;
    static constexpr int32_t kValueText = 330105;
    static constexpr int32_t kFirstDigit = 330110;
    static constexpr int32_t kDigitButtons = 11;

    bool Init() override;
    // Opens the pad on the stack in the source slot for the empty target slot: value 0, shown
    // as "0", the stack's count kept as it is now.
    void Open(int32_t sourceBag, int32_t sourceSlot, int32_t targetBag, int32_t targetSlot);
    int32_t GetValue() const { return value_; }
    int32_t GetStackCount() const { return stackCount_; }

private:
    friend class GameWindowOf<ItemCounterUI>;
    ItemCounterUI() = default;

    void AddDigit(int32_t key);
    // The split of OK: done when the count leaves something behind and the target is still
    // empty, else abandoned.
    void SendSplit();
    void Abandon();
    void Close();
    void ShowValue();
    // The bag slot's record, or null outside the player's bags.
    static ItemRecord* BagSlot(int32_t bag, int32_t slot);

    UI::ElementRef<UI::IGUIElement> valueText_;
    int32_t value_ = 0;
    int32_t confirmed_ = 0;
    int32_t sourceBag_ = -1;
    int32_t sourceSlot_ = -1;
    int32_t targetBag_ = -1;
    int32_t targetSlot_ = -1;
    int32_t stackCount_ = 0;
};
