/*
 * Runs a number pad for entering an amount of money. Init binds the layout and attaches the button
 * handlers; a digit goes through AddDigit, which has PadValueAfterKey work out the new value under
 * the current Cap, and ShowValue then writes it to the text. The opener's mode decides both the
 * cap and whether OK sends a storage request, so it must be set before the player types.
 */
#include "windows/items/counter_ui.h"

#include <algorithm>
#include <limits>
#include <string>

#include "protocol/storage_money_request.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_check_box.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "windows/services/close_on_esc.h"
#include "world/player.h"

int32_t PadValueAfterKey(int32_t value, int32_t key, int64_t cap) {
    // Value 12 becomes 125 after key 5 and 1200 after key 10; with a cap of 100 both come out as
    // 100.
    const int64_t next =
        key == 10 ? static_cast<int64_t>(value) * 100 : static_cast<int64_t>(value) * 10 + key;
    const int64_t limit = std::min<int64_t>(cap, std::numeric_limits<int32_t>::max());
    // A negative cap is raised to 0 first, because clamp needs an upper bound no lower than its
    // lower one.
    return static_cast<int32_t>(std::clamp<int64_t>(next, 0, std::max<int64_t>(limit, 0)));
}

bool CounterUI::Init() {
    if (!LoadLayout("CounterUI.xml", kWindowId)) return false;
    UI::IGUIElement* window = GetFrame();
    Listen(window);
    KeepOnScreen();
    UI::IGUIElement* value = Require(valueText_, kValueText);
    UI::IGUIElement* title = Require(titleText_, kTitleText);
    UI::GUICheckBox* first = Require(checkA_, kCheckA);
    Require(checkB_, kCheckB);
    UI::ElementRef<UI::IGUIElement> editRef;
    UI::IGUIElement* edit = Require(editRef, "CounterEditText");
    // The elements required above are judged together here, before their pointers are used.
    if (IsInert()) return false;
    value->SetTexture(nullptr);
    title->SetVisible(false);
    title->SetIgnoreMouse(true);
    edit->OnScale(112.0f, 1.0f);
    // Ticked before the CheckChanged handlers are attached below, so this first tick does not go
    // through OnCheck.
    first->SetChecked(true);

    const auto button = [this](int32_t id) {
        UI::ElementRef<UI::IGUIElement> ref;
        return Require(ref, id);
    };
    UI::IGUIElement* close = button(kCloseButton);
    CloseOnEsc(GetFrame(), close);
    On(close, UI::Clicked, [this](UI::GUIEvent&) {
        // Closing this way keeps the entered value, unlike OK and Cancel, which clear it.
        Show(false);
        if (g_pGUIManager && GetFrame()) g_pGUIManager->BringToTop(GetFrame());
        return true;
    });
    On(button(kAllButton), UI::Clicked, [this](UI::GUIEvent&) {
        // With NoRequest there is no sum of money to fill in, so the entry stays as it is.
        if (mode_ == Deposit || mode_ == Withdrawal)
            value_ = static_cast<int32_t>(std::max<int64_t>(Cap(), 0));
        ShowValue();
        return true;
    });
    On(button(kBackButton), UI::Clicked, [this](UI::GUIEvent&) {
        // Integer division drops the last digit: 125 becomes 12, and 0 stays 0.
        value_ /= 10;
        ShowValue();
        return true;
    });
    On(button(kOkButton), UI::Clicked, [this](UI::GUIEvent&) {
        // The request must go out before Clear, which sets the value to 0.
        if (mode_ == Deposit || mode_ == Withdrawal) SendStorageMoney(mode_ == Deposit, value_);
        Clear();
        Show(false);
        return true;
    });
    On(button(kCancelButton), UI::Clicked, [this](UI::GUIEvent&) {
        Clear();
        Show(false);
        return true;
    });
    for (int32_t key = 0; key < kDigitButtons; ++key) {
        // The key is captured by value, so each button keeps its own number. The ids run from
        // 310010 to 310020, the last being key 10, the double zero.
        On(button(kFirstDigit + key), UI::Clicked, [this, key](UI::GUIEvent&) {
            AddDigit(key);
            return false;
        });
    }
    On(checkA_.Get(), UI::CheckChanged,
       [this](UI::GUIEvent&) { return OnCheck(checkA_.Get(), checkB_.Get()); });
    On(checkB_.Get(), UI::CheckChanged,
       [this](UI::GUIEvent&) { return OnCheck(checkB_.Get(), checkA_.Get()); });
    // Checked again because the buttons were required after the first test.
    return !IsInert();
}

void CounterUI::Clear() {
    value_ = 0;
    ShowValue();
}

void CounterUI::SetCaption(const wchar_t* caption) {
    if (UI::IGUIElement* title = titleText_.Get()) title->SetText(caption);
}

void CounterUI::AddDigit(int32_t key) {
    value_ = PadValueAfterKey(value_, key, Cap());
    ShowValue();
}

int64_t CounterUI::Cap() const {
    // Read afresh at each key press, so a change in the player's money applies to the next digit;
    // without a player the cap is 0.
    const CPlayer* player = MainPlayer;
    if (mode_ == Deposit) return player ? player->money : 0;
    if (mode_ == Withdrawal) return player ? player->storage.money : 0;
    return std::numeric_limits<int32_t>::max();
}

void CounterUI::ShowValue() {
    if (UI::IGUIElement* text = valueText_.Get()) text->SetText(std::to_wstring(value_).c_str());
}

// The two boxes are a pair: one of them is always ticked, and a change of box starts the entry
// afresh.
bool CounterUI::OnCheck(UI::GUICheckBox* clicked, UI::GUICheckBox* other) {
    if (!clicked || !other) return true;
    // Ticking the second box unticks the first. If that raises CheckChanged again, the nested call
    // finds one box ticked and one clear, and does nothing.
    if (clicked->IsChecked() && other->IsChecked()) {
        other->SetChecked(false);
        Clear();
    } else if (!clicked->IsChecked() && !other->IsChecked()) {
        // Unticking the only ticked box puts the tick back and keeps the entered value.
        clicked->SetChecked(true);
    }
    return true;
}
