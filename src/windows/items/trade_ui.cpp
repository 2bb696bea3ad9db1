#include "windows/items/trade_ui.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "platform/win/virtual_keys.h"
#include "protocol/log_print.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "protocol/trade_add_item_request.h"
#include "protocol/trade_offer_requests.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/color.h"
#include "ui/gui_button.h"
#include "ui/gui_edit.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/hand_ui.h"
#include "windows/services/shortcut_icon.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"
#include "world/target_request_senders.h"
#include "world/trade.h"

namespace {

constexpr uint32_t kLockOperation = 2;
constexpr uint32_t kCancelOperation = 4;
// The trace of an item freed by a take-back, in UTF-8, so that the log reads as text.
constexpr char kTakeBackUnlock[] = "非安全解锁";

std::string_view FieldText(const char* field, size_t size) {
    return std::string_view(field, strnlen(field, size));
}

void AddTradeNotice(const char* key) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_TRADE, TextTable::Instance()->GetMessage(key));
}

void SetElementText(UI::IGUIElement* element, const std::wstring& text) {
    if (element) element->SetText(text.c_str());
}

// The item's icon on a slot's first child: its cell, on the texture the item names or the
// shared icon sheet.
void ShowSlotItem(UI::GUIButton& slot, const ItemRecord& item) {
    if (item.count != 1) {
        slot.SetImageColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        slot.SetText(std::to_wstring(item.count).c_str());
    }
    UI::IGUIElement* icon = slot.GetChild(0);
    if (!icon) return;
    shortcut::ShowItem(icon, *item.base, shortcut::IconSheet());
    icon->SetVisible(true);
}

// The typed amount as a whole number of the purse's range: text that is no number reads 0, and a
// number past the 32-bit range keeps its sign at the range's end, which is past any balance.
int64_t TypedAmount(const UI::GUIEdit* entry) {
    if (!entry) return 0;
    errno = 0;
    const long long value = std::wcstoll(entry->text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return static_cast<int64_t>(INT32_MAX) + 1;
    if (value < INT32_MIN) return static_cast<int64_t>(INT32_MIN) - 1;
    return value;
}

}  // namespace

bool TradeUI::Init() {
    if (!LoadLayout("TradeUI.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    if (UI::IGUIElement* close = Require(closeButton_, "CloseBtn")) {
        Listen(close);
        CloseOnEsc(GetFrame(), close);
    }
    Listen(Require(lockButton_, kLockButton));
    Listen(Require(cancelButton_, kCancelButton));
    for (int32_t i = 0; i < kSlots; ++i) {
        Listen(Require(ownSlots_[i], kFirstOwnSlot + i));
        Listen(Require(partnerSlots_[i], kFirstPartnerSlot + i));
    }
    Listen(Require(moneyEntry_, kMoneyEntry));
    Listen(Require(bijouEntry_, kBijouEntry));
    Require(partnerMoney_, kPartnerMoney);
    Require(partnerBijou_, kPartnerBijou);
    Require(ownName_, kOwnName);
    Require(partnerName_, kPartnerName);
    Require(ownLock_, "Lock_L");
    Require(partnerLock_, "Lock_R");
    if (IsInert()) return false;
    if (auto* frame = dynamic_cast<UI::GUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) {
            frameClose_ = UI::ElementRef<UI::IGUIElement>(close);
            Listen(close);
        }

    window->SetResponseMouse(false);
    window->SetEnable(true);
    for (UI::IGUIElement* amount :
         {static_cast<UI::IGUIElement*>(moneyEntry_.Get()), static_cast<UI::IGUIElement*>(bijouEntry_.Get()),
          static_cast<UI::IGUIElement*>(partnerMoney_.Get()),
          static_cast<UI::IGUIElement*>(partnerBijou_.Get())})
        amount->SetTextOffset(UI::GUIRect{0.0f, 0.0f, 5.0f, 0.0f});
    moneyEntry_.Get()->SetClipboardWindow(g_hMainWnd);
    bijouEntry_.Get()->SetClipboardWindow(g_hMainWnd);
    for (UI::GUIText* name : {ownName_.Get(), partnerName_.Get()}) {
        name->SetTexture(nullptr);
        name->textFormat = 1;
    }
    for (UI::IGUIElement* lock : {ownLock_.Get(), partnerLock_.Get()}) {
        lock->SetResponseMouse(false);
        lock->SetVisible(false);
    }
    window->GetTopLevel()->UpdateRenderBuffer();
    AnswerNotices();
    return true;
}

UI::GUIButton* TradeUI::GetOwnSlot(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? ownSlots_[slot].Get() : nullptr;
}

UI::GUIButton* TradeUI::GetPartnerSlot(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? partnerSlots_[slot].Get() : nullptr;
}

void TradeUI::AnswerNotices() {
    for (const int32_t first : {kFirstOwnSlot, kFirstPartnerSlot})
        OnIds(first, kSlots, UI::Hovered, [this](UI::GUIEvent& event) {
            ShowTooltip(event.caller, event.caller->GetID());
            return true;
        });
    // Leaving any of the window's elements, the frame's close button among them, ends the item's
    // tooltip and climbs on.
    const auto hideTooltip = [](UI::GUIEvent&) {
        HideItemTooltip();
        return false;
    };
    OnIds(kWindow, kPartnerBijou - kWindow + 1, UI::Left, hideTooltip);
    OnElement(closeButton_.Get(), UI::Left, hideTooltip);
    OnElement(frameClose_.Get(), UI::Left, hideTooltip);
    // A press, a drag's start and a drop all act as a click. The frame's own close button has no
    // id of its own: it closes as the close button does.
    const auto cancel = [this](UI::GUIEvent&) { return SendOperation(kCancelOperation); };
    for (const UI::GUIEventKind kind : {UI::Clicked, UI::DragBegin, UI::Dropped}) {
        OnElement(frameClose_.Get(), kind, cancel);
        OnElement(lockButton_.Get(), kind, [this](UI::GUIEvent&) {
            OfferTypedAmounts(true);
            return SendOperation(kLockOperation);
        });
        OnElement(cancelButton_.Get(), kind, cancel);
        OnElement(closeButton_.Get(), kind, cancel);
        OnIds(kFirstOwnSlot, kSlots, kind, [this](UI::GUIEvent& event) {
            PutCursorItem(event.caller->GetID() - kFirstOwnSlot);
            return true;
        });
    }
    OnIds(kFirstOwnSlot, kSlots, UI::RClicked, [this](UI::GUIEvent& event) {
        TakeBack(event.caller->GetID() - kFirstOwnSlot);
        return false;
    });
    // Every change of a box's text notifies; the amount waits until the player is done typing.
    OnElement(moneyEntry_.Get(), UI::EditEnter, [this](UI::GUIEvent&) {
        moneyTyped_ = true;
        return false;
    });
    OnElement(bijouEntry_.Get(), UI::EditEnter, [this](UI::GUIEvent&) {
        bijouTyped_ = true;
        return false;
    });
    // A box passes Enter on to the window; the focused box's amount is offered.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        if (event.type != UI::GUIEventKey || event.keyCode != platform::VK_RETURN) return std::nullopt;
        for (const bool bijou : {false, true}) {
            const UI::GUIEdit* entry = bijou ? bijouEntry_.Get() : moneyEntry_.Get();
            if (entry && entry->IsFocused()) EnterAmount(bijou);
        }
        return std::nullopt;
    });
}

void TradeUI::OfferTypedAmounts(bool evenWhileFocused) {
    if (!IsShown()) return;
    for (const bool bijou : {false, true}) {
        const UI::GUIEdit* entry = bijou ? bijouEntry_.Get() : moneyEntry_.Get();
        const bool typed = bijou ? bijouTyped_ : moneyTyped_;
        if (typed && entry && (evenWhileFocused || !entry->IsFocused())) EnterAmount(bijou);
    }
}

void TradeUI::ShowTooltip(UI::IGUIElement* slot, int32_t id) {
    if (!MainPlayer) return;
    const Trade* trade = nullptr;
    int32_t index = -1;
    if (id >= kFirstOwnSlot && id < kFirstOwnSlot + kSlots) {
        trade = &MainPlayer->trade;
        index = id - kFirstOwnSlot;
    } else if (CPlayer* partner = MainPlayer->trade.Partner();
               partner && id >= kFirstPartnerSlot && id < kFirstPartnerSlot + kSlots) {
        trade = &partner->trade;
        index = id - kFirstPartnerSlot;
    }
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (!trade || !tooltip) return;
    const ItemRecord* item = trade->items[index];
    if (!item || !item->base) return;
    tooltip->ShowBeside(item, false, 0, *slot);
}

bool TradeUI::SendOperation(uint32_t operation) {
    const CPlayer* partner = MainPlayer ? MainPlayer->trade.Partner() : nullptr;
    if (!partner) return false;
    SendTradeOperation(static_cast<uint32_t>(partner->GetID()),
                       FieldText(partner->name, sizeof partner->name), operation);
    return true;
}

void TradeUI::SendCancel() { SendOperation(kCancelOperation); }

void TradeUI::PutCursorItem(int32_t slot) {
    HandUI* hand = HandUI::Find();
    if (!MainPlayer || !hand || !hand->IsHolding() || hand->GetSourceKind() != HandUI::BagItem) return;
    ItemRecord* item = hand->GetItem();
    if (!item || !item->base) return;
    Trade& trade = MainPlayer->trade;
    if (!trade.PutItem(item, slot)) {
        AddTradeNotice("CanNotTrade");
        return;
    }
    if (UI::GUIButton* button = GetOwnSlot(slot)) ShowSlotItem(*button, *item);
    MsgTradeAddItem request = MakeRequest<MsgTradeAddItem>(MSG_TRADE_ADDITEM);
    request.playerId = MainPlayer->GetID();
    request.tradeSlot = slot;
    request.bag = hand->GetSourceIndex();
    request.slot = hand->GetSourceSlot();
    platform::CopyAnsiField(request.name, sizeof request.name,
                            FieldText(MainPlayer->name, sizeof MainPlayer->name));
    SendRequest(request);
    hand->Clear();
    Refresh();
    RefreshBags();
}

void TradeUI::TakeBack(int32_t slot) {
    if (!MainPlayer || slot < 0 || slot >= kSlots) return;
    Trade& trade = MainPlayer->trade;
    ItemRecord* item = trade.items[slot];
    if (!item || item->state != Trade::kOffered) return;
    item->state = 0;
    LogPrint("TradeUI Line %d %s", __LINE__, kTakeBackUnlock);
    trade.items[slot] = nullptr;
    --trade.itemCount;
    // Taking goods back unlocks both sides, as any change of the offer does.
    trade.state = Trade::kStateChanged;
    if (CPlayer* partner = trade.Partner()) partner->trade.state = Trade::kStateChanged;
    MsgTradeRemoveItem request = MakeRequest<MsgTradeRemoveItem>(MSG_TRADE_REMOVEITEM);
    request.playerId = MainPlayer->GetID();
    request.tradeSlot = slot;
    platform::CopyAnsiField(request.name, sizeof request.name,
                            FieldText(MainPlayer->name, sizeof MainPlayer->name));
    SendRequest(request);
    Refresh();
    RefreshBags();
}

void TradeUI::EnterAmount(bool bijou) {
    UI::GUIEdit* entry = bijou ? bijouEntry_.Get() : moneyEntry_.Get();
    if (!MainPlayer || !entry) return;
    (bijou ? bijouTyped_ : moneyTyped_) = false;
    Trade& trade = MainPlayer->trade;
    const int64_t typed = TypedAmount(entry);
    const int32_t balance = bijou ? MainPlayer->bijou : MainPlayer->money;
    int32_t offered = 0;
    if (typed > balance) {
        AddTradeNotice(bijou ? "NotEnoughBijou" : "NotEnoughMoney");
    } else if (typed > 0) {
        offered = static_cast<int32_t>(typed);
    }
    // Nothing below zero is ever offered: a negative or refused amount leaves the box empty.
    if (offered == 0) entry->SetText(L"");
    if (bijou)
        trade.SetBijou(offered);
    else
        trade.SetMoney(offered);
    SendMoney();
    Refresh();
}

void TradeUI::SendMoney() {
    if (!MainPlayer || MainPlayer->trade.changed == 0) return;
    const Trade& trade = MainPlayer->trade;
    MsgTradeMoney request = MakeRequest<MsgTradeMoney>(MSG_TRADE_MONEY);
    request.playerId = MainPlayer->GetID();
    request.money = trade.money;
    request.bijou = trade.bijou;
    platform::CopyAnsiField(request.name, sizeof request.name,
                            FieldText(MainPlayer->name, sizeof MainPlayer->name));
    SendRequest(request);
    MainPlayer->trade.changed = 0;
}

void TradeUI::OnObjectRemoved() {
    if (!IsShown() || (MainPlayer && MainPlayer->trade.HasPartner())) return;
    ClearAmounts();
    Show(false);
    RefreshBags();
}

void TradeUI::OnMainPlayerDied() {
    if (MainPlayer && MainPlayer->trade.state != 0) SendCancel();
}

void TradeUI::OnSceneLeft() {
    if (MainPlayer && MainPlayer->trade.state != 0) SendCancel();
}

void TradeUI::OnConnectionLost() {
    if (!MainPlayer || (!MainPlayer->trade.HasPartner() && !IsShown())) return;
    MainPlayer->trade.Cancel();
    ClearAmounts();
    Show(false);
    RefreshBags();
}

void TradeUI::ClearAmounts() {
    if (UI::GUIEdit* money = moneyEntry_.Get()) money->SetText(L"");
    if (UI::GUIEdit* bijou = bijouEntry_.Get()) bijou->SetText(L"");
    moneyTyped_ = bijouTyped_ = false;
}

void TradeUI::DrawSide(const CPlayer* player,
                       const std::array<UI::ElementRef<UI::GUIButton>, kSlots>& slots) {
    for (int32_t i = 0; i < kSlots; ++i) {
        UI::GUIButton* slot = slots[i].Get();
        if (!slot) continue;
        if (UI::IGUIElement* icon = slot->GetChild(0)) icon->SetVisible(false);
        slot->SetText(L"");
        const ItemRecord* item = player ? player->trade.items[i] : nullptr;
        if (item && item->base) ShowSlotItem(*slot, *item);
    }
}

void TradeUI::Refresh() {
    ++refreshes_;
    if (IsInert() || !GetFrame() || !MainPlayer) return;
    const Trade& own = MainPlayer->trade;
    DrawSide(MainPlayer, ownSlots_);
    const CPlayer* partner = own.Partner();
    DrawSide(partner, partnerSlots_);
    if (partner) {
        std::wstring name = platform::AnsiToWideText(FieldText(partner->name, sizeof partner->name));
        if (name.size() > kShownNameLength) name.resize(kShownNameLength);
        SetElementText(partnerName_.Get(), name);
        SetElementText(partnerMoney_.Get(), std::to_wstring(partner->trade.money));
        SetElementText(partnerBijou_.Get(), std::to_wstring(partner->trade.bijou));
        partnerLock_.Get()->SetVisible(partner->trade.state == Trade::kStateLocked);
    } else {
        // A partner who left takes his name and amounts with him.
        for (UI::GUIText* text : {partnerName_.Get(), partnerMoney_.Get(), partnerBijou_.Get()})
            SetElementText(text, L"");
        partnerLock_.Get()->SetVisible(false);
    }
    SetElementText(ownName_.Get(),
                   platform::AnsiToWideText(FieldText(MainPlayer->name, sizeof MainPlayer->name)));
    ownLock_.Get()->SetVisible(own.state == Trade::kStateLocked);
    GetFrame()->GetTopLevel()->UpdateRenderBuffer();
}
