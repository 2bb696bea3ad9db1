/*
 * Runs the main player's own stall: an item moves from the hand to a pick, gets its price on the
 * pad and goes out as a request. PutItem locks the item and opens the pad; the pad answers through
 * SendAddItem or CancelPick, and both end in ClearSelection. The picked item, its bag position and
 * selectedSlot belong together and are set and reset as a group. Rows are drawn from the player's
 * stall record, and SendAddItem, Start and End send requests without setting its slots or its open
 * flag.
 */
#include "windows/items/stall_sell_ui.h"

#include <string>

#include "data/item_record.h"
#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "protocol/stall_request.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/stall_counter_ui.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/hand_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

// Null without a main player, which the callers treat as having no stall.
Stall* OwnStall() { return MainPlayer ? &MainPlayer->stall : nullptr; }

bool StallOpen() {
    const Stall* stall = OwnStall();
    return stall && stall->open != 0;
}

void Enable(UI::ElementRef<UI::IGUIElement>& ref, bool enable) {
    if (UI::IGUIElement* element = ref.Get()) element->SetEnable(enable);
}

}  // namespace

bool StallSellUI::Init() {
    if (!LoadLayout("StallSellUI.xml", kWindowId)) return false;
    Listen(GetFrame());
    KeepOnScreen();
    UI::IGUIElement* name = Require(nameBox_, kNameBox);
    UI::GUIListBox* list = Require(list_, kList);
    Require(removeButton_, kRemoveButton);
    Require(startButton_, kStartButton);
    Require(endButton_, kEndButton);
    for (int32_t i = 0; i < kRows; ++i) {
        Require(rows_[i].row, kFirstRow + i);
        Require(rows_[i].money, kFirstMoneyMarker + i);
        Require(rows_[i].bijou, kFirstBijouMarker + i);
        Require(rows_[i].cell, kFirstCell + i);
        Require(rows_[i].price, kFirstPrice + i);
    }
    UI::ElementRef<UI::IGUIElement> stretchRef;
    UI::IGUIElement* stretch = Require(stretchRef, "EditNameMid");
    // Below this point the elements are used without null tests, so the check has to come first.
    if (IsInert()) return false;
    stretch->OnScale(183.0f, 1.0f);
    Listen(name);
    list->SetTexture(nullptr);
    // The starting state of a closed stall; Refresh later sets both buttons from the record.
    startButton_.Get()->SetEnable(true);
    endButton_.Get()->SetEnable(false);
    for (int32_t i = 0; i < kRows; ++i) {
        StallRow& row = rows_[i];
        PrepareStallRow(row);
        for (UI::IGUIElement* hovered : {row.row.Get(), row.cell.Get()})
            On(hovered, UI::Hovered,
               [this, i](UI::GUIEvent& event) { return OnRowHovered(i, event.caller); });
        for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped}) {
            On(row.cell.Get(), kind, [this, i](UI::GUIEvent&) {
                PutItem(i);
                return true;
            });
        }
        // The row reports to this window, so its list hears of a click on it only from here.
        On(row.row.Get(), UI::ItemClicked, [this, i](UI::GUIEvent&) {
            if (UI::GUIListBox* rows = list_.Get()) rows->SetActive(i);
            PutItem(i);
            return true;
        });
    }
    // A bag item let go anywhere on a row (its price, its currency) goes in as onto its cell.
    const auto dropOnRow = [this](UI::GUIEvent& event) {
        // One handler serves all rows, so it finds the row from the caller: the row itself or a
        // direct child of it. Deeper elements do not match.
        for (int32_t i = 0; i < kRows; ++i) {
            const UI::IGUIElement* row = rows_[i].row.Get();
            if (row != nullptr && (event.caller == row || event.caller->parent == row)) return PutItem(i);
        }
        return false;
    };
    OnRows(list, UI::Dropped, dropOnRow);
    OnRowChildren(list, UI::Dropped, dropOnRow);
    // A held item let go on a button counts as a press of that button.
    for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped}) {
        On(removeButton_.Get(), kind, [this](UI::GUIEvent&) {
            RemoveItem();
            return true;
        });
        On(startButton_.Get(), kind, [this](UI::GUIEvent&) {
            Start();
            return true;
        });
        On(endButton_.Get(), kind, [this](UI::GUIEvent&) {
            End();
            return true;
        });
    }
    for (UI::IGUIElement* any : {GetFrame(), name, static_cast<UI::IGUIElement*>(list), removeButton_.Get(),
                                 startButton_.Get(), endButton_.Get()}) {
        On(any, UI::Left, [](UI::GUIEvent&) {
            HideStallTooltip();
            return false;
        });
    }
    for (StallRow& row : rows_) {
        for (UI::IGUIElement* left : {row.row.Get(), row.cell.Get()}) {
            On(left, UI::Left, [](UI::GUIEvent&) {
                HideStallTooltip();
                return false;
            });
        }
    }
    // Its close button closes through Show, which gives a picked item back and hides the pad.
    // The button has no id of its own: it answers as this very element, not by its id.
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(GetFrame()); frame && frame->GetCloseButton()) {
        Listen(frame->GetCloseButton());
        OnElement(frame->GetCloseButton(), UI::Clicked, [this](UI::GUIEvent&) {
            Show(false);
            return true;
        });
    }
    CloseOnEsc(GetFrame());
    return !IsInert();
}

void StallSellUI::Show(bool show) {
    GameWindowBase::Show(show);
    if (UI::IGUIElement* name = nameBox_.Get()) name->SetText(L"");
    // A pick left behind would keep its bag item locked with no pad to price or cancel it.
    if (!show && picked_) CancelPick();
    // Needed besides CancelPick, which hides the pad only for a pick that is still marked
    // ITEM_ON_STALL.
    if (!show) HidePad();
    if (show && g_pGUIManager && GetFrame()) g_pGUIManager->BringToTop(GetFrame());
}

void StallSellUI::Refresh() {
    ++refreshes_;
    const Stall* stall = OwnStall();
    const bool open = stall && stall->open != 0;
    Enable(startButton_, !open);
    Enable(endButton_, open);
    // Without a player each row is drawn from an empty slot, which clears it.
    for (int32_t i = 0; i < kRows; ++i)
        ShowStallRow(rows_[i], stall ? stall->slots[kStallPage * Stall::kSlotsPerPage + i] : StallSlot{});
}

// Only forgets the pick and leaves the item's state as it is, so a locked item stays locked. To
// give the item back, use CancelPick.
void StallSellUI::ClearSelection() {
    if (UI::GUIListBox* list = list_.Get()) list->SetActive(-1);
    picked_ = nullptr;
    pickedBag_ = -1;
    pickedBagSlot_ = -1;
    selectedSlot = -1;
}

void StallSellUI::OnStallClosed() {
    Refresh();
    ClearSelection();
    Show(false);
}

void StallSellUI::CancelPick() {
    if (picked_) {
        // The icon was drawn for the pick alone, and selectedSlot is still needed to find it, so
        // this comes before ClearSelection.
        if (selectedSlot >= 0 && selectedSlot < kRows) HideStallRowIcon(rows_[selectedSlot]);
        // Only the lock set by PutItem is undone; an item whose state has changed since then keeps
        // its new state.
        if (picked_->state == ITEM_ON_STALL) {
            if (MainPlayer != nullptr) MainPlayer->MarkBagsChanged();
            picked_->state = ITEM_FREE;
            if (StallCounterUI* pad = StallCounterUI::Find()) pad->Reset();
            HidePad();
            RefreshBags();
        }
    }
    ClearSelection();
    SetButtons(true);
}

void StallSellUI::SetButtons(bool enable) {
    // While the stall is open this does nothing, so cancelling a pick cannot enable Start or
    // Remove again.
    if (StallOpen()) return;
    Enable(startButton_, enable);
    Enable(removeButton_, enable);
}

void StallSellUI::RemoveItem() {
    Stall* stall = OwnStall();
    const int32_t row = ActiveRow();
    if (!stall || row < 0 || row >= kRows || !stall->slots[kStallPage * Stall::kSlotsPerPage + row].item)
        return;
    // The goods leave the local record first, and the server is asked only when that worked.
    if (!stall->RemoveItem(kStallPage, row)) return;
    auto request = MakeRequest<MsgStallDelItem>(MSG_STALLDELITEM);
    request.slot = row;
    request.page = kStallPage;
    SendRequest(request);
    Refresh();
    RefreshBags();
}

// True when the hand holds nothing usable, when the stall is open or when the item was picked;
// false for a bad row or an item that may not be sold.
bool StallSellUI::PutItem(int32_t row) {
    HandUI* hand = HandUI::Find();
    ItemRecord* item = hand ? hand->GetItem() : nullptr;
    if (!item || !item->base) return true;
    if (row < 0 || row >= kRows) return false;
    // Only an item from the bags that is free and has bind 0 can go on the stall. An item already
    // picked is ITEM_ON_STALL and fails here, so it cannot be put up twice.
    if (hand->GetSourceKind() != HandUI::BagItem || item->state != ITEM_FREE || item->bind != 0) return false;
    // An open stall takes no new goods: the player is told so, and the item stays in the hand.
    if (StallOpen()) {
        if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
            notices->AddMessage(PERSONAL_MSG_TRADE, L"请先解除摆摊");
        return true;
    }
    SetButtons(false);
    RemoveItem();
    picked_ = item;
    // The source is read while the hand still holds the item; hand->Clear() has to come later.
    pickedBag_ = hand->GetSourceIndex();
    pickedBagSlot_ = hand->GetSourceSlot();
    selectedSlot = row;
    // This is the lock that keeps the item from being picked again until CancelPick frees it.
    item->state = ITEM_ON_STALL;
    if (StallCounterUI* pad = StallCounterUI::Find()) {
        // Starts from 0, so the price of the previous item is not carried over.
        pad->Reset();
        pad->Show(true);
    }
    hand->Clear();
    RefreshBags();
    // Drawn last, because the Refresh inside RemoveItem redraws the rows from the record, which
    // does not hold the pick yet, and would wipe the icon.
    ShowStallRowIcon(rows_[row], *item);
    return true;
}

void StallSellUI::SendAddItem(int32_t money, int32_t bijou) {
    if (!picked_) return;
    // A negative price, or none in either currency, gives the item back instead of sending it.
    if (money < 0 || bijou < 0 || (money == 0 && bijou == 0)) {
        CancelPick();
        return;
    }
    auto request = MakeRequest<MsgStallAddItem>(MSG_STALLADDITEM);
    // The slot and bag position must be copied before ClearSelection sets them to -1.
    request.slot = selectedSlot;
    request.page = kStallPage;
    request.bag = pickedBag_;
    request.bagSlot = pickedBagSlot_;
    request.money = money;
    request.bijou = bijou;
    request.serial[0] = -1;
    request.serial[1] = -1;
    SendRequest(request);
    // The item keeps ITEM_ON_STALL after sending; with the pick forgotten, closing the window no
    // longer gives it back.
    ClearSelection();
    SetButtons(true);
}

// A name too long to send is refused before anything changes, so the box stays usable for a
// shorter one.
void StallSellUI::Start() {
    CPlayer* player = MainPlayer;
    UI::IGUIElement* name = nameBox_.Get();
    // Opening needs a standing player whose stall is not open yet; otherwise the press is ignored
    // without a notice.
    if (!player || !name || player->stall.open != 0 || player->state != STATE_STAND) return;
    const std::wstring title = name->GetText();
    // The longest title that passes has kNameLimit - 1 characters.
    if (title.size() >= kNameLimit) return;
    StallNotice("StartStall");
    AssignWideAndNarrow(title, player->stall);
    name->SetEnable(false);
    auto request = MakeRequest<MsgStall>(MSG_STALL);
    request.ownerId = player->GetID();
    request.open = 1;
    const std::u16string units = platform::WideToUtf16(title);
    // The copy has its own bound because the check above counts wchar_t: where that is 32 bits
    // wide, one character can become two UTF-16 units.
    for (size_t i = 0; i < units.size() && i < kNameLimit; ++i) request.title[i] = units[i];
    platform::CopyAnsiField(request.ownerName, sizeof request.ownerName, player->name);
    SendRequest(request);
    // Goods cannot be taken off while the stall is being opened or is open; End allows it again.
    Enable(removeButton_, false);
}

void StallSellUI::End() {
    CPlayer* player = MainPlayer;
    if (!player || player->stall.open == 0) return;
    StallNotice("EndStall");
    auto request = MakeRequest<MsgStall>(MSG_STALL);
    request.ownerId = player->GetID();
    request.open = 0;
    SendRequest(request);
    Enable(nameBox_, true);
    // Set directly because SetButtons does nothing while the record still says open, and this
    // method does not change that flag.
    Enable(removeButton_, true);
}

bool StallSellUI::OnRowHovered(int32_t row, UI::IGUIElement* caller) {
    const Stall* stall = OwnStall();
    if (!stall) return false;
    return ShowStallTooltip(stall->slots[kStallPage * Stall::kSlotsPerPage + row], caller);
}

int32_t StallSellUI::ActiveRow() const {
    const UI::GUIListBox* list = list_.Get();
    // Without a list this is -1, the same as no selection, and RemoveItem rejects it.
    return list ? list->GetActive() : -1;
}

void StallSellUI::HidePad() {
    if (StallCounterUI* pad = StallCounterUI::Find(); pad && pad->IsShown()) {
        // The base Show is called by name, so the pad's own override does not run; a pad already
        // hidden is left alone.
        pad->GameWindowBase::Show(false);
        if (g_pGUIManager && pad->GetFrame()) g_pGUIManager->BringToTop(pad->GetFrame());
    }
}
