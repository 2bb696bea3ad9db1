/*
 * Builds the bags window, draws the player's equipment, bags and money in it, and turns its
 * elements' events into calls. Init finds the elements, registers the handlers and takes the first
 * snapshot. Handlers that pick up, drop or click items work through the hand, which carries an
 * item's source from BeginDrag to DropOnBag. Refresh redraws everything from the live player
 * records, or only marks the view stale while the window is hidden. Slots are known by element id
 * throughout: subtracting the first id of a range gives the equipment position or the running bag
 * index.
 */
#include "windows/items/item_bags_ui.h"

#include <algorithm>
#include <string>

#include "data/item_base.h"
#include "data/text_table.h"
#include "protocol/appearance_show_request.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/color.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/shortcut_icon.h"
#include "windows/services/suspend_win.h"
#include "windows/services/window_offer.h"
#include "world/player.h"

namespace {

constexpr int32_t kBagsShiftKey = 16;
constexpr int32_t kBagsControlKey = 17;
// The first equipment page holds positions 0 to 11, the second the rest.
constexpr int32_t kBagsFirstPageEnd = 12;
// The lock mark sits inside its slot button by this much on every side.
constexpr float kBagsLockInset = 3.0f;
constexpr float kBagsLockCellX = 577.0f;
constexpr float kBagsLockCellY = 0.0f;
// The name under which the icon sheet is loaded for the marks, apart from the sheet's use by path
// for the empty equipment positions.
constexpr const char* kBagsLockTexture = "ItemBagsLockMarks";

struct BagsCell {
    float x;
    float y;
};
// The picture of each empty equipment position on the icon sheet.
constexpr BagsCell kBagsEmptyCells[ItemBagsUI::kEquipSlots] = {
    {648, 792}, {828, 792}, {720, 792}, {612, 792}, {684, 792}, {792, 792}, {756, 792}, {576, 792},
    {864, 792}, {864, 792}, {540, 792}, {540, 792}, {612, 792}, {576, 0},   {576, 0},
};

// The elements the stall button and the two decorations are scaled by at load.
struct BagsScaleAnchor {
    // An element the layout does not have under this name is passed over at load.
    const char* name;
    float x;
    float y;
};
constexpr BagsScaleAnchor kBagsScaleAnchors[] = {
    {"MIDdle2", 243.0f, 1.0f},
    {"CounterEditText3", 35.0f, 1.0f},
    {"CounterEditText4", 35.0f, 1.0f},
    {"BackGround", 2.0f, 2.0f},
};

std::string BagsIconSheet() { return sbase::GetLocalizationRoot() + "/UI/Texture/icon.rvo"; }

// The path serves as both the texture's name and its file. Without a GUI manager the icon keeps
// the texture it has.
void SetBagsIconTexture(UI::IGUIElement* icon, const std::string& file) {
    if (g_pGUIManager) icon->SetTexture(g_pGUIManager->LoadTexture(file.c_str(), file.c_str()));
}

// The item's icon on a slot's picture: its cell, on its own texture when it names one.
void ShowBagsItemIcon(UI::IGUIElement* icon, const ItemBase& base) {
    if (!base.texture.empty())
        SetBagsIconTexture(icon, sbase::GetLocalizationRoot() + "/UI/Texture/" + base.texture);
    icon->SetTexturePos(base.icon[0], base.icon[1]);
    icon->SetVisible(true);
}

// Limits only the text, not the player's amount: kMoneyShownMax + 1 is shown as kMoneyShownMax.
std::wstring BagsMoneyText(int32_t value) {
    return std::to_wstring(std::min(value, ItemBagsUI::kMoneyShownMax));
}

// The text elements are held through references that can come back null, so a missing one is
// skipped here rather than at each call.
void SetBagsText(UI::GUIText* text, const std::wstring& value) {
    if (text) text->SetText(value.c_str());
}

template <class Window>
bool IsBagsNeighbourOpen() {
    const Window* window = Window::Find();
    return window && window->IsShown();
}

}  // namespace

ItemBagsUI::ItemBagsUI() = default;

// Makes the window once and leaves it hidden. It returns false when called again, without a player
// or when the layout does not load. The flag is set only after the layout has loaded, so a failed
// load can be tried again, while a failure further down cannot.
bool ItemBagsUI::Init() {
    if (initialised_ || MainPlayer == nullptr) return false;
    if (!LoadLayout("ItemUI.xml", kWindow)) return false;
    initialised_ = true;
    TakeInput();
    UI::IGUIElement* window = GetFrame();
    Listen(window);
    if (auto* frame = dynamic_cast<UI::GUIWindow*>(window)) frame->SetUseEsc(true);
    if (UI::GUITabBar* tabs = Require(bagTabs_, kBagTabs)) {
        Listen(tabs);
        tabs->SetActiveTab(0);
    }
    if (UI::GUITabBar* tabs = Require(equipTabs_, "EquipBags")) {
        Listen(tabs);
        tabs->SetActiveTab(0);
    }
    Require(moneyText_, kMoneyText);
    Require(bijouText_, kBijouText);
    Require(boundGoldText_, kBoundGoldText);
    Listen(Require(forgeButton_, kForgeButton));
    UI::IGUIElement* stall = window->GetChildById(kStallButton, true);
    Listen(stall);
    for (const BagsScaleAnchor& anchor : kBagsScaleAnchors)
        if (UI::IGUIElement* element = window->GetChildByName(anchor.name, true))
            element->OnScale(anchor.x, anchor.y);
    // Equipment ids are consecutive: kFirstEquipSlot + 3 is the button of position 3, and the
    // handlers subtract the same base to get the position back.
    for (int32_t e = 0; e < kEquipSlots; ++e) Listen(Require(equipSlots_[e], kFirstEquipSlot + e));

    const WidgetTemplate* frameTemplate = InterfaceMgr::GetInstance()->GetTemplate("T_Window");
    UI::GUIFont* font = frameTemplate ? frameTemplate->GetFont() : nullptr;
    const std::string sheet = BagsIconSheet();
    for (size_t index = 0; index < kSlotCount; ++index) {
        UI::GUIButton* button = Require(bagSlots_[index], kFirstBagSlot + static_cast<int32_t>(index));
        if (!button) continue;
        Listen(button);
        button->SetFontColor(Color(1.0f, 1.0f, 1.0f, 0.8f));
        // Child 0 of the button is the item's picture and the children after it are fitted to its
        // area below, so the cooldown is created before that loop.
        coolDowns[index].Create(button);
        if (const UI::IGUIElement* icon = button->GetChild(0)) {
            // The sweep lies over the item's picture, wherever the layout put it in the button.
            const UI::GUIRect area = icon->GetRelativeRect();
            for (size_t sprite = 1; sprite < button->children.size(); ++sprite) {
                button->children[sprite]->SetBaseRect(area);
                button->children[sprite]->SetRect(area);
            }
        }
        // The marks hang from the window, after everything else in it, on a texture of their
        // own: the window draws its pictures texture by texture in the order it first meets
        // them, and a mark must come after the item pictures it lies on.
        UI::GUIRect rect = button->GetAbsoluteRect();
        // Turns the button's screen rectangle into one relative to the window, which the mark
        // hangs from. With the window's left edge at 200, a button from 240 to 276 becomes 40 to
        // 76, and the inset makes it 43 to 73.
        rect.Offset(-window->GetAbsoluteRect().left, -window->GetAbsoluteRect().top);
        rect.left += kBagsLockInset;
        rect.top += kBagsLockInset;
        rect.right -= kBagsLockInset;
        rect.bottom -= kBagsLockInset;
        UI::GUIText* lock = g_pGUIManager->AddText(rect, window, -1);
        lock->Create(nullptr, font, Color(1.0f, 1.0f, 1.0f, 0.5f));
        lock->SetTexture(g_pGUIManager->LoadTexture(kBagsLockTexture, sheet.c_str()));
        lock->SetTexturePos(kBagsLockCellX, kBagsLockCellY);
        lock->SetVisible(false);
        // The mark lies over its button, so it must let the mouse through; otherwise it would
        // catch the clicks and drags meant for the slot.
        lock->SetResponseMouse(false);
        lockMarks_[index] = UI::ElementRef<UI::GUIText>(lock);
    }
    if (UI::GUICheckBox* box = Require(unusedCheck_, kUnusedCheck)) {
        Listen(box);
        box->SetChecked(false);
    }
    if (UI::GUICheckBox* box = Require(hideLookCheck_, kHideLookCheck)) {
        Listen(box);
        box->SetChecked(false);
    }
    appearanceHidden_ = false;
    // An inert window gets no handlers, amounts or snapshot. The initialised flag stays set, so a
    // later Init returns at once.
    if (IsInert()) return false;
    AnswerNotices();
    const CPlayer* player = MainPlayer;
    SetBagsText(moneyText_.Get(), BagsMoneyText(player->money));
    SetBagsText(bijouText_.Get(), BagsMoneyText(player->bijou));
    SetBagsText(boundGoldText_.Get(), BagsMoneyText(player->boundMoney));
    window->SetVisible(false);
    // The entry's bag pages arrive while the world loads, before the window is made, and took no
    // snapshot then: the bags as they stand now are the bags the server told, and what changes in
    // them from here on is reported.
    TakeSnapshot();
    return true;
}

// A position out of range gives null instead of reading past the array; HighlightEquipSlot counts
// on this for its unused -1 entries.
UI::GUIButton* ItemBagsUI::GetEquipButton(int32_t position) const {
    return position >= 0 && position < kEquipSlots ? equipSlots_[position].Get() : nullptr;
}

UI::GUIButton* ItemBagsUI::GetSlotButton(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(kSlotCount) ? bagSlots_[index].Get() : nullptr;
}

// Marks share the running index of the bag slots, so the mark and the button at one index belong
// to the same slot.
UI::GUIText* ItemBagsUI::GetLockMark(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(kSlotCount) ? lockMarks_[index].Get() : nullptr;
}

void ItemBagsUI::Show(bool show) {
    // The tabs of the bags owned at the window's first opening in a session; later bags come
    // with their own message.
    if (!bagsEnabled_) {
        bagsEnabled_ = true;
        EnableBags();
    }
    // Shown first, so that the refresh rebuilds what a hidden window left.
    GameWindowBase::Show(show);
    if (show) {
        Refresh();
        // Takes off any hovered or pressed look the buttons kept from the last time the window was
        // open.
        for (const auto& slot : bagSlots_)
            if (UI::GUIButton* button = slot.Get()) button->SetNormal();
    }
    HideTooltip();
    // Runs on closing as well as on opening, so the forge's waiting state ends with either.
    if (EquipForgeUI* forge = EquipForgeUI::Find()) forge->SetWaiting(false);
}

// Only switches tabs on; RebuildView switches off those beyond the count. With a bagCount of 2
// this enables tabs 0 and 1, and the rebuild disables tab 2 and up. The second loop bound keeps a
// larger count within the tabs there are.
void ItemBagsUI::EnableBags() {
    enabledBags_ = MainPlayer ? MainPlayer->bagCount : 0;
    if (UI::GUITabBar* tabs = bagTabs_.Get())
        for (int32_t tab = 0; tab < enabledBags_ && tab < CPlayer::kBagCount; ++tab)
            tabs->SetTabEnabled(tab, true);
}

// Without a window the rectangle is a default one. AskAbout uses the result as the message box's
// modal area.
UI::GUIRect ItemBagsUI::GetRect() const {
    const UI::IGUIElement* window = GetFrame();
    return window ? window->GetAbsoluteRect() : UI::GUIRect{};
}

// Asks for the view to match the player's records. It can be called at any time: without a window
// or player nothing is drawn, and a hidden window is only marked for later.
void ItemBagsUI::Refresh() {
    // Counted before the checks, so calls that draw nothing are included.
    ++refreshes_;
    UI::IGUIElement* window = GetFrame();
    CPlayer* player = MainPlayer;
    if (!window || IsInert() || !player) return;
    // A hidden window's pictures wait for its next show: they would load item icon sheets (a
    // frame's worth of fresh memory in a new process) that the player may never open the bags
    // to see.
    if (!window->visible) {
        // Show clears this through its own Refresh, and UpdatePerFrame does so when the window
        // became visible some other way.
        viewStale_ = true;
        return;
    }
    RebuildView(*window, *player);
}

// Redraws every slot from the live records and sends nothing. Refresh and UpdatePerFrame call it
// only for a visible window with a player. Each slot is first emptied and then filled, so nothing
// of an item that has left can remain.
void ItemBagsUI::RebuildView(UI::IGUIElement& window, CPlayer& player) {
    viewStale_ = false;
    if (UI::GUITabBar* tabs = bagTabs_.Get())
        for (int32_t tab = std::max(player.bagCount, 0); tab < CPlayer::kBagCount; ++tab)
            tabs->SetTabEnabled(tab, false);

    const int32_t page = equipTabs_.Get() ? equipTabs_.Get()->GetActiveTab() : 0;
    // The range is half open: the first page draws 0 to 11, the second 12 to kEquipSlots - 1.
    // Pictures outside the shown page stay hidden.
    const int32_t first = page == 1 ? kBagsFirstPageEnd : 0;
    const int32_t end = page == 1 ? kEquipSlots : kBagsFirstPageEnd;
    const std::string sheet = BagsIconSheet();
    for (int32_t e = 0; e < kEquipSlots; ++e) {
        UI::GUIButton* button = equipSlots_[e].Get();
        UI::IGUIElement* icon = button ? button->GetChild(0) : nullptr;
        if (!icon) continue;
        icon->SetVisible(false);
        if (e < first || e >= end) continue;
        const ItemRecord* worn = player.GetEquipment(e);
        if (worn && worn->base) {
            ShowBagsItemIcon(icon, *worn->base);
            continue;
        }
        // The sheet is set again for an empty position because the item worn there before may have
        // put its own texture on the icon.
        SetBagsIconTexture(icon, sheet);
        icon->SetTexturePos(kBagsEmptyCells[e].x, kBagsEmptyCells[e].y);
        icon->SetVisible(true);
    }

    // The marks lie over the window rather than a bag's page: only the shown bag's are shown.
    const int32_t shownBag = bagTabs_.Get() ? bagTabs_.Get()->GetActiveTab() : 0;
    for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag) {
        // Ownership is read from the bag itself, not from bagCount, which governs only the tabs.
        const bool owned = player.bags[bag].enabled != 0;
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) {
            const int32_t index = bag * Bag::kSlots + slot;
            UI::GUIButton* button = bagSlots_[index].Get();
            UI::GUIText* lock = lockMarks_[index].Get();
            if (!button) continue;
            button->SetVisible(owned);
            // The mark is a child of the window, not of the button, so hiding the button would not
            // hide it; it has to go before the owned check skips the slot.
            if (lock) lock->SetVisible(false);
            if (!owned) continue;
            UI::IGUIElement* icon = button->GetChild(0);
            if (icon) icon->SetVisible(false);
            button->SetText(L"");
            const ItemRecord& item = player.bags[bag].slots[slot];
            if (!item.base) continue;
            // A single item shows no number; a stack of 5 shows 5.
            if (item.count != 1) button->SetText(std::to_wstring(item.count).c_str());
            if (icon) ShowBagsItemIcon(icon, *item.base);
            if (lock && item.state != ITEM_FREE && bag == shownBag) lock->SetVisible(true);
        }
    }

    SetBagsText(moneyText_.Get(), BagsMoneyText(player.money));
    SetBagsText(bijouText_.Get(), BagsMoneyText(player.bijou));
    SetBagsText(boundGoldText_.Get(), BagsMoneyText(player.boundMoney));
    // Every rebuild also drops the highlight, so a caller that wants it shown has to set it after
    // refreshing.
    ResetEquipButtons();
    // Comes last, after the pictures, texts and marks have all been changed.
    window.UpdateRenderBuffer();
}

void ItemBagsUI::ResetEquipButtons() {
    for (const auto& slot : equipSlots_)
        if (UI::GUIButton* button = slot.Get()) button->SetNormal();
}

// Gives the hovered look to the positions where the held bag item belongs. It goes by slot type
// alone; whether the player may wear the item is checked by CanEquipItem when it is dropped.
void ItemBagsUI::HighlightEquipSlot() {
    if (!GetFrame() || IsInert()) return;
    ResetEquipButtons();
    const HandUI* hand = HandUI::Find();
    const ItemRecord* item = hand ? hand->GetItem() : nullptr;
    // These are the same demands DropOnEquipSlot makes of the item, so nothing is highlighted for
    // an item it would turn away on these grounds.
    if (!hand || hand->GetSourceKind() != HandUI::BagItem || !item || !item->base || !item->base->equip ||
        item->state != ITEM_FREE)
        return;
    // Two entries are enough, as only one-handed weapons and rings have two places. An entry left
    // at -1 finds no button below.
    int32_t positions[2] = {-1, -1};
    switch (item->base->slotType) {
        case EquipSlotWeapon:
            // One-handed weapons go in either hand, two-handed and main-hand ones in the main
            // hand, auxiliary ones in the off hand.
            if (item->base->hand == 0) {
                positions[0] = EQUIP_MAIN_HAND;
                positions[1] = EQUIP_OFF_HAND;
            } else if (item->base->hand == 1 || item->base->hand == 2) {
                positions[0] = EQUIP_MAIN_HAND;
            } else if (item->base->hand == 3) {
                positions[0] = EQUIP_OFF_HAND;
            }
            break;
        case EquipSlotShield:
            positions[0] = EQUIP_OFF_HAND;
            break;
        case EquipSlotHead:
            positions[0] = EQUIP_HEAD;
            break;
        case EquipSlotAmulet:
            positions[0] = EQUIP_AMULET;
            break;
        case EquipSlotGlove:
            positions[0] = EQUIP_GLOVE;
            break;
        // Armour and cloth share the body position.
        case EquipSlotArmor:
        case EquipSlotCloth:
            positions[0] = EQUIP_BODY;
            break;
        case EquipSlotCuff:
            positions[0] = EQUIP_CUFF;
            break;
        case EquipSlotGirdle:
            positions[0] = EQUIP_GIRDLE;
            break;
        case EquipSlotShoes:
            positions[0] = EQUIP_SHOES;
            break;
        case EquipSlotLeggins:
            positions[0] = EQUIP_LEGGINS;
            break;
        case EquipSlotRing:
            positions[0] = EQUIP_RING1;
            positions[1] = EQUIP_RING2;
            break;
        case EquipSlotStylish:
            positions[0] = EQUIP_STYLISH;
            break;
        case EquipSlotCreate:
            positions[0] = EQUIP_CREATE;
            break;
        case EquipSlotPet:
            positions[0] = EQUIP_PET;
            break;
        default:
            break;
    }
    for (int32_t position : positions)
        if (UI::GUIButton* button = GetEquipButton(position)) button->SetHovered();
}

void ItemBagsUI::SendAppearanceFlag() {
    // Without a worn appearance item there is nothing to hide, whatever the check box says.
    const ItemRecord* worn = MainPlayer ? MainPlayer->GetEquipment(EQUIP_STYLISH) : nullptr;
    const bool wearing = worn && worn->base;
    MsgAppearanceShow request = MakeRequest<MsgAppearanceShow>(MSG_APPEARANCE_SHOW);
    // Only a worn item together with the hidden flag gives 0. With the flag set but nothing worn,
    // 1 is sent.
    request.show = wearing && appearanceHidden_ ? 0 : 1;
    SendRequest(request);
}

// Keeps the flag and the check box in step. It sends no request itself; that is done by
// SendAppearanceFlag.
void ItemBagsUI::SetAppearanceHidden(bool hidden) {
    appearanceHidden_ = hidden;
    if (UI::GUICheckBox* box = hideLookCheck_.Get()) box->SetChecked(hidden);
}

void ItemBagsUI::HideTooltip() {
    if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
}

// While this is true, hovering over the window disables the forge button. A trade counts from its
// state as well as from its window, so one whose window is not shown still counts.
bool ItemBagsUI::TradingWindowOpen() {
    const CPlayer* player = MainPlayer;
    return IsBagsNeighbourOpen<StorageUI>() || IsBagsNeighbourOpen<NPCTradeUI>() ||
           (player && player->trade.state != 0) || IsBagsNeighbourOpen<TradeUI>() ||
           IsBagsNeighbourOpen<StallSellUI>() || IsBagsNeighbourOpen<ItemCounterUI>();
}

// A bag item let go over another window's slot reaches the bags, whose slot it left: the windows
// take it as they take the events of their own elements, and it ends there. Other drops came
// through that offer already, and the offer reaches the bags again, which then leave it alone.
bool ItemBagsUI::OfferDropElsewhere(UI::GUIEvent* event) {
    const HandUI* hand = HandUI::Find();
    if (offeringDrop_ || !hand || hand->GetSourceKind() != HandUI::BagItem) return false;
    // Set for the length of the offer only, so that the same event coming back to the bags returns
    // false above instead of being offered again without end.
    offeringDrop_ = true;
    OfferToGameWindows(event);
    offeringDrop_ = false;
    // True whether or not a window took the item, since the drop has had its offer.
    return true;
}

// Key events only update the two flags and are passed on with false. Everything else goes to the
// base class, which the handlers are registered with.
bool ItemBagsUI::OnEvent(UI::GUIEvent* event) {
    if (!event || !GetFrame() || IsInert()) return false;
    if (event->type == UI::GUIEventKey) {
        // Each key event sets both flags anew, so a flag is up only while the last key event was
        // the press of its own key.
        shiftDown_ = event->keyDown && event->keyCode == kBagsShiftKey ? 1 : 0;
        ctrlDown_ = event->keyDown && event->keyCode == kBagsControlKey ? 1 : 0;
        return false;
    }
    return GameWindowBase::OnEvent(event);
}

// Registers what each kind of event does, for a range of ids or for any element. The ranges let
// handlers such as BeginDrag and RightClickSlot turn an id into an index by subtraction.
void ItemBagsUI::AnswerNotices() {
    // Every element's hover checks the appearance box and the forge button, whichever element.
    OnAny(UI::Hovered,
          [this](UI::GUIEvent& event) { return OnHovered(event.caller, event.caller->GetID()); });
    OnAny(UI::Left, [this](UI::GUIEvent& event) {
        HideTooltip();
        const int32_t id = event.caller->GetID();
        // Covers the first page only, the ids of positions 0 to 11. With no suitable item in the
        // hand the call just clears the highlight.
        if (id >= kFirstEquipSlot && id < kFirstEquipSlot + kBagsFirstPageEnd) HighlightEquipSlot();
        return false;
    });
    OnIds(kStallButton, 1, UI::Clicked, [](UI::GUIEvent&) {
        // The button opens the own stall and closes it again.
        if (StallSellUI* stall = StallSellUI::Find(); stall && !stall->IsShown()) {
            // The selection is cleared before the stall is shown, so it does not open on an
            // earlier choice.
            stall->ClearSelection();
            stall->Show(true);
        } else if (stall) {
            stall->Show(false);
        }
        return true;
    });
    OnIds(kForgeButton, 1, UI::Clicked, [](UI::GUIEvent&) {
        if (EquipForgeUI* forge = EquipForgeUI::Find()) forge->Show(!forge->IsShown());
        return true;
    });
    OnAny(UI::Clicked, [this](UI::GUIEvent& event) { return OnClicked(event.caller->GetID()); });
    OnIds(kFirstEquipSlot, kEquipSlots, UI::DragBegin,
          [this](UI::GUIEvent& event) { return BeginDrag(event.caller->GetID()); });
    OnIds(kFirstBagSlot, static_cast<int32_t>(kSlotCount), UI::DragBegin,
          [this](UI::GUIEvent& event) { return BeginDrag(event.caller->GetID()); });
    OnAny(UI::Dropped, [this](UI::GUIEvent& event) {
        const bool shift = shiftDown_ != 0;
        // Shift is read first and then used up: the next drop splits a stack only after another
        // press has been seen.
        shiftDown_ = 0;
        // The window's own slots come first. Only a drop on some other element is offered to the
        // other windows.
        if (DropOnBag(event.caller->GetID(), shift)) return true;
        return OfferDropElsewhere(&event);
    });
    OnIds(kFirstBagSlot, static_cast<int32_t>(kSlotCount), UI::RClicked,
          [this](UI::GUIEvent& event) { return RightClickSlot(event.caller->GetID() - kFirstBagSlot); });
    OnIds(kUnusedCheck, 1, UI::CheckChanged, [this](UI::GUIEvent&) {
        // Takes back any check at once, so this box never stays checked.
        if (UI::GUICheckBox* box = unusedCheck_.Get()) box->SetChecked(false);
        return false;
    });
    OnIds(kHideLookCheck, 1, UI::CheckChanged, [this](UI::GUIEvent&) {
        OnHideLookChanged();
        return false;
    });
    OnAny(UI::TabChanged, [this](UI::GUIEvent&) {
        // Both tab bars lead here: the rebuild reads the active tabs to choose the equipment page
        // and the bag whose lock marks are shown.
        Refresh();
        return false;
    });
    OnIds(kWindow, 1, UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
}

// Brings the appearance box and the forge button up to date before showing a tooltip, so their
// state is right by the time the mouse reaches them.
bool ItemBagsUI::OnHovered(UI::IGUIElement* element, int32_t id) {
    CPlayer* player = MainPlayer;
    const ItemRecord* stylish = player ? player->GetEquipment(EQUIP_STYLISH) : nullptr;
    // With no appearance item worn, an earlier choice to hide it is dropped and the box unchecked.
    if (!(stylish && stylish->base)) SetAppearanceHidden(false);
    if (UI::IGUIElement* forge = forgeButton_.Get()) forge->SetEnable(!TradingWindowOpen());
    if (id == kForgeButton) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) {
            tooltip->Clear();
            tooltip->AddText(TextTable::Instance()->GetMessage("ForgeEquip"));
            tooltip->ShowAt(true, element->GetAbsoluteRect());
        }
        return true;
    }
    ShowSlotTooltip(element, id);
    return id >= kWindow && id <= kLastWindowId;
}

// Works out from the id whether a worn or a bag item is meant. For other elements and for empty
// slots it returns without touching the tooltip.
void ItemBagsUI::ShowSlotTooltip(UI::IGUIElement* element, int32_t id) {
    CPlayer* player = MainPlayer;
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (!player || !tooltip) return;
    const int32_t position = id - kFirstEquipSlot;
    const int32_t index = id - kFirstBagSlot;
    const ItemRecord* item = nullptr;
    if (position >= 0 && position < kEquipSlots)
        item = player->GetEquipment(position);
    else if (index >= 0 && index < static_cast<int32_t>(kSlotCount))
        item = player->GetBagItem(index / Bag::kSlots, index % Bag::kSlots);
    if (!item || !item->base) return;
    tooltip->RequestSplitHint();
    tooltip->BuildTooltip(item, true, 0);
    const UI::GUIRect slot = element->GetAbsoluteRect();
    tooltip->ShowAt(slot.left, slot.top);
}

// A click on a slot puts down the held item just as a drop does. With control held nothing is
// moved, and the result only tells whether the slot has an item. Unlike a drop, a click leaves the
// shift flag as it is.
bool ItemBagsUI::OnClicked(int32_t id) {
    if (ctrlDown_) {
        const int32_t index = id - kFirstBagSlot;
        if (index < 0 || index >= static_cast<int32_t>(kSlotCount) || !MainPlayer) return false;
        const ItemRecord* item = MainPlayer->GetBagItem(index / Bag::kSlots, index % Bag::kSlots);
        return item && item->base;
    }
    return DropOnBag(id, shiftDown_ != 0);
}

// Puts the slot's item on the cursor; no request is sent and the item stays free until it is
// dropped. It is registered for the two slot ranges only, so an id that is no equipment slot can
// be taken as a bag slot without a range check.
bool ItemBagsUI::BeginDrag(int32_t id) {
    CPlayer* player = MainPlayer;
    HandUI* hand = HandUI::Find();
    const int32_t position = id - kFirstEquipSlot;
    const int32_t index = id - kFirstBagSlot;
    const bool equipSlot = position >= 0 && position < kEquipSlots;
    if (!player || !hand) return true;
    if (equipSlot) {
        ItemRecord* item = player->GetEquipment(position);
        if (!item || !item->base || item->state != ITEM_FREE) return true;
        // The position goes in as the source index, with -1 for the slot, which is where
        // DropEquippedOnSlot reads it back.
        hand->PickItem(-1, HandUI::EquippedItem, item, position);
        shortcut::PlaceCursorOver(*hand, GetEquipButton(position));
        return true;
    }
    const int32_t bag = index / Bag::kSlots;
    const int32_t slot = index % Bag::kSlots;
    ItemRecord* item = player->GetBagItem(bag, slot);
    if (!item || !item->base || item->state != ITEM_FREE) return true;
    // Here the bag is the source index and the slot the source slot. An item from slot 4 of bag 1
    // is picked with 4 and 1, and DropBagItemOnSlot reads both to name the source.
    hand->PickItem(slot, HandUI::BagItem, item, bag);
    shortcut::PlaceCursorOver(*hand, GetSlotButton(index));
    HideTooltip();
    if (StallSellUI* stall = StallSellUI::Find()) stall->ClearSelection();
    // Has to follow PickItem, because the highlight is worked out from what the hand holds.
    HighlightEquipSlot();
    return true;
}

// A missing box counts as not hidden. The flag is kept in any case, but the server is told only
// when an appearance item is worn.
void ItemBagsUI::OnHideLookChanged() {
    const UI::GUICheckBox* box = hideLookCheck_.Get();
    appearanceHidden_ = box && box->IsChecked();
    const ItemRecord* stylish = MainPlayer ? MainPlayer->GetEquipment(EQUIP_STYLISH) : nullptr;
    if (stylish && stylish->base) SendAppearanceFlag();
}

// For code that changed the player's items and does not hold the window; before the window exists
// it does nothing.
void RefreshBags() {
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Refresh();
}
