#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUICheckBox;
}  // namespace UI

// What a number pad's key makes of the value: a digit 0 to 9 is appended, key 10 appends two
// zeros. Worked in 64 bits and then held at `cap`, so a long entry never wraps negative.
int32_t PadValueAfterKey(int32_t value, int32_t key, int64_t cap);

// The money pad: an amount of money into (mode 0) or out of (mode 1) the first storage, or
// merely entered (mode 2).
class CounterUI : public GameWindowOf<CounterUI> {
public:
    enum Mode : int32_t { Deposit = 0, Withdrawal = 1, NoRequest = 2 };

    static constexpr int32_t kWindowId = 310000;
    static constexpr int32_t kAllButton = 310001;
    static constexpr int32_t kBackButton = 310002;
    static constexpr int32_t kOkButton = 310003;
    static constexpr int32_t kCancelButton = 310004;
    static constexpr int32_t kValueText = 310005;
    static constexpr int32_t kTitleText = 310006;
    static constexpr int32_t kCloseButton = 310007;
    static constexpr int32_t kFirstDigit = 310010;
    static constexpr int32_t kDigitButtons = 11;
    static constexpr int32_t kCheckA = 310021;
    static constexpr int32_t kCheckB = 310022;

    bool Init() override;
    // Value 0, shown as "0".
    void Clear();
    // The opener's choice, kept until the next opener sets another.
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetMode() const { return mode_; }
    void SetCaption(const wchar_t* caption);
    int32_t GetValue() const { return value_; }

private:
    friend class GameWindowOf<CounterUI>;
    CounterUI() = default;

    void AddDigit(int32_t key);
    // The most the mode lets the player enter: the money carried, the money stored, or any
    // amount a 32-bit value holds.
    int64_t Cap() const;
    void ShowValue();
    bool OnCheck(UI::GUICheckBox* clicked, UI::GUICheckBox* other);

    UI::ElementRef<UI::IGUIElement> valueText_;
    UI::ElementRef<UI::IGUIElement> titleText_;
    UI::ElementRef<UI::GUICheckBox> checkA_;
    UI::ElementRef<UI::GUICheckBox> checkB_;
    int32_t value_ = 0;
    int32_t mode_ = NoRequest;
};
