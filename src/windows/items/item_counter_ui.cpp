/*
 * Runs the pad on which the player enters how many items to split off a stack. Open stores both
 * positions and the stack's count, the buttons change value_, and OK copies it to confirmed_ for
 * SendSplit, which reads both slots again before asking the server. OK and Cancel both send a
 * message first and then close the pad, which redraws the bags with the new item states.
 */
#include "windows/items/item_counter_ui.h"

#include <string>

#include "protocol/break_item_request.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "windows/items/counter_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/close_on_esc.h"
#include "world/bag.h"
#include "world/player.h"

bool ItemCounterUI::Init() {
    if (!LoadLayout("ItemCounterUI.xml", kWindowId)) return false;
    Listen(GetFrame());
    KeepOnScreen();
    Require(valueText_, kValueText);
    UI::ElementRef<UI::IGUIElement> editRef;
    UI::IGUIElement* edit = Require(editRef, "EditNameMid");
    // Must come before edit is used, as a missing element would leave nothing to scale.
    if (IsInert()) return false;
    edit->OnScale(112.0f, 1.0f);

    const auto button = [this](int32_t id) {
        UI::ElementRef<UI::IGUIElement> ref;
        return Require(ref, id);
    };
    On(button(kMaxButton), UI::Clicked, [this](UI::GUIEvent&) {
        // One item has to stay behind, so a stack of 20 gives 19.
        value_ = stackCount_ - 1;
        // A stack of one leaves nothing to split off; the text keeps what it showed.
        if (value_ >= 1) ShowValue();
        return true;
    });
    On(button(kBackButton), UI::Clicked, [this](UI::GUIEvent&) {
        // Whole division drops the last digit: 57 becomes 5, and 5 becomes 0.
        value_ /= 10;
        ShowValue();
        return true;
    });
    On(button(kOkButton), UI::Clicked, [this](UI::GUIEvent&) {
        confirmed_ = value_;
        SendSplit();
        Close();
        return true;
    });
    UI::IGUIElement* cancel = button(kCancelButton);
    CloseOnEsc(GetFrame(), cancel);
    On(cancel, UI::Clicked, [this](UI::GUIEvent&) {
        Abandon();
        Close();
        return true;
    });
    for (int32_t key = 0; key < kDigitButtons; ++key) {
        // The key is captured by value because the loop variable is gone by the time of a click.
        On(button(kFirstDigit + key), UI::Clicked, [this, key](UI::GUIEvent&) {
            AddDigit(key);
            return false;
        });
    }
    return !IsInert();
}

void ItemCounterUI::Open(int32_t sourceBag, int32_t sourceSlot, int32_t targetBag, int32_t targetSlot) {
    sourceBag_ = sourceBag;
    sourceSlot_ = sourceSlot;
    targetBag_ = targetBag;
    targetSlot_ = targetSlot;
    const ItemRecord* source = BagSlot(sourceBag, sourceSlot);
    stackCount_ = source ? source->count : 0;
    value_ = 0;
    ShowValue();
    Show(true);
}

void ItemCounterUI::AddDigit(int32_t key) {
    // The limit passed is one less than the stack, 19 for a stack of 20.
    value_ = PadValueAfterKey(value_, key, static_cast<int64_t>(stackCount_) - 1);
    ShowValue();
}

void ItemCounterUI::SendSplit() {
    ItemRecord* source = BagSlot(sourceBag_, sourceSlot_);
    ItemRecord* target = BagSlot(targetBag_, targetSlot_);
    // Tested against the slots as they are now, since they may have changed after Open. A value of
    // 0 falls through to Abandon.
    if (source && target && confirmed_ > 0 && confirmed_ < source->count && target->base == nullptr) {
        source->state = ITEM_MOVE_WAITING;
        target->state = ITEM_MOVE_WAITING;
        SendBreakItem(BREAK_ITEM_SPLIT, sourceBag_, sourceSlot_, targetBag_, targetSlot_, confirmed_);
        return;
    }
    Abandon();
}

void ItemCounterUI::Abandon() {
    ItemRecord* source = BagSlot(sourceBag_, sourceSlot_);
    // Only the split's own lock is lifted; a source in another state keeps it. The message goes
    // out either way.
    if (source && source->state == ITEM_MOVE_WAITING) source->state = ITEM_FREE;
    SendBreakItem(BREAK_ITEM_ABANDONED, sourceBag_, sourceSlot_);
}

void ItemCounterUI::Close() {
    Show(false);
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Refresh();
}

void ItemCounterUI::ShowValue() {
    if (UI::IGUIElement* text = valueText_.Get()) text->SetText(std::to_wstring(value_).c_str());
}

ItemRecord* ItemCounterUI::BagSlot(int32_t bag, int32_t slot) {
    CPlayer* player = MainPlayer;
    if (!player || bag < 0 || bag >= CPlayer::kBagCount) return nullptr;
    // Callers write the state straight into the record they get, so the bags are marked as changed
    // beforehand, even for a call that only reads.
    player->MarkBagsChanged();
    return player->bags[bag].GetSlot(slot);
}
