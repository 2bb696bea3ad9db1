/*
 * Builds the forge window from its layout, routes hovers, presses and tab changes to handlers, and
 * draws the forge's contents. The items live in the main player's equipForge, so the window keeps
 * element references and a few indices and reads the records again at each redraw. A placement
 * arrives as a world event that stores a slot and an element, and RefreshSlots later draws that
 * pair. Leaving a page or resetting follows one order: empty the player's forge, send the cancel
 * message, then redraw the slots and the bags.
 */
#include "windows/items/equip_forge_ui.h"

#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/suspend_win.h"
#include "windows/status/revive_ui.h"
#include "world/player.h"

namespace {

template <class Window>
bool ForgeSeesOpen() {
    // A window that Find does not return counts as closed, so callers need no null test of their
    // own.
    const Window* window = Window::Find();
    return window && window->IsShown();
}

// The hint "Rt%d" over an empty slot element, by page and item.
int32_t ForgeHintNumber(int32_t page, int32_t item) {
    // Numbers start at 1, so the caller subtracts 1 to index hints_. On page 0, items 0, 1 and 2
    // give 1, 2 and 3, and the later ones share 4. Page 1 gives 7 for every item, and page 2 gives
    // 5 for item 0 and 6 for the rest.
    switch (page) {
        case 0:
            return item <= 2 ? item + 1 : 4;
        case 1:
            return 7;
        default:
            return item == 0 ? 5 : 6;
    }
}

// Decides both whether a hovered record gets the item tooltip and whether a result is drawn.
// Levels 1 and 8 are included; a null record or one without base data fails before its level is
// read.
bool ForgeShowsLevel(const ItemRecord* item) {
    return item != nullptr && item->base != nullptr && item->level >= 1 && item->level <= 8;
}

void ForgeShowIcon(UI::IGUIElement* element, const ItemRecord& item) {
    if (!element || !item.base || !g_pGUIManager) return;
    // Item data names its own icon sheet from the interface's texture folder; without one the
    // layout's shared icon sheet.
    const std::string file = sbase::GetLocalizationRoot() + "/UI/Texture/" +
                             (item.base->texture.empty() ? std::string("icon.rvo") : item.base->texture);
    element->SetTexture(g_pGUIManager->LoadTexture(file.c_str(), file.c_str()));
    element->SetTexturePos(item.base->icon[0], item.base->icon[1]);
}

void ForgeClearSlot(UI::IGUIElement* element) {
    if (!element) return;
    // The text goes with the texture because the unit slot's element also carries the material
    // count.
    element->SetText(L"");
    element->SetTexture(nullptr);
}

void ForgeSetVisible(UI::IGUIElement* element, bool visible) {
    if (element) element->SetVisible(visible);
}

std::wstring ForgeTextOf(const UI::IGUIElement* element) { return element ? element->text : std::wstring(); }

}  // namespace

// The handler stores the two indices and draws nothing; the new item appears at the next
// RefreshSlots.
EquipForgeUI::EquipForgeUI()
    : items_(WorldEvents().Subscribe<PutInForge>(
          [this](const PutInForge& placed) { RecordPlacement(placed.index, placed.value); })) {}

// Collects every required element first and tests IsInert once at the end, so one missing name
// does not stop the search for the others. Handlers and the starting visibility are set up after
// that test.
bool EquipForgeUI::Init() {
    if (!LoadLayout("EquipForge.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    Listen(window);
    UI::GUITabBar* tabs = Require(kindTabs_, "Bags");
    Listen(tabs);
    for (int32_t page = 0; page < kPages; ++page) {
        UI::IGUIElement* bag = tabs ? tabs->GetChildByName("Bag" + std::to_string(page), true) : nullptr;
        if (!bag) {
            // The page has no reference of its own to fill, so a throwaway one passes the missing
            // name through Require. The loop then goes on to the next page.
            UI::ElementRef<UI::IGUIElement> missing;
            Require(missing, ("Bag" + std::to_string(page)).c_str());
            continue;
        }
        // Slots are stored page after page: Item3 of page 2 lands at 2 × 7 + 3 = 17. SlotIndexOf
        // and OnHovered rely on this layout.
        for (int32_t item = 0; item < kItemsPerPage; ++item)
            Listen(
                Require(slots_[page * kItemsPerPage + item], bag, ("Item" + std::to_string(item)).c_str()));
    }
    Listen(Require(closeButton_, kCloseButton));
    Listen(Require(resetButton_, "ResetForge"));
    Listen(Require(forgeButton_, kForgeButton));
    Listen(Require(forgeButton2_, kForgeButton2));
    Listen(Require(fillButton_, kFillButton));
    Listen(Require(resultFrame_, kResultFrame));
    Require(goldText_, "GoldText");
    Require(goldValueText_, "GoldVText");
    Require(goldNextText_, "GoldNText");
    Require(rateText_, "ProText");
    Require(rateText2_, "ProText2");
    Require(rateValueText_, "ProVText");
    Require(noLoseText_, "NoLoseText");
    for (int32_t i = 0; i < kReadmeTexts; ++i)
        Require(readme_[i], ("ReadmeText" + std::to_string(i + 1)).c_str());
    for (int32_t i = 0; i < kHints; ++i) Require(hints_[i], ("Rt" + std::to_string(i + 1)).c_str());
    // The lines below call through the references without null tests, so this return must stay
    // ahead of them.
    if (IsInert()) return false;
    if (auto* frame = dynamic_cast<UI::GUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) Listen(close);

    KeepOnScreen();
    AnswerNotices();
    window->SetEnable(true);
    forgeButton2_.Get()->SetVisible(false);
    fillButton_.Get()->SetVisible(false);
    resultFrame_.Get()->SetVisible(true);
    // The starting view is page 0: its six texts, 0 to 5, are shown and the buttons of the other
    // pages are hidden, as ShowPageParts would do for that page.
    for (int32_t i = 0; i < kReadmeTexts; ++i) readme_[i].Get()->SetVisible(i < 6);
    for (auto& hint : hints_) hint.Get()->SetVisible(false);
    for (auto* text : {goldText_.Get(), goldValueText_.Get(), goldNextText_.Get(), rateText_.Get(),
                       rateText2_.Get(), rateValueText_.Get(), noLoseText_.Get()})
        text->SetVisible(false);
    if (UI::IGUIElement* middle = window->GetChildByName("MIDdle2", true)) middle->OnScale(246.0f, 1.0f);
    if (UI::IGUIElement* title = window->GetChildByName("ForgeText", true)) title->OnScale(2.2f, 2.2f);
    CloseOnEsc(GetFrame());
    window->GetTopLevel()->UpdateRenderBuffer();
    return true;
}

void EquipForgeUI::Show(bool show) {
    if (busy_) return;
    // The result is dropped before Reset, because Reset runs RefreshSlots, which would draw a
    // remaining result again.
    if (MainPlayer) MainPlayer->equipForge.result = nullptr;
    Reset();
    GameWindowBase::Show(show);
}

void EquipForgeUI::ToggleFromKey() {
    // Show forgets the result and empties the work area on the way.
    if (!busy_) Toggle();
}

void EquipForgeUI::Reset() {
    // The work area is emptied before RefreshSlots reads it. The slot last filled is then empty,
    // which sends RefreshSlots into the branch that clears all the slot elements. ClearFigures
    // comes last, so the figures end up blank whatever CheckProbability wrote during the redraw.
    if (MainPlayer) MainPlayer->equipForge.Reset();
    SendHeaderOnly(MSG_EQUPFORGE_CANCEL);
    materialId_ = 0;
    RefreshSlots();
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Refresh();
    ClearFigures();
}

void EquipForgeUI::ClearFigures() {
    if (UI::IGUIElement* rate = rateValueText_.Get()) rate->SetText(L"");
    if (UI::IGUIElement* gold = goldValueText_.Get()) gold->SetText(L"");
    ForgeSetVisible(noLoseText_.Get(), false);
}

int32_t EquipForgeUI::SlotIndexOf(const UI::IGUIElement* element) const {
    // Without this test a null element could match a slot reference that is itself null.
    if (!element) return -1;
    for (int32_t i = 0; i < kSlotElements; ++i)
        if (slots_[i].Get() == element) return i;
    return -1;
}

void EquipForgeUI::AnswerNotices() {
    OnAny(UI::Hovered, [this](UI::GUIEvent& event) { return OnHovered(event.caller); });
    OnAny(UI::Left, [](UI::GUIEvent&) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) tooltip->Clear();
        if (ItemViewUI* itemTooltip = ItemViewUI::Find()) itemTooltip->Show(false);
        return false;
    });
    auto* window = dynamic_cast<UI::GUIWindow*>(GetFrame());
    UI::IGUIElement* frameClose = window ? window->GetCloseButton() : nullptr;
    // A press anywhere first takes the kind of forging from the tabs.
    const auto press = [this](UI::IGUIElement* element, auto action) {
        // Dragging from a button or dropping something on it acts like a click, so an item
        // released over the forge button also runs SendForge.
        for (UI::GUIEventKind kind : {UI::Clicked, UI::DragBegin, UI::Dropped})
            OnElement(element, kind, [this, action](UI::GUIEvent&) {
                NoteKind();
                action();
                return true;
            });
    };
    press(resetButton_.Get(), [this] { ResetFromButton(); });
    // ResetFromButton has already reset the forge, so the base class's Show is called directly;
    // this class's Show would reset again and send a second cancel message.
    press(frameClose, [this] {
        ResetFromButton();
        // The click stops here, so the frame never hears it: the close button closes the window
        // itself, as every window's close button does.
        GameWindowBase::Show(false);
    });
    // The empty action still lets the press update kind_ and be answered with true.
    press(closeButton_.Get(), [] {});
    press(forgeButton_.Get(), [this] { SendForge(); });
    press(forgeButton2_.Get(), [this] { SendForge(); });
    press(fillButton_.Get(), [this] { Fill(); });
    for (UI::GUIEventKind kind : {UI::Clicked, UI::DragBegin, UI::Dropped})
        OnAny(kind, [this](UI::GUIEvent& event) {
            NoteKind();
            const int32_t index = SlotIndexOf(event.caller);
            // Presses outside the slot elements update kind_ but return false, leaving the event
            // unanswered here.
            if (index < 0) return false;
            PutFromCursor(index);
            return true;
        });
    OnAny(UI::RClicked, [](UI::GUIEvent&) { return true; });
    OnElement(kindTabs_.Get(), UI::TabChanged, [this](UI::GUIEvent&) {
        OnPageChanged(kindTabs_.Get()->GetActiveTab());
        return true;
    });
}

bool EquipForgeUI::CloseForOtherWindows() {
    // A trade in any state but none closes the forge, even when no trade window is shown yet.
    const bool trading = MainPlayer && MainPlayer->trade.state != Trade::kStateNone;
    if (!trading && !ForgeSeesOpen<ReviveUI>() && !ForgeSeesOpen<StorageUI>() &&
        !ForgeSeesOpen<NPCTradeUI>() && !ForgeSeesOpen<TradeUI>() && !ForgeSeesOpen<StallSellUI>() &&
        !ForgeSeesOpen<ItemCounterUI>())
        return false;
    Reset();
    GameWindowBase::Show(false);
    return true;
}

bool EquipForgeUI::OnHovered(UI::IGUIElement* element) {
    // The exclusion check comes first, since it may empty the forge and close the window, after
    // which there is nothing to describe.
    if (CloseForOtherWindows() || !MainPlayer) return false;
    const EquipForge& forge = MainPlayer->equipForge;
    const int32_t index = SlotIndexOf(element);
    // The three pages show the same forge slots, so the remainder by 7 picks the record: element
    // 15 is item 1 of page 2 and reads slots[1]. Remainder 6 (elements 6, 13 and 20) stands for
    // the result and must not index the slots.
    const bool result = element == resultFrame_.Get() || (index >= 0 && index % kItemsPerPage == kResultItem);
    const ItemRecord* shown = result       ? forge.result
                              : index >= 0 ? forge.slots[index % kItemsPerPage]
                                           : nullptr;
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (ForgeShowsLevel(shown) && tooltip) {
        tooltip->ShowBeside(shown, true, ItemViewUI::BasePrices, *element);
        return true;
    }
    CSuspendWin* hint = CSuspendWin::Find();
    // Reached when no item tooltip was shown. Elements other than slots, and the result places,
    // have no hint. For element 9, page 1 and item 2 give number 7, so the text comes from
    // hints_[6].
    if (!hint || index < 0 || result) return false;
    const int32_t page = index / kItemsPerPage;
    const std::wstring text = ForgeTextOf(hints_[ForgeHintNumber(page, index % kItemsPerPage) - 1].Get());
    hint->Clear();
    hint->AddText(text.c_str());
    hint->ShowAt(true, element->GetAbsoluteRect());
    return true;
}

void EquipForgeUI::NoteKind() {
    if (UI::GUITabBar* tabs = kindTabs_.Get()) kind_ = tabs->GetActiveTab();
}

void EquipForgeUI::ResetFromButton() {
    if (MainPlayer) MainPlayer->equipForge.result = nullptr;
    Reset();
    // Clears the wait as well, so Show and ToggleFromKey respond again even if a forge request was
    // pending.
    busy_ = false;
}

void EquipForgeUI::OnPageChanged(int32_t page) {
    // An index outside 0 to 2 leaves the page, the forge and the server untouched.
    if (page < 0 || page >= kPages) return;
    kind_ = page;
    if (MainPlayer) {
        // The pages share one work area, so items placed under one kind of forging must not carry
        // over to the next.
        MainPlayer->equipForge.Reset();
        MainPlayer->equipForge.result = nullptr;
    }
    SendHeaderOnly(MSG_EQUPFORGE_CANCEL);
    materialId_ = 0;
    RefreshSlots();
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Refresh();
    ShowPageParts(page);
}

void EquipForgeUI::ShowPageParts(int32_t page) {
    ForgeSetVisible(forgeButton_.Get(), page == 0);
    ForgeSetVisible(forgeButton2_.Get(), page != 0);
    ForgeSetVisible(fillButton_.Get(), page == 1);
    // Six texts belong to each page: 0 to 5, 6 to 11 and 12 to 17. For example, text 8 gives 8 / 6
    // = 1 and shows on page 1.
    for (int32_t i = 0; i < kReadmeTexts; ++i) ForgeSetVisible(readme_[i].Get(), i / 6 == page);
}

// Draws just the element filled last and leaves earlier ones as they are, so a series of
// placements builds up the picture. When the last slot holds no usable item, every slot element is
// cleared instead.
void EquipForgeUI::RefreshSlots() {
    if (IsInert() || !GetFrame() || !MainPlayer) return;
    const EquipForge& forge = MainPlayer->equipForge;
    const ItemRecord* last =
        lastSlot_ >= 0 && lastSlot_ < EquipForge::kSlots ? forge.slots[lastSlot_] : nullptr;
    // Both stored indices come from an event, so each is range-checked before it is used.
    if (last && last->base && lastElement_ >= 0 && lastElement_ < kSlotElements) {
        UI::IGUIElement* element = slots_[lastElement_].Get();
        ForgeShowIcon(element, *last);
        if (lastSlot_ == EquipForge::kUnitSlot && element)
            element->SetText(std::to_wstring(forge.materialCount).c_str());
    } else {
        for (auto& slot : slots_) ForgeClearSlot(slot.Get());
    }
    // Runs after the slots, because the clearing branch above also wipes the result places. The
    // result is drawn on all three pages, so it is there whichever tab is active.
    if (ForgeShowsLevel(forge.result)) {
        ForgeSetVisible(resultFrame_.Get(), true);
        ForgeShowIcon(resultFrame_.Get(), *forge.result);
        for (int32_t page = 0; page < kPages; ++page)
            ForgeShowIcon(slots_[page * kItemsPerPage + kResultItem].Get(), *forge.result);
    }
    CheckProbability();
}
