#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUICheckBox;
}  // namespace UI

// The price pad of the player's own stall: it opens when an item is put on the stall and prices
// the whole stack in Money or in Bijou, as one of two paired boxes says.
class StallCounterUI : public GameWindowOf<StallCounterUI> {
public:
    static constexpr int32_t kWindowId = 330000;
    static constexpr int32_t kMaxButton = 330001;
    static constexpr int32_t kBackButton = 330002;
    static constexpr int32_t kOkButton = 330003;
    static constexpr int32_t kCancelButton = 330004;
    static constexpr int32_t kValueText = 330005;
    static constexpr int32_t kMoneyCheck = 330006;
    static constexpr int32_t kBijouCheck = 330007;
    static constexpr int32_t kCloseButton = 330008;
    static constexpr int32_t kFirstKey = 330010;
    static constexpr int32_t kKeys = 11;
    // The highest price the pad lets the player enter.
    static constexpr int32_t kMaxPrice = 99999999;

    bool Init() override;
    // Shown, the pad comes to the front.
    void Show(bool show) override;
    void SetValue(int32_t value);
    // Value 0, shown as "0".
    void Reset() { SetValue(0); }
    // Keys 0 to 9 append the digit, key 10 appends two zeros; the price stays within the cap.
    void AddKey(int32_t key);
    int32_t GetValue() const { return value_; }
    // Whether the price is in Money (else in Bijou).
    bool IsMoney() const;

private:
    friend class GameWindowOf<StallCounterUI>;
    StallCounterUI() = default;

    void Hide();
    void Confirm();
    bool OnCheck(UI::GUICheckBox* clicked, UI::GUICheckBox* other);

    UI::ElementRef<UI::IGUIElement> valueText_;
    UI::ElementRef<UI::GUICheckBox> moneyCheck_;
    UI::ElementRef<UI::GUICheckBox> bijouCheck_;
    int32_t value_ = 0;
};
