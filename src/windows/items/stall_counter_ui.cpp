/*
 * Keeps one number in step with its text and hands it to StallSellUI as a price in one of two
 * currencies. The digit, maximum and back buttons all go through SetValue. OK runs Confirm, which
 * has StallSellUI send or cancel its pick, while close and cancel hide the pad and cancel the
 * pick. The pad never holds the item itself; that stays with StallSellUI.
 */
#include "windows/items/stall_counter_ui.h"

#include <string>

#include "state/engine_handles.h"
#include "ui/gui_check_box.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "windows/items/counter_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/services/close_on_esc.h"

bool StallCounterUI::Init() {
    if (!LoadLayout("StallCounterUI.xml", kWindowId)) return false;
    Listen(GetFrame());
    KeepOnScreen();
    Require(valueText_, kValueText);
    UI::GUICheckBox* money = Require(moneyCheck_, kMoneyCheck);
    Require(bijouCheck_, kBijouCheck);
    UI::ElementRef<UI::IGUIElement> stretchRef;
    UI::IGUIElement* stretch = Require(stretchRef, "EditNameMid");
    if (IsInert()) return false;
    stretch->OnScale(112.0f, 1.0f);
    // Ticked before the CheckChanged handlers are attached, so OnCheck does not run for this first
    // choice.
    money->SetChecked(true);

    const auto button = [this](int32_t id) {
        UI::ElementRef<UI::IGUIElement> ref;
        return Require(ref, id);
    };
    UI::IGUIElement* close = button(kCloseButton);
    CloseOnEsc(GetFrame(), close);
    On(close, UI::Clicked, [this](UI::GUIEvent&) {
        Hide();
        if (StallSellUI* stall = StallSellUI::Find()) stall->CancelPick();
        return true;
    });
    On(button(kMaxButton), UI::Clicked, [this](UI::GUIEvent&) {
        SetValue(kMaxPrice);
        return true;
    });
    On(button(kBackButton), UI::Clicked, [this](UI::GUIEvent&) {
        // Integer division drops the last digit: 1234 becomes 123, and 7 becomes 0.
        SetValue(value_ / 10);
        return true;
    });
    On(button(kOkButton), UI::Clicked, [this](UI::GUIEvent&) {
        Confirm();
        return true;
    });
    On(button(kCancelButton), UI::Clicked, [this](UI::GUIEvent&) {
        Hide();
        if (StallSellUI* stall = StallSellUI::Find()) stall->CancelPick();
        return true;
    });
    // Ids 330010 to 330020 stand for keys 0 to 10.
    for (int32_t key = 0; key < kKeys; ++key) {
        On(button(kFirstKey + key), UI::Clicked, [this, key](UI::GUIEvent&) {
            AddKey(key);
            return true;
        });
    }
    On(moneyCheck_.Get(), UI::CheckChanged,
       [this](UI::GUIEvent&) { return OnCheck(moneyCheck_.Get(), bijouCheck_.Get()); });
    On(bijouCheck_.Get(), UI::CheckChanged,
       [this](UI::GUIEvent&) { return OnCheck(bijouCheck_.Get(), moneyCheck_.Get()); });
    return !IsInert();
}

void StallCounterUI::Show(bool show) {
    GameWindowBase::Show(show);
    if (show && g_pGUIManager && GetFrame()) g_pGUIManager->BringToTop(GetFrame());
}

// No cap is applied here; a caller has to pass a value already within kMaxPrice, as AddKey does by
// giving the cap to PadValueAfterKey.
void StallCounterUI::SetValue(int32_t value) {
    value_ = value;
    if (UI::IGUIElement* text = valueText_.Get()) text->SetText(std::to_wstring(value_).c_str());
}

void StallCounterUI::AddKey(int32_t key) {
    if (key < 0 || key >= kKeys) return;
    SetValue(PadValueAfterKey(value_, key, kMaxPrice));
}

bool StallCounterUI::IsMoney() const {
    const UI::GUICheckBox* money = moneyCheck_.Get();
    // A missing Money box counts as Money.
    return money == nullptr || money->IsChecked();
}

void StallCounterUI::Hide() {
    GameWindowBase::Show(false);
    if (g_pGUIManager && GetFrame()) g_pGUIManager->BringToTop(GetFrame());
}

// A price sends the pick; no price gives the item back. The pad closes either way.
void StallCounterUI::Confirm() {
    StallSellUI* stall = StallSellUI::Find();
    if (stall && stall->HasPick()) {
        // Exactly one of the two prices is set: 500 with Money ticked goes out as (500, 0), with
        // Bijou ticked as (0, 500).
        if (value_ > 0) {
            if (IsMoney())
                stall->SendAddItem(value_, 0);
            else
                stall->SendAddItem(0, value_);
            stall->ClearSelection();
            stall->SetButtons(true);
        } else {
            stall->CancelPick();
        }
    }
    Hide();
}

// The two boxes are one choice: ticking one unticks the other and starts the price afresh, and
// the only ticked box cannot be unticked.
bool StallCounterUI::OnCheck(UI::GUICheckBox* clicked, UI::GUICheckBox* other) {
    if (!clicked || !other) return true;
    // Both ticked means the player has just ticked the second box; neither ticked means he has
    // just unticked the only one. Should SetChecked raise CheckChanged again, the nested call
    // finds one box ticked and one not, and does nothing.
    if (clicked->IsChecked() && other->IsChecked()) {
        other->SetChecked(false);
        Reset();
    } else if (!clicked->IsChecked() && !other->IsChecked()) {
        clicked->SetChecked(true);
    }
    return true;
}
