/*
 * Draws another player's stall from the record held in that player's object and turns a chosen row
 * into a purchase request. The seller is kept as an ObjectRef and resolved afresh at each use, so
 * the methods have to cope with a seller who is gone. Buy either sends the request at once or
 * parks it in pendingPurchase with the price shown; TakeConfirmedPurchase hands it out later if
 * the slot still matches. World events drop a parked purchase that no longer fits, then redraw or
 * hide the window.
 */
#include "windows/items/stall_buy_ui.h"

#include <string>
#include <utility>

#include "data/item_record.h"
#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/main_module_state.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/gui_window.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/message_box_ui.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

// The bags take the whole stack: an empty slot, else room enough in stacks of the same item.
bool BagsTake(const CPlayer& player, const ItemRecord& item) {
    // A free slot holds the stack whatever its count, so the partial stacks need no look.
    if (player.CountFreeBagSlots() > 0) return true;
    int64_t room = 0;
    // Room adds up over all bags: for 30 units, stacks with room for 12 and 20 give 32 and pass,
    // while 12 and 10 give 22 and fail.
    for (const Bag& bag : player.bags) room += bag.GetStackRoom(item);
    return room >= item.count;
}

}  // namespace

bool StallBuyUI::Init() {
    if (!LoadLayout("StallBuyUI.xml", kWindowId)) return false;
    Listen(GetFrame());
    KeepOnScreen();
    UI::IGUIElement* name = Require(nameBox_, kNameBox);
    UI::GUIListBox* list = Require(list_, kList);
    // These three are needed only while Init wires them, so their references stay local instead of
    // becoming members.
    UI::ElementRef<UI::IGUIElement> buyRef, closeRef, stretchRef;
    UI::IGUIElement* buy = Require(buyRef, kBuyButton);
    UI::IGUIElement* close = Require(closeRef, kCloseButton);
    UI::IGUIElement* stretch = Require(stretchRef, "EditNameMid");
    // Ids run on from each base: row 2 is element 340012, its cell 340042 and its price 340052.
    for (int32_t i = 0; i < kRows; ++i) {
        Require(rows_[i].row, kFirstRow + i);
        Require(rows_[i].money, kFirstMoneyMarker + i);
        Require(rows_[i].bijou, kFirstBijouMarker + i);
        Require(rows_[i].cell, kFirstCell + i);
        Require(rows_[i].price, kFirstPrice + i);
    }
    // The code below uses the required elements without null tests, so it must stay behind this
    // check.
    if (IsInert()) return false;
    stretch->OnScale(183.0f, 1.0f);
    Listen(name);
    Listen(list);
    list->SetTexture(nullptr);
    const auto hideTooltip = [](UI::GUIEvent&) {
        HideStallTooltip();
        return false;
    };
    for (int32_t i = 0; i < kRows; ++i) {
        StallRow& row = rows_[i];
        PrepareStallRow(row);
        for (UI::IGUIElement* hovered : {row.row.Get(), row.cell.Get()}) {
            // The handler outlives the loop, so it keeps its own copy of i.
            On(hovered, UI::Hovered,
               [this, i](UI::GUIEvent& event) { return OnRowHovered(i, event.caller); });
            On(hovered, UI::Left, hideTooltip);
        }
        // The row reports to this window, so its list hears of a click on it only from here.
        On(row.row.Get(), UI::ItemClicked, [this, i](UI::GUIEvent&) {
            if (UI::GUIListBox* rows = list_.Get()) rows->SetActive(i);
            return true;
        });
    }
    On(buy, UI::Clicked, [this](UI::GUIEvent&) {
        const UI::GUIListBox* rows = list_.Get();
        // The active row is read at the moment of the click; without a list, -1 goes in and Buy
        // turns it away.
        Buy(rows ? rows->GetActive() : -1);
        return true;
    });
    CloseOnEsc(GetFrame(), close);
    On(close, UI::Clicked, [this](UI::GUIEvent&) {
        // Close alone may leave the window up: while the seller is still the target, its Refresh
        // only redraws the emptied rows. Hence the Show after it.
        Close();
        Show(false);
        return true;
    });
    if (auto* window = dynamic_cast<UI::IGUIWindow*>(GetFrame()); window && window->GetCloseButton()) {
        On(window->GetCloseButton(), UI::Clicked, [this](UI::GUIEvent&) {
            Close();
            return true;
        });
    }
    // The cast gives the braced list a single element type; a GUIListBox pointer among IGUIElement
    // pointers would not compile.
    for (UI::IGUIElement* any : {GetFrame(), name, static_cast<UI::IGUIElement*>(list), buy, close})
        On(any, UI::Left, hideTooltip);
    return !IsInert();
}

// The name goes on showing as well as on hiding, so a Refresh has to follow Show(true) for the
// seller's name to appear.
void StallBuyUI::Show(bool show) {
    GameWindowBase::Show(show);
    if (UI::IGUIElement* name = nameBox_.Get()) name->SetText(L"");
}

void StallBuyUI::SetSeller(CPlayer* seller) { seller_ = ObjectRef::Of(seller); }

CPlayer* StallBuyUI::GetSeller() const { return GetMainModuleState().registry.ResolvePlayer(seller_); }

// Compares references instead of addresses, and a null player is not the seller even while none is
// set.
bool StallBuyUI::IsSeller(const CPlayer* player) const {
    return player != nullptr && ObjectRef::Of(player) == seller_;
}

// The order matters: the stall is emptied, then Refresh draws the empty rows while seller_ still
// resolves, and only then is the reference dropped. With the seller already gone, just the
// reference is reset.
void StallBuyUI::Close() {
    if (CPlayer* seller = GetSeller()) {
        seller->stall.Clear();
        Refresh();
    }
    seller_ = {};
}

void StallBuyUI::Refresh() {
    ++refreshes_;
    CPlayer* seller = GetSeller();
    const CPlayer* player = MainPlayer;
    // Losing the target is enough to hide the window, even with the seller still in the scene. The
    // rows keep their old contents then, as the return comes before the drawing.
    if (!seller || !player || player->GetTarget() != seller) {
        if (IsShown()) Show(false);
        return;
    }
    if (UI::IGUIElement* name = nameBox_.Get()) name->SetText(seller->stall.name.c_str());
    // With page 0 the index is just i, so rows 0 to 5 show slots 0 to 5.
    for (int32_t i = 0; i < kRows; ++i)
        ShowStallRow(rows_[i], seller->stall.slots[kStallPage * Stall::kSlotsPerPage + i]);
}

// The checks run from goods to money, Bijou and bag room, and the first that fails gives its
// notice and ends the purchase. A missing player or a row outside 0 to 5, such as -1 for no
// selection, ends it silently.
void StallBuyUI::Buy(int32_t row) {
    CPlayer* seller = GetSeller();
    CPlayer* player = MainPlayer;
    if (!seller || !player || row < 0 || row >= kRows) return;
    const StallSlot& slot = seller->stall.slots[kStallPage * Stall::kSlotsPerPage + row];
    if (!slot.item || !slot.item->base) {
        StallNotice("NoItem");
        return;
    }
    // An exact amount is enough: 500 Money buys goods priced 500.
    if (player->money < slot.money) {
        StallNotice("NotEnoughMoney");
        return;
    }
    if (player->bijou < slot.bijou) {
        StallNotice("NotEnoughBijou");
        return;
    }
    if (!BagsTake(*player, *slot.item)) {
        StallNotice("ItemFull");
        return;
    }
    auto request = MakeRequest<MsgStallBuyItem>(MSG_STALLBUYITEM);
    request.sellerId = seller->GetID();
    request.buyerId = player->GetID();
    platform::CopyAnsiField(request.sellerName, sizeof request.sellerName, seller->name);
    platform::CopyAnsiField(request.buyerName, sizeof request.buyerName, player->name);
    // The serial pair is the key by which TakeConfirmedPurchase later recognises the same item.
    request.itemKey[0] = slot.serial[0];
    request.itemKey[1] = slot.serial[1];
    request.page = kStallPage;
    request.slot = row;
    if (slot.bijou < 1) {
        SendRequest(request);
        return;
    }
    MessageBoxUI* box = MessageBoxUI::Find();
    if (!box) return;
    // The prices are copied because the slot can change while the box is open. A purchase still
    // waiting from before is replaced.
    pendingPurchase = PendingPurchase{request, slot.money, slot.bijou};
    box->Open(MSGBOX_STALL_BIJOU_PURCHASE, MSGBOX_OK_CANCEL,
              TextTable::Instance()->GetMessage("StallbyGold"));
}

// Unlike Close, this leaves the seller's stall record alone and only lets go of the reference.
void StallBuyUI::OnObjectRemoved(const ObjectRef& removed) {
    if (removed != seller_) return;
    seller_ = {};
    DropPendingPurchase();
    Show(false);
}

void StallBuyUI::OnStallClosed(const CPlayer& owner) {
    OnSellerStallChanged(&owner);
    Show(false);
}

void StallBuyUI::OnStallItemViewed(const StallItemViewed& viewed) {
    OnSellerStallChanged(&viewed.owner, viewed.page, viewed.slot);
    Refresh();
}

void StallBuyUI::OnStallItemSold(const StallItemSold& sold) {
    if (&sold.buyer != MainPlayer) OnSellerStallChanged(&sold.seller, sold.page, sold.slot);
    Refresh();
}

std::optional<MsgStallBuyItem> StallBuyUI::TakeConfirmedPurchase() {
    // Taken out before any check, so one confirmation yields at most one request, and a purchase
    // that fails the checks is used up too.
    const std::optional<PendingPurchase> purchase = std::exchange(pendingPurchase, std::nullopt);
    const CPlayer* seller = GetSeller();
    if (!purchase || !seller) return std::nullopt;
    const MsgStallBuyItem& request = purchase->request;
    if (request.page < 0 || request.page >= Stall::kPages || request.slot < 0 ||
        request.slot >= Stall::kSlotsPerPage)
        return std::nullopt;
    const StallSlot& slot = seller->stall.slots[request.page * Stall::kSlotsPerPage + request.slot];
    // All parts must still agree: if the box asked for 20 Bijou and the slot now says 25, nothing
    // is returned.
    if (!slot.item || !slot.item->base || slot.serial[0] != request.itemKey[0] ||
        slot.serial[1] != request.itemKey[1] || slot.money != purchase->money ||
        slot.bijou != purchase->bijou)
        return std::nullopt;
    return request;
}

void StallBuyUI::OnSellerStallChanged(const CPlayer* seller, int32_t page, int32_t slot) {
    if (!pendingPurchase || !IsSeller(seller)) return;
    const MsgStallBuyItem& asked = pendingPurchase->request;
    // A negative page means the whole stall. For a purchase waiting on page 0, slot 2, a change to
    // slot 3 leaves it, while a change to slot 2 or a closed stall drops it.
    if (page < 0 || (asked.page == page && asked.slot == slot)) DropPendingPurchase();
}

void StallBuyUI::DropPendingPurchase() {
    if (!pendingPurchase) return;
    pendingPurchase.reset();
    // The box still asks about the goods of a seller who is gone: an OK must buy nothing.
    MessageBoxUI* box = MessageBoxUI::Find();
    // The message box serves other questions too; when its code shows a different one, it stays
    // open untouched.
    if (!box || box->code != MSGBOX_STALL_BIJOU_PURCHASE) return;
    box->ClearAction();
    box->Show(false);
}

bool StallBuyUI::OnRowHovered(int32_t row, UI::IGUIElement* caller) {
    const CPlayer* seller = GetSeller();
    // The row comes from the loop in Init, so it needs no range check here.
    return seller && ShowStallTooltip(seller->stall.slots[kStallPage * Stall::kSlotsPerPage + row], caller);
}
