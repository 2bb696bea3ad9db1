#include "windows/items/storage_ui.h"

#include <algorithm>
#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "protocol/storage_item_request.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_tab_bar.h"
#include "ui/igui_manager.h"
#include "windows/items/counter_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/hand_ui.h"
#include "windows/services/shortcut_icon.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

// The money pad's modes as this window opens it.
constexpr int32_t kSaveMode = 0;
constexpr int32_t kTakeMode = 1;

std::string StorageIconSheet() { return sbase::GetLocalizationRoot() + "/UI/Texture/icon.rvo"; }

void SendStorageItem(int32_t storageSlot, int32_t bag, int32_t bagSlot, bool into, int32_t storage) {
    MsgStorageItem request = MakeRequest<MsgStorageItem>(MSG_STORAGE_ITEM);
    request.storageSlot = static_cast<int16_t>(storageSlot);
    request.bag = static_cast<int16_t>(bag);
    request.slot = static_cast<int16_t>(bagSlot);
    request.intoStorage = into ? 1 : 0;
    request.storage = static_cast<int16_t>(storage);
    SendRequest(request);
}

}  // namespace

StorageUI::StorageUI() : bond_(true, [this] { Show(false); }) {}

bool StorageUI::Init() {
    if (!LoadLayout("StorageUI.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    UI::ElementRef<UI::IGUIElement> saveButton;
    UI::ElementRef<UI::IGUIElement> takeButton;
    UI::ElementRef<UI::IGUIElement> editText;
    Require(saveButton, kSaveButton);
    Require(takeButton, kTakeButton);
    Require(moneyText_, kMoneyText);
    Require(editText, "StorageEditText");
    Require(tabs_, "StorBags");
    for (int32_t i = 0; i < kGridSlots; ++i) {
        Require(firstGrid_[i], kFirstGrid + i);
        Require(secondGrid_[i], kSecondGrid + i);
    }
    if (IsInert()) return false;
    KeepOnScreen();
    AnswerSecondGrid();
    AnswerNotices();
    CloseOnEsc(GetFrame());
    editText.Get()->OnScale(114.0f, 1.0f);
    ShowGridSize(firstGrid_, 0);
    ShowGridSize(secondGrid_, 0);
    window->GetTopLevel()->UpdateRenderBuffer();
    return true;
}

int32_t StorageUI::FirstGridSlot(const UI::IGUIElement* element) {
    const int32_t slot = element ? element->id - kFirstGrid : -1;
    return slot >= 0 && slot < kGridSlots ? slot : -1;
}

int32_t StorageUI::SecondGridSlot(const UI::IGUIElement* element) {
    const int32_t slot = element ? element->id - kSecondGrid : -1;
    return slot >= 0 && slot < kGridSlots ? slot : -1;
}

const ItemRecord* StorageUI::StoredItem(Storage& storage, int32_t slot) {
    const ItemRecord* item = storage.GetSlot(slot);
    return item && item->base ? item : nullptr;
}

void StorageUI::GiveWayToStall() {
    // The own stall deals with the bags alone: the warehouse gives way.
    if (StallSellUI* stall = StallSellUI::Find(); stall && stall->IsShown()) Show(false);
}

void StorageUI::AnswerNotices() {
    OnIds(kFirstGrid, kGridSlots, UI::Hovered, [this](UI::GUIEvent& event) {
        if (StallSellUI* stall = StallSellUI::Find(); stall && stall->IsShown()) {
            Show(false);
            return false;
        }
        if (!MainPlayer) return false;
        ShowTooltip(event.caller, StoredItem(MainPlayer->storage, FirstGridSlot(event.caller)));
        return true;
    });
    OnAny(UI::Hovered, [this](UI::GUIEvent&) {
        GiveWayToStall();
        return false;
    });
    OnAny(UI::Left, [](UI::GUIEvent&) {
        HideItemTooltip();
        return false;
    });
    for (UI::GUIEventKind kind : {UI::Clicked, UI::DragBegin}) {
        OnIds(kSaveButton, 1, kind, [this](UI::GUIEvent&) {
            OpenMoneyPad(kSaveMode, "StorageSave");
            return true;
        });
        OnIds(kTakeButton, 1, kind, [this](UI::GUIEvent&) {
            OpenMoneyPad(kTakeMode, "StorageLoad");
            return true;
        });
        OnIds(kFirstGrid, kGridSlots, kind,
              [this](UI::GUIEvent& event) { return OnPressedFirst(FirstGridSlot(event.caller)); });
    }
    OnIds(kFirstGrid, kGridSlots, UI::Dropped,
          [this](UI::GUIEvent& event) { return OnDroppedFirst(FirstGridSlot(event.caller)); });
    OnIds(kFirstGrid, kGridSlots, UI::RClicked, [](UI::GUIEvent& event) {
        const int32_t slot = FirstGridSlot(event.caller);
        if (!MainPlayer || !StoredItem(MainPlayer->storage, slot)) return false;
        SendStorageItem(slot, -1, -1, false, 0);
        return true;
    });
    OnElement(tabs_.Get(), UI::TabChanged, [this](UI::GUIEvent&) {
        shownStorage_ = tabs_.Get()->GetActiveTab() == 0 ? 0 : 1;
        Refresh();
        return true;
    });
}

// The second storage lends items to the bags only: nothing is put down on it, since a move
// there would name a slot of the first storage as one of the second.
void StorageUI::AnswerSecondGrid() {
    // While the second storage is hidden its slots answer as any other element.
    const auto slot = [this](UI::GUIEventKind kind, auto answer, bool otherwise) {
        OnIds(kSecondGrid, kGridSlots, kind, [this, answer, otherwise](UI::GUIEvent& event) {
            if (shownStorage_ == 0 || !MainPlayer) return otherwise;
            const int32_t k = SecondGridSlot(event.caller);
            return answer(k, StoredItem(MainPlayer->secondStorage, k), event);
        });
    };
    OnIds(kSecondGrid, kGridSlots, UI::Hovered, [this](UI::GUIEvent& event) {
        if (shownStorage_ == 0 || !MainPlayer) {
            GiveWayToStall();
            return false;
        }
        ShowTooltip(event.caller, StoredItem(MainPlayer->secondStorage, SecondGridSlot(event.caller)));
        return true;
    });
    for (UI::GUIEventKind kind : {UI::Clicked, UI::DragBegin})
        slot(
            kind,
            [this](int32_t k, const ItemRecord* item, UI::GUIEvent& event) {
                const HandUI* hand = HandUI::Find();
                if (item && hand && !hand->IsHolding()) Pick(HandUI::SecondStorageItem, k, event.caller);
                return true;
            },
            false);
    slot(
        UI::Dropped, [](int32_t, const ItemRecord*, UI::GUIEvent&) { return true; }, false);
    slot(
        UI::RClicked,
        [](int32_t k, const ItemRecord* item, UI::GUIEvent&) {
            if (item) SendStorageItem(k, -1, -1, false, 1);
            return true;
        },
        false);
}

bool StorageUI::OnPressedFirst(int32_t slot) {
    HandUI* hand = HandUI::Find();
    if (!hand || !MainPlayer) return true;
    if (!hand->IsHolding()) {
        if (StoredItem(MainPlayer->storage, slot))
            Pick(HandUI::FirstStorageItem, slot, firstGrid_[slot].Get());
        return true;
    }
    return OnDroppedFirst(slot);
}

bool StorageUI::OnDroppedFirst(int32_t slot) {
    HandUI* hand = HandUI::Find();
    if (!hand || !hand->GetItem()) return true;
    switch (hand->GetSourceKind()) {
        case HandUI::BagItem:
            StoreFromBag(slot);
            break;
        case HandUI::FirstStorageItem:
            SendStorageItem(hand->GetSourceIndex(), slot, -1, false, 0);
            hand->Clear();
            break;
        default:
            break;
    }
    return true;
}

void StorageUI::StoreFromBag(int32_t slot) {
    HandUI* hand = HandUI::Find();
    ItemRecord* item = hand ? hand->GetItem() : nullptr;
    if (!item || hand->GetSourceKind() != HandUI::BagItem || item->state != ITEM_FREE) return;
    item->state = ITEM_STORAGE_WAITING;
    SendStorageItem(slot, hand->GetSourceIndex(), hand->GetSourceSlot(), true, 0);
    hand->Clear();
}

void StorageUI::Pick(int32_t kind, int32_t slot, UI::IGUIElement* element) {
    HandUI* hand = HandUI::Find();
    Storage& storage = kind == HandUI::FirstStorageItem ? MainPlayer->storage : MainPlayer->secondStorage;
    hand->PickItem(-1, kind, storage.GetSlot(slot), slot);
    shortcut::PlaceCursorOver(*hand, element);
}

void StorageUI::ShowTooltip(const UI::IGUIElement* element, const ItemRecord* item) const {
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (!tooltip || !item) return;
    tooltip->RequestSplitHint();
    tooltip->ShowBeside(item, true, ItemViewUI::BasePrices, *element);
}

void StorageUI::OpenMoneyPad(int32_t mode, const char* captionKey) {
    CounterUI* pad = CounterUI::Find();
    if (!pad) return;
    pad->Clear();
    pad->SetMode(mode);
    pad->SetCaption(TextTable::Instance()->GetMessage(captionKey));
    pad->Show(true);
}

void StorageUI::SetBag1Size(int32_t slots) {
    bag1Size_ = slots;
    ShowGridSize(firstGrid_, slots);
}

void StorageUI::SetBag2Size(int32_t slots) {
    bag2Size_ = slots;
    ShowGridSize(secondGrid_, slots);
}

void StorageUI::ShowGridSize(std::array<UI::ElementRef<UI::IGUIElement>, kGridSlots>& grid, int32_t slots) {
    for (int32_t i = 0; i < kGridSlots; ++i)
        if (UI::IGUIElement* cell = grid[i].Get()) cell->SetVisible(i < slots);
}

void StorageUI::Refresh() {
    ++refreshes_;
    CPlayer* player = MainPlayer;
    if (IsInert() || !GetFrame() || !player) return;
    if (UI::IGUIElement* money = moneyText_.Get())
        money->SetText(std::to_wstring(player->storage.money).c_str());
    Storage& storage = shownStorage_ == 0 ? player->storage : player->secondStorage;
    auto& grid = shownStorage_ == 0 ? firstGrid_ : secondGrid_;
    const std::string sheet = StorageIconSheet();
    for (int32_t i = 0; i < kGridSlots; ++i) {
        UI::IGUIElement* cell = grid[i].Get();
        if (!cell) continue;
        UI::IGUIElement* icon = cell->GetChild(0);
        if (icon) icon->SetVisible(false);
        cell->SetText(L"");
        const ItemRecord* item = StoredItem(storage, i);
        if (!item) continue;
        if (item->count != 1) cell->SetText(std::to_wstring(item->count).c_str());
        if (icon) {
            shortcut::ShowItem(icon, *item->base, sheet);
            icon->SetVisible(true);
        }
    }
    GetFrame()->GetTopLevel()->UpdateRenderBuffer();
}
