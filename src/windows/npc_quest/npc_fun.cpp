/*
 * Runs the dialog of a scripted NPC function, from the server's page to the player's answer.
 * SetOptions resets the dialog, fills the option list and has the layout's script draw it; the
 * handlers set up by AnswerNotices then record the ticked option, typed amounts and placed bag
 * items. Confirm gathers these into one request and hides the window. Placed items stay in the bag
 * and are only marked as in use, so each way of closing must go through Show(false), which frees
 * them again.
 */
#include "windows/npc_quest/npc_fun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>

#include "data/item_base.h"
#include "protocol/npc_fun_request.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/gui_check_box.h"
#include "ui/gui_manager.h"
#include "ui/ilua_system.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/hand_ui.h"
#include "windows/services/shortcut_icon.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

// memcpy reads the value at an offset that need not be aligned. The caller must have checked the
// message's length.
int32_t PageValue(const uint8_t* message, size_t offset) {
    int32_t value;
    std::memcpy(&value, message + offset, sizeof value);
    return value;
}

// Chunks run through the GUI's script host, which the layout's script filled. They carry
// integers only, so nothing a server sends becomes script text.
void RunNpcFunChunk(const char* chunk) {
    auto* gui = dynamic_cast<UI::GUIManager*>(g_pGUIManager);
    // Without a GUI manager of this type or a script system the chunk is dropped silently.
    if (ILUASystem* scripts = gui ? gui->GetScriptSystem() : nullptr) scripts->DoString(chunk);
}

}  // namespace

// Reads a typed amount of plain digits; -1 stands for no valid amount. Signs, spaces and empty
// text are refused. The limit of ten characters keeps the sum within 64 bits, and the last check
// narrows it: "2147483647" is accepted, "2147483648" gives -1.
int32_t NpcFunAmount(const std::wstring& text) {
    if (text.empty() || text.size() > 10) return -1;
    int64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return -1;
        value = value * 10 + (c - L'0');
    }
    return value <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(value) : -1;
}

bool CNpcFun::Init() {
    if (!LoadLayout("NpcFun.xml", "FirstWin")) return false;
    for (int32_t k = 0; k < kOptionBoxes; ++k) Require(optionBoxes_[k], kFirstOptionBox + k);
    for (int32_t k = 0; k < kItemSlots; ++k) {
        Require(markerBoxes_[k], kFirstMarkerBox + k);
        Require(itemSlots_[k], kFirstItemSlot + k);
    }
    Require(closeButton_, kCloseButton);
    Require(bijouEdit_, "BijouEditBox");
    Require(moneyEdit_, "MoneyEditBox");
    Require(numberEdit_, "NumEditBox");
    // The lines below use the elements without testing them, so this check has to stay ahead of
    // them.
    if (IsInert()) return false;
    for (auto& marker : markerBoxes_) marker.Get()->SetEnable(false);
    CloseOnEsc(GetFrame(), closeButton_.Get());
    for (auto* edit : {bijouEdit_.Get(), moneyEdit_.Get(), numberEdit_.Get()}) edit->SetVisible(false);
    KeepOnScreen();
    AnswerNotices();
    return true;
}

// Replaces the page shown. The last byte read is the flag at 92, so kPageSize must be at least 93.
// A short page is refused before Reset, which leaves the present page and its placed items alone.
bool CNpcFun::SetOptions(const uint8_t* message, size_t size) {
    if (message == nullptr || size < kPageSize) {
        sbase::LogMsg("NPC function page of %zu bytes, fewer than %zu; dropped", size, kPageSize);
        return false;
    }
    const int32_t npcId = PageValue(message, 4);
    const int32_t functionId = PageValue(message, 8);
    const uint8_t flag = message[92];
    Reset();
    functionId_ = functionId;
    bond_.Bind(GetMainModuleState().FindObjectByServerId(npcId));
    // Reset keeps chosenValues_, so its size tells the script how many answers came before this
    // page.
    const auto count = static_cast<int32_t>(chosenValues_.size());
    SetUI(functionId, count);
    for (int i = 0; i < kPageOptions; ++i) {
        const int32_t value = PageValue(message, 12 + 4 * static_cast<size_t>(i));
        // Zero values leave no gap: 5, 0, 7 become options 0 and 1, which the script below gets as
        // positions 1 and 2.
        if (value != 0) options_.push_back(NpcFunOption{functionId, npcId, value, flag});
    }
    // Four numbers of up to 11 characters, the name and the punctuation come to 64 characters, so
    // the call fits with its terminator.
    char chunk[96];
    for (size_t i = 0; i < options_.size(); ++i) {
        std::snprintf(chunk, sizeof chunk, "Set_NpcFun_Text(%d,%d,%d,%d)", options_[i].functionId, count,
                      static_cast<int32_t>(i + 1), options_[i].value);
        RunNpcFunChunk(chunk);
    }
    return true;
}

void CNpcFun::SetUI(int32_t functionId, int32_t count) {
    char chunk[64];
    std::snprintf(chunk, sizeof chunk, "Set_NpcFun_UI(%d,%d)", functionId, count);
    RunNpcFunChunk(chunk);
}

// Prepares for a new page. An index of -1 unticks whole rows, amounts go back to -1 as for invalid
// text, and needMessage_ makes the next Confirm ask the script first. The earlier answers in
// chosenValues_ are kept.
void CNpcFun::Reset() {
    options_.clear();
    scriptItems_.clear();
    currentOption_ = -1;
    haveMessageBox_ = 0;
    needMessage_ = 1;
    endMessage_ = 0;
    TickOnly(optionBoxes_.data(), kOptionBoxes, -1);
    TickOnly(markerBoxes_.data(), kItemSlots, -1);
    ReturnAllItems();
    bijouAmount_ = -1;
    moneyAmount_ = -1;
    numberAmount_ = -1;
}

void CNpcFun::TickOnly(UI::ElementRef<UI::GUICheckBox>* boxes, int32_t count, int32_t ticked) {
    for (int32_t k = 0; k < count; ++k)
        if (UI::GUICheckBox* box = boxes[k].Get()) box->SetChecked(k == ticked);
}

void CNpcFun::SendRequest(int32_t functionId, int32_t npcId) {
    MsgNpcFun request = MakeNpcFunRequest();
    request.npcId = npcId;
    request.functionId = functionId;
    // When more answers were given than the request can carry, the earliest ones are sent.
    const size_t sent = std::min(chosenValues_.size(), kSentValues);
    std::copy_n(chosenValues_.begin(), sent, request.values);
    ::SendRequest(request);
}

void CNpcFun::SendChoices(const NpcFunOption& option, bool withAmounts) const {
    MsgNpcFun request = MakeNpcFunRequest();
    request.npcId = option.npcId;
    request.functionId = option.functionId;
    const size_t sent = std::min(chosenValues_.size(), kSentValues);
    std::copy_n(chosenValues_.begin(), sent, request.values);
    // Bag and slot share one number: bag 2, slot 7 is sent as 207. This stays unambiguous as long
    // as slots are below 100. PutItem has already limited the index.
    for (const auto& [index, placed] : placedItems_) request.items[index] = placed.bag * 100 + placed.slot;
    if (withAmounts) {
        request.bijou = bijouAmount_;
        request.money = moneyAmount_;
        request.number = numberAmount_;
    }
    ::SendRequest(request);
}

// Answers the page, in up to two presses. The first runs the script's Set_MessageBox; if
// haveMessageBox_ is set afterwards, the press ends there and clears needMessage_, so that the
// next Confirm skips the script and sends.
void CNpcFun::Confirm() {
    const bool ticked = currentOption_ >= 0 && currentOption_ < static_cast<int32_t>(options_.size());
    if (needMessage_) {
        // Without a ticked option the script hears option 0's function, and a value nobody
        // chose yet is 0.
        const NpcFunOption none{};
        const NpcFunOption& shown = ticked ? options_[currentOption_] : options_.empty() ? none : options_[0];
        char chunk[96];
        std::snprintf(chunk, sizeof chunk, "Set_MessageBox(%d,%d,%d,%d)", shown.functionId,
                      static_cast<int32_t>(chosenValues_.size()),
                      chosenValues_.empty() ? 0 : chosenValues_.back(), ticked ? shown.value : 0);
        RunNpcFunChunk(chunk);
    }
    if (haveMessageBox_) {
        haveMessageBox_ = 0;
        needMessage_ = 0;
        return;
    }
    if (options_.empty()) return;
    if (currentOption_ == -1) {
        chosenValues_.push_back(0);
        // With endMessage_ set, the answer is still recorded and the window closes, but no request
        // goes out.
        if (!endMessage_) SendChoices(options_[0], false);
    } else if (ticked) {
        // Added before sending, so the request holds the present answer too: after an earlier 3,
        // choosing 5 sends 3, 5.
        chosenValues_.push_back(options_[currentOption_].value);
        if (!endMessage_) SendChoices(options_[currentOption_], true);
    } else {
        // A ticked box beyond the page's options names no option to answer with.
        sbase::LogMsg("NPC function: box %d ticked on a page of %zu options; nothing sent", currentOption_,
                      options_.size());
        return;
    }
    // Must follow SendChoices, because hiding empties placedItems_, from which the request takes
    // its items.
    Show(false);
}

std::array<int32_t, 2> CNpcFun::GetPlacedItem(int32_t index) const {
    const auto found = placedItems_.find(index);
    if (found == placedItems_.end()) return {-1, -1};
    return {found->second.bag, found->second.slot};
}

// Looks the item up anew from the stored bag and slot, so it returns whatever lies there now, or
// null without a player.
ItemRecord* CNpcFun::PlacedItem(int32_t index) const {
    const auto found = placedItems_.find(index);
    if (found == placedItems_.end() || !MainPlayer) return nullptr;
    return MainPlayer->GetBagItem(found->second.bag, found->second.slot);
}

// Frees only an item still marked for this dialog, since the bag slot may hold another one by now.
// The placement itself stays for the caller to erase.
void CNpcFun::GiveBack(int32_t index) {
    ItemRecord* item = PlacedItem(index);
    if (item && item->state == ITEM_IN_NPC_FUNCTION) item->state = ITEM_FREE;
}

// Puts the bag item held by the cursor into a slot. An empty hand counts as success; a bad index,
// an item from elsewhere or one not free is refused. The demand for a free item also keeps one
// item from lying in two slots.
bool CNpcFun::PutItem(int32_t index) {
    if (index < 0 || index >= kItemSlots) return false;
    HandUI* hand = HandUI::Find();
    if (!hand || !hand->IsHolding()) return true;
    ItemRecord* item = hand->GetItem();
    if (hand->GetSourceKind() != HandUI::BagItem || !item || !item->base || item->state != ITEM_FREE)
        return false;
    // The slot's former item has to be freed before its placement is overwritten, or it would stay
    // marked.
    GiveBack(index);
    placedItems_[index] = Placed{hand->GetSourceIndex(), hand->GetSourceSlot()};
    item->state = ITEM_IN_NPC_FUNCTION;
    // Cleared only after the source bag and slot were read from the hand above.
    hand->Clear();
    RefreshBags();
    if (UI::IGUIElement* slot = itemSlots_[index].Get())
        if (UI::IGUIElement* icon = slot->GetChild(0)) {
            shortcut::ShowItem(icon, *item->base, sbase::GetLocalizationRoot() + "/UI/Texture/icon.rvo");
            icon->SetVisible(true);
        }
    return true;
}

void CNpcFun::ClearSlotPicture(int32_t index) {
    UI::IGUIElement* slot = itemSlots_[index].Get();
    if (!slot) return;
    if (UI::IGUIElement* icon = slot->GetChild(0)) icon->SetVisible(false);
    slot->SetText(L"");
}

void CNpcFun::ClearItemSlot(int32_t index) {
    if (index < 0 || index >= kItemSlots) return;
    // GiveBack finds the item through the placement, so it must run before the erase.
    GiveBack(index);
    placedItems_.erase(index);
    RefreshBags();
    ClearSlotPicture(index);
}

// GiveBack leaves the map unchanged, so it can be called while looping over it; the map is cleared
// afterwards.
void CNpcFun::ReturnAllItems() {
    for (const auto& entry : placedItems_) GiveBack(entry.first);
    placedItems_.clear();
    for (int32_t k = 0; k < kItemSlots; ++k) ClearSlotPicture(k);
    RefreshBags();
}

void CNpcFun::Show(bool show) {
    if (!show) ReturnAllItems();
    GameWindowBase::Show(show);
}

void CNpcFun::Close() { Show(false); }

int32_t CNpcFun::ItemSlotOf(const UI::IGUIElement* element) const {
    // The null test keeps a missing element from matching a slot whose own reference is empty.
    for (int32_t k = 0; k < kItemSlots; ++k)
        if (element && itemSlots_[k].Get() == element) return k;
    return -1;
}

// The bond gets a callback that hides the window, which also returns the placed items.
CNpcFun::CNpcFun() : bond_(false, [this] { Show(false); }) {
    // A notice from no element (a released modal box, a drop on nothing) is answered as one from
    // an element the window does not know.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        if (IsInert() || event.type != UI::GUIEventGUI || event.caller) return std::nullopt;
        switch (event.guiKind) {
            case UI::Left:
                if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
                return true;
            case UI::Clicked:
            case UI::Dropped:
            case UI::DragBegin:
            case UI::WindowMoved:
                return false;
            default:
                return true;
        }
    });
}

void CNpcFun::AnswerNotices() {
    // The dialog takes every notice offered to it, of its own elements or not; only a move of
    // another window climbs on.
    for (int32_t k = 0; k < kItemSlots; ++k) {
        UI::IGUIElement* slot = itemSlots_[k].Get();
        OnElement(slot, UI::Hovered, [this](UI::GUIEvent& event) {
            ShowPlacedTooltip(event.caller);
            return true;
        });
        for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped})
            OnElement(slot, kind, [this, k](UI::GUIEvent&) {
                PutItem(k);
                return true;
            });
        OnElement(slot, UI::DragBegin, [this, k](UI::GUIEvent& event) {
            ItemRecord* item = PlacedItem(k);
            HandUI* hand = HandUI::Find();
            if (!item || !hand) return true;
            // Lifted with the kind NpcFunctionItem, which PutItem refuses, so the item can't be
            // dropped into another slot of this dialog. Its placement stays as it is.
            hand->PickItem(-1, HandUI::NpcFunctionItem, item, k);
            shortcut::PlaceCursorOver(*hand, event.caller);
            return true;
        });
    }
    // The handler runs long after this helper has returned, so it holds its own copy of the
    // action.
    const auto press = [this](int32_t id, auto action) {
        for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped})
            OnIds(id, 1, kind, [action](UI::GUIEvent&) {
                action();
                return true;
            });
    };
    press(kCloseButton, [this] { Close(); });
    press(kOkButton, [this] { Confirm(); });
    press(kCancelButton, [this] { Show(false); });
    for (int32_t k = 0; k < kOptionBoxes; ++k)
        OnElement(optionBoxes_[k].Get(), UI::CheckChanged, [this, k](UI::GUIEvent&) {
            currentOption_ = k;
            TickOnly(optionBoxes_.data(), kOptionBoxes, k);
            return true;
        });
    // Item slots write the same currentOption_ as the option boxes, so the latest change counts.
    // The index may lie beyond options_, which Confirm checks.
    for (int32_t k = 0; k < kItemSlots; ++k)
        OnElement(itemSlots_[k].Get(), UI::CheckChanged, [this, k](UI::GUIEvent&) {
            currentOption_ = k;
            TickOnly(markerBoxes_.data(), kItemSlots, k);
            return true;
        });
    // An amount changes only on Enter; text typed without it leaves the former amount, and invalid
    // text sets -1.
    const auto edit = [this](UI::IGUIElement* box, int32_t* amount) {
        OnElement(box, UI::EditEnter, [amount](UI::GUIEvent& event) {
            *amount = NpcFunAmount(event.caller->GetText());
            return true;
        });
    };
    edit(bijouEdit_.Get(), &bijouAmount_);
    edit(moneyEdit_.Get(), &moneyAmount_);
    edit(numberEdit_.Get(), &numberAmount_);
    OnAny(UI::Left, [](UI::GUIEvent&) {
        if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
        return true;
    });
    OnAny(UI::WindowMoved, [](UI::GUIEvent&) { return false; });
    OnRest([](UI::GUIEvent&) { return true; });
}

// A null or unknown caller gives slot -1 and thus no item, so caller is dereferenced only when it
// is one of the slots.
void CNpcFun::ShowPlacedTooltip(UI::IGUIElement* caller) const {
    const int32_t k = ItemSlotOf(caller);
    const ItemRecord* item = k >= 0 ? PlacedItem(k) : nullptr;
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (!item || !item->base || !tooltip) return;
    tooltip->ShowBeside(item, true, ItemViewUI::BasePrices, *caller);
}
